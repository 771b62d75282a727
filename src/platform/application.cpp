#include "platform/application.h"

#include <unistd.h>

#include <new>

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QStyle>
#include <QStyleFactory>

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

// Every event passes here before any event filter, Qt's accessibility bridge included: the
// key path's first step runs here (platform/qt/core/key_path.h).
class QtApplication final : public QApplication {
 public:
  using QApplication::QApplication;

  // The boundary of every event's dispatch: memory that ran out in a handler ends the program
  // here, before the exception unwinds through Qt's code, which is not exception-safe.
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return KeyPath::beforeFilters(receiver, event) || QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
      endForWantOfMemory("memory ran out handling an event");
    }
  }
};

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
  // Qt gets no argument of the user's: whatever the command line, the program is the same.
  static int argc = 1;
  static char name[] = "quorvenda";
  static char* argv[] = {name, nullptr};
  prepareStandardError();
  endWhenMemoryRunsOut();
  fitAddressSpaceLimit();
  desktop().leaveOutSilentBuses();
  QtApplication qt(argc, argv);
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
  if (!QApplication::topLevelWidgets().isEmpty())
    status = QApplication::exec();
  finishApplication(app);
  if (paintingThreads().failed > 0) {
    // Qt's teardown would wait for ever for the painting threads that never started
    // (QThreadPool::waitForDone counts them as busy).
    _exit(status);
  }
  return status;
}

void prepareApplication() {
  // Fusion, each of its standard pictures made once (kept_icons_style.h says why), sheet titles
  // shortened at the front (application_style.h).
  QApplication::setStyle(new ApplicationStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
  layout::prepareFonts();
  desktop().translateQtTexts();
  // Every window and sheet shows this one icon, the desktop's if its icon theme has one.
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quorvenda"), applicationIcon()));
  QApplication::setQuitOnLastWindowClosed(false);  // the runtime ends the run when the frame goes
  closeWindowsDestroyedFromOutside();
  // The key path's steps that every run has (platform/qt/core/key_path.h).
  runPostedEventsBeforeInput();
  desktop().keepKeysWithScreenReader();
  desktop().holdKeysTypedAheadOfMenus();
  followPointerInMenusFromTheFirstMove();
  startPaintingThreads();
  limitPixmapCache();  // Fusion's pictures of closed sheets (look/pixmap_cache.h)
}

Ref<Application> startApplication(Application* app) {
  Ref<Application> keep(app);
  runCreate(app);
  if (keep.isValid() && !app->appname.str().empty())
    QApplication::setApplicationName(QString::fromUtf8(app->appname.str().c_str()));
  if (keep.isValid())
    runScript(app->className(), "open", [app] { app->open(String("")); });
  return keep;
}

void finishApplication(const Ref<Application>& app) {
  // Windows still open (the run ended some other way) close as they would by hand.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (Window* window = windowOfWidget(widget); window && window->isOpen())
      runScript(window->className(), "close", [window] { Close(Ref<Window>(window)); });
  }
  if (app.isValid()) {
    DispatchGuard guard;
    Destroy(static_cast<Object*>(app.peek()));
  }
  collectRetired();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
  QMetaObject::invokeMethod(
      qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace rt
