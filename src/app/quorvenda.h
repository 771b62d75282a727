#pragma once
// The application object: names the application, owns the standard global objects and opens
// the MDI frame.

#include "platform/application.h"

class quorvenda : public rt::Application {
 public:
  quorvenda();
  void create() override;
  void open(rt::String commandline) override;
  void destroy() override;
};
