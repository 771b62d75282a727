/*
 * Gives the global references their single definition, so every file that includes the header
 * shares the same set.
 */
#include "app/globals.h"

namespace global {
rt::Ref<::w_quorvenda_frame> w_quorvenda_frame;
rt::Ref<::w_quorvenda_toolbars> w_quorvenda_toolbars;
rt::Ref<::w_quorvenda_about> w_quorvenda_about;
rt::Ref<::w_menutree> w_menutree;
rt::Ref<::m_quorvenda_frame> m_quorvenda_frame;
rt::Ref<::m_quorvenda_sheet> m_quorvenda_sheet;
}  // namespace global
