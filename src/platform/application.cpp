#include "platform/application.h"

#include <unistd.h>

#include <functional>
#include <string>

#include "platform/events.h"
#include "platform/qt/core/core.h"
#include "platform/qt/desktop/desktop.h"
#include "platform/qt/frame/frame.h"
#include "platform/qt/look/look.h"
#include "platform/qt/menus/menus.h"
#include "platform/qt/windows/windows.h"
#include "platform/standard_globals.h"
#include "platform/window.h"

namespace global {
rt::Ref<rt::Message> message;
rt::Ref<rt::Transaction> sqlca;
rt::Ref<rt::DynamicDescriptionArea> sqlda;
rt::Ref<rt::DynamicStagingArea> sqlsa;
rt::Ref<rt::Error> error;
}  // namespace global

namespace rt {

namespace {
Application* running = nullptr;
}  // namespace

Application::Application(std::string className) : Object(std::move(className)) {
  running = this;
  toolbartext.follow([](const Boolean&) { FrameChrome::applyToolbarOptionsEverywhere(); });
  toolbartips.follow([](const Boolean&) { FrameChrome::applyToolbarOptionsEverywhere(); });
}

Application::~Application() {
  if (running == this)
    running = nullptr;
}

Ref<Application> GetApplication() {
  return Ref<Application>(running);
}

int runApplication(const std::function<Application*()>& make) {
  relayStandardError();
  prepareStandardError();
  endWhenMemoryRunsOut();
  fitAddressSpaceLimit();
  desktop().leaveOutSilentBuses();
  return withQtApplication([&make] {
    if (!desktop().displayCanDraw())
      return 1;
    desktop().endWithStatusOneWhenTheCompositorGoes();
    prepareApplication();
    if (paintingThreads().running == 0)
      endForWantOfMemory("no thread can start for painting");
    watchWindowDrawing();
    desktop().quitOnSignals();

    Ref<Application> app = startApplication(make());
    int status = 0;
    if (anyTopLevelWidget())
      status = runEventLoop();
    finishApplication(app);
    if (paintingThreads().failed > 0) {
      // Qt's teardown would wait for ever for the painting threads that never started
      // (QThreadPool::waitForDone counts them as busy).
      passOnStandardError();
      _exit(status);
    }
    return status;
  });
}

void prepareApplication() {
  useApplicationStyle();
  layout::prepareFonts();
  desktop().translateQtTexts();
  useApplicationIcon();
  keepRunningWhenTheLastWindowCloses();
  closeWindowsDestroyedFromOutside();
  holdKeysAheadOfModalWindows();  // before the key path: keys typed ahead of a dialog go to it
  // The key path's steps that every run has (platform/qt/core/key_path.h).
  runPostedEventsBeforeInput();
  desktop().keepKeysWithScreenReader();
  desktop().holdKeysTypedAheadOfMenus();
  desktop().keepKeysForGoneWindows();
  followPointerInMenusFromTheFirstMove();
  keepSubmenusOnTop();
  startPaintingThreads();
  limitPixmapCache();  // Fusion's pictures of closed sheets (look/pixmap_cache.h)
}

Ref<Application> startApplication(Application* app) {
  Ref<Application> keep(app);
  runCreate(app);
  if (keep.isValid() && !app->appname.str().empty())
    setQtApplicationName(app->appname.str());
  if (keep.isValid())
    runScript(app->className(), "open", [app] { app->open(String("")); });
  return keep;
}

void finishApplication(const Ref<Application>& app) {
  // Windows still open (the run ended some other way) close as they would by hand.
  forEachTopLevelWindow([](Window& window) {
    if (window.isOpen())
      runScript(window.className(), "close", [&window] { Close(Ref<Window>(&window)); });
  });
  if (app.isValid()) {
    DispatchGuard guard;
    Destroy(static_cast<Object*>(app.peek()));
  }
  collectRetired();
  freeDeferredDeletes();
}

namespace {
std::function<void()>& quitHandler() {
  static std::function<void()> handler;
  return handler;
}
}  // namespace

std::function<void()> setQuitHandler(std::function<void()> handler) {
  std::function<void()> previous = std::move(quitHandler());
  quitHandler() = std::move(handler);
  return previous;
}

void requestQuit() {
  if (quitHandler())
    return quitHandler()();
  postQuit();
}

}  // namespace rt
