#pragma once
// The application object and the standard global objects every application has.

#include <functional>

#include "platform/object.h"
#include "platform/property.h"
#include "platform/values.h"

namespace rt {

class Application : public Object {
 public:
  explicit Application(std::string className);
  ~Application() override;

  String appname;
  String toolbarframetitle;
  String toolbarsheettitle;
  // Application-wide toolbar options: button texts shown, tips shown.
  Property<Boolean> toolbartext{false};
  Property<Boolean> toolbartips{true};

  // System events.
  virtual void open(String commandline) { (void)commandline; }
};

// The running application object (null before one exists).
Ref<Application> GetApplication();

// Creates the application object, runs its create and open events, runs the event loop until the
// last window has closed, then runs its destroy event. The command line is not handed to Qt.
int runApplication(const std::function<Application*()>& make);
template <class App>
int Run() {
  return runApplication([] { return new App(); });
}

// The standard global objects.
class Message : public Object {
 public:
  Message() : Object("message") {}
  Ref<Object> ObjectParm;  // the object parameter of the last OpenWithParm
  String StringParm;
  Long LongParm;
  Long ReturnValue;
};
class Transaction : public Object {
 public:
  Transaction() : Object("transaction") {}
};
class DynamicDescriptionArea : public Object {
 public:
  DynamicDescriptionArea() : Object("dynamicdescriptionarea") {}
};
class DynamicStagingArea : public Object {
 public:
  DynamicStagingArea() : Object("dynamicstagingarea") {}
};
class Error : public Object {
 public:
  Error() : Object("error") {}
};

}  // namespace rt
