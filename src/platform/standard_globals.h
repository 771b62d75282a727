#pragma once
// The application-wide references of the runtime's standard objects. The application object
// creates and destroys them; the runtime reads `message` when it opens a window with a parameter.

#include "platform/application.h"

namespace global {
extern rt::Ref<rt::Message> message;
extern rt::Ref<rt::Transaction> sqlca;
extern rt::Ref<rt::DynamicDescriptionArea> sqlda;
extern rt::Ref<rt::DynamicStagingArea> sqlsa;
extern rt::Ref<rt::Error> error;
}  // namespace global
