#pragma once
// The application-wide global references: one for every window class and every menu class,
// named like the class, through which windows are opened and reached.

#include "platform/object.h"
#include "platform/standard_globals.h"

class w_quorvenda_frame;
class w_quorvenda_toolbars;
class w_quorvenda_about;
class w_menutree;
class m_quorvenda_frame;
class m_quorvenda_sheet;

namespace global {
extern rt::Ref<::w_quorvenda_frame> w_quorvenda_frame;
extern rt::Ref<::w_quorvenda_toolbars> w_quorvenda_toolbars;
extern rt::Ref<::w_quorvenda_about> w_quorvenda_about;
extern rt::Ref<::w_menutree> w_menutree;
extern rt::Ref<::m_quorvenda_frame> m_quorvenda_frame;
extern rt::Ref<::m_quorvenda_sheet> m_quorvenda_sheet;
}  // namespace global
