/*
 * Carries the application object through its life: the constructor registers the sheet classes,
 * create() fills the global runtime objects, open() shows the frame, and destroy() releases what
 * create() made.
 */
#include "app/quorvenda.h"

#include "app/globals.h"
#include "app/w_quorvenda_frame.h"
#include "app/window_classes.h"
#include "platform/window.h"

quorvenda::quorvenda() : rt::Application("quorvenda") {
  // Done in the constructor, ahead of open(), so the sheet classes are registered before the frame
  // opens.
  registerWindowClasses();
}

void quorvenda::create() {
  rt::Application::create();
  appname = "quorvenda";
  global::message = rt::Create<rt::Message>();
  global::sqlca = rt::Create<rt::Transaction>();
  global::sqlda = rt::Create<rt::DynamicDescriptionArea>();
  global::sqlsa = rt::Create<rt::DynamicStagingArea>();
  global::error = rt::Create<rt::Error>();
}

void quorvenda::open(rt::String /*commandline: not read*/) {
  toolbarframetitle = "MDI Application Toolbar";
  toolbarsheettitle = "MDI Application Toolbar";
  rt::Open(global::w_quorvenda_frame);
}

void quorvenda::destroy() {
  rt::Application::destroy();
  // Each global is tested first, so one that is not valid is skipped.
  if (rt::IsValid(global::sqlca))
    rt::Destroy(global::sqlca);
  if (rt::IsValid(global::sqlda))
    rt::Destroy(global::sqlda);
  if (rt::IsValid(global::sqlsa))
    rt::Destroy(global::sqlsa);
  if (rt::IsValid(global::error))
    rt::Destroy(global::error);
  if (rt::IsValid(global::message))
    rt::Destroy(global::message);
}
