#include "platform/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <map>

#include "application_hooks.h"
#include "control_view.h"
#include "frame_chrome.h"
#include "lifetime.h"
#include "mdi_layout.h"
#include "minimized_sheets.h"
#include "modal_hooks.h"
#include "platform/application.h"
#include "platform/control.h"
#include "platform/standard_globals.h"
#include "print_hooks.h"
#include "qt_text.h"
#include "sheet_keys.h"
#include "units.h"
#include "window_host.h"

namespace rt {

namespace {

// Routes the close box, the control menu and Alt+F4 through Close, so that the close event
// and the destroy event run however a window is closed.
// The widgets hold the window's anchor, not the window: a widget that outlives its window (it
// is deleted later) then finds no window and lets the event be.
Window* liveWindow(const std::shared_ptr<detail::Anchor>& anchor) {
  return anchor ? dynamic_cast<Window*>(anchor->object) : nullptr;
}

void closeThroughRuntime(Window* window) {
  runScript(window->className(), "close", [window] { Close(Ref<Window>(window)); });
}

class CloseInterceptor : public QObject {
 public:
  CloseInterceptor(QWidget* top, Window* window) : QObject(top), anchor_(window->anchor()) {}
  // A recycled sub-window frame serves the next sheet; in between it serves none.
  void serve(Window* window) { anchor_ = window ? window->anchor() : nullptr; }
  bool eventFilter(QObject* watched, QEvent* event) override {
    Window* window = liveWindow(anchor_);
    WindowHost* host = hostOf(window);
    if (event->type() == QEvent::Close && host && watched == host->top && !host->closing) {
      event->ignore();
      closeThroughRuntime(window);
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::shared_ptr<detail::Anchor> anchor_;
};

// The close filter of a widget (no meta-object of its own: found by its C++ type).
CloseInterceptor* closeFilterOf(QWidget* widget) {
  for (QObject* child : widget->children())
    if (auto* filter = dynamic_cast<CloseInterceptor*>(child))
      return filter;
  return nullptr;
}

// A response window: Escape goes through Close like the close box.
class ResponseDialog : public QDialog {
 public:
  explicit ResponseDialog(Window* window) : anchor_(window->anchor()) {}
  void reject() override {
    Window* window = liveWindow(anchor_);
    WindowHost* host = hostOf(window);
    if (!host || host->closing)
      return QDialog::reject();
    closeThroughRuntime(window);
  }

 protected:
  // A modal window that a window manager minimized would block the frame out of sight.
  void changeEvent(QEvent* event) override {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized())
      QMetaObject::invokeMethod(
          this, [this] { showNormal(); }, Qt::QueuedConnection);
  }

 private:
  std::shared_ptr<detail::Anchor> anchor_;
};

// Which window a widget shows. The entry keeps the window's anchor alive, so a widget that
// outlives its window reads as showing none.
std::map<const QWidget*, std::shared_ptr<detail::Anchor>>& widgetWindows() {
  static std::map<const QWidget*, std::shared_ptr<detail::Anchor>> windows;
  return windows;
}

void bindWidget(QWidget* widget, Window* window) {
  widgetWindows()[widget] = window->anchor();
  // A recycled sub-window frame is bound again and again; it needs forgetting only once.
  if (widget->property("qvBound").toBool())
    return;
  widget->setProperty("qvBound", true);
  QObject::connect(widget, &QObject::destroyed, [widget] { widgetWindows().erase(widget); });
}

std::map<std::string, WindowFactory>& registry() {
  static std::map<std::string, WindowFactory> classes;
  return classes;
}

std::string lowered(const std::string& s) {
  return Lower(String(s)).str();
}

bool lastMainWindowClosed() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    Window* window = windowOfWidget(widget);
    if (window && hostOf(window) && hostOf(window)->open && !hostOf(window)->closing &&
        !hostOf(window)->dialog)
      return false;
  }
  return true;
}

void applyGeometry(Window& window, WindowHost& host) {
  const QSize size(layout::toPixelsX(window.width), layout::toPixelsY(window.height));
  if (host.mainWindow) {
    host.mainWindow->resize(size);
    host.mainWindow->move(layout::toPixelsX(window.x), layout::toPixelsY(window.y));
  } else if (host.dialog) {
    host.dialog->setFixedSize(size);
    host.dialog->move(layout::toPixelsX(window.x), layout::toPixelsY(window.y));
  } else if (host.top) {
    host.top->resize(size);
  }
}

void centreOn(QWidget* widget, QWidget* over) {
  QRect area = over ? over->frameGeometry()
                    : (widget->screen() ? widget->screen()->availableGeometry() : QRect());
  if (area.isEmpty())
    return;
  QRect frame = widget->frameGeometry();
  frame.moveCenter(area.center());
  widget->move(frame.topLeft());
}

void showInState(WindowHost& host, Integer state) {
  QWidget* top = host.top;
  if (!top)
    return;
  if (state == Maximized) {
    top->showMaximized();
  } else if (state == Minimized) {
    top->showMinimized();
  } else {
    top->showNormal();
  }
}

}  // namespace

WindowHost::WindowHost(Window& owner) : window(owner) {}
namespace {

// Closed sheets leave their sub-window frame to the next sheet of the same frame: Qt keeps
// memory for every sub-window frame it has ever drawn (title bar pictures among it) until the
// application ends, so making a new one per sheet would grow the program sheet by sheet.
constexpr std::size_t kSpareSubWindows = 8;

bool recycleSubWindow(WindowHost& sheet) {
  QMdiSubWindow* sub = sheet.subWindow;
  WindowHost* frame = hostOf(sheet.frame.peek());
  if (!sub || !frame || !frame->mdiArea || frame->closing ||
      frame->spareSubWindows.size() >= kSpareSubWindows)
    return false;
  sub->hide();
  if (frame->mdiArea->subWindowList().contains(sub))
    frame->mdiArea->removeSubWindow(sub);
  // Its close filter may be running right now (the close box closed the sheet): disarm it.
  if (CloseInterceptor* filter = closeFilterOf(sub))
    filter->serve(nullptr);
  widgetWindows().erase(sub);
  sub->setWindowState(Qt::WindowNoState);
  if (QWidget* contents = sub->widget()) {
    sub->setWidget(nullptr);
    contents->hide();
    contents->deleteLater();
  }
  frame->spareSubWindows.push_back(sub);
  return true;
}

QMdiSubWindow* takeSpareSubWindow(WindowHost& frame) {
  while (!frame.spareSubWindows.empty()) {
    QPointer<QMdiSubWindow> sub = frame.spareSubWindows.back();
    frame.spareSubWindows.pop_back();
    if (sub)
      return sub;
  }
  return nullptr;
}

}  // namespace

WindowHost::~WindowHost() {
  chrome.reset();
  for (const QPointer<QMdiSubWindow>& spare : spareSubWindows)
    if (spare)
      spare->deleteLater();
  if (recycleSubWindow(*this))
    return;
  QWidget* widget = top ? top.data() : client.data();
  if (widget) {
    widget->hide();
    widget->deleteLater();
  }
}

WindowHost* hostOf(const Window* window) {
  return window ? window->host_.get() : nullptr;
}

Window* windowOfWidget(QWidget* widget) {
  auto found = widgetWindows().find(widget);
  if (found == widgetWindows().end())
    return nullptr;
  return dynamic_cast<Window*>(found->second->object);
}

Window::Window(std::string className) : Object(std::move(className)) {
  title.follow([this](const String& value) {
    if (host_ && host_->top)
      host_->top->setWindowTitle(qs(value));
  });
  windowstate.follow(
      [this](const Integer& value) {
        if (host_ && host_->open)
          showInState(*host_, value);
      },
      [this]() -> Integer {
        if (!host_ || !host_->top || !host_->open)
          return windowstate.stored();
        if (host_->top->isMinimized())
          return Integer(Minimized);
        if (host_->top->isMaximized())
          return Integer(Maximized);
        return Integer(Normal);
      });
  toolbaralignment.follow(
      [this](const Integer& value) {
        if (host_ && host_->chrome)
          host_->chrome->setAlignment(value);
      },
      [this]() -> Integer {
        if (host_ && host_->chrome)
          return host_->chrome->alignment();
        return toolbaralignment.stored();
      });
  toolbarvisible.follow(
      [this](const Boolean& value) {
        if (host_ && host_->chrome)
          host_->chrome->setToolbarVisible(value.isTrue());
      },
      [this]() -> Boolean {
        // The user can hide a floating toolbar with its close box.
        if (host_ && host_->chrome)
          return Boolean(host_->chrome->toolbarVisible());
        return toolbarvisible.stored();
      });
}

Window::~Window() {
  host_.reset();
}

void Window::create() {
  host_ = std::make_unique<WindowHost>(*this);
  WindowHost& host = *host_;
  if (windowtype == MDI || windowtype == MDIHelp) {
    auto* main = new QMainWindow;
    main->setAttribute(Qt::WA_DeleteOnClose, false);
    host.mainWindow = main;
    host.top = main;
    host.client = main;
    host.chrome = std::make_unique<FrameChrome>(*this, main, windowtype == MDIHelp);
  } else if (windowtype == Response) {
    auto* dialog = new ResponseDialog(this);
    dialog->setModal(true);
    // A title bar with the control menu and the close box; no minimize or maximize box.
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint);
    host.dialog = dialog;
    host.top = dialog;
    host.client = dialog;
  } else {
    host.client = new QWidget;
  }
  bindWidget(host.client, this);
  host.client->setAutoFillBackground(true);
  QPalette palette = host.client->palette();
  layout::applyColor(palette, QPalette::Window, backcolor);
  host.client->setPalette(palette);
  if (host.top) {
    if (host.top != host.client)
      bindWidget(host.top, this);
    host.top->setWindowTitle(qs(title.stored()));
    host.top->installEventFilter(new CloseInterceptor(host.top, this));
  }
}

void Window::destroy() {}

bool Window::isOpen() const {
  return host_ && host_->open && !host_->closing;
}

String Window::microHelp() const {
  if (host_ && host_->chrome)
    return String(host_->chrome->microHelp());
  return String("");
}

Ref<Window> Window::GetActiveSheet() {
  if (!host_ || !host_->mdiArea)
    return Ref<Window>();
  QMdiSubWindow* current = host_->mdiArea->currentSubWindow();
  Window* sheet = current ? windowOfWidget(current) : nullptr;
  if (!sheet || !sheet->isOpen())
    return Ref<Window>();
  return Ref<Window>(sheet);
}

Integer Window::ArrangeSheets(Integer arrangement) {
  if (!host_ || !host_->mdiArea)
    return -1;
  return arrangeSheets(host_->mdiArea, arrangement) ? 1 : -1;
}

Integer Window::SetMicroHelp(const String& text) {
  if (!host_ || !host_->chrome)
    return -1;
  host_->chrome->setMicroHelp(text.str());
  return 1;
}

Integer Window::Print(Long job, Integer px, Integer py) {
  if (!host_ || !host_->client)
    return -1;
  return printWidget(job, host_->client, title.get().str(), layout::toPixelsX(Long(px)),
                     layout::toPixelsY(Long(py)));
}

void attachMdiClient(Window* frame, QMdiArea* area) {
  WindowHost* host = hostOf(frame);
  if (!host || !host->mainWindow)
    return;
  host->mdiArea = area;
  host->mainWindow->setCentralWidget(area);
  if (host->chrome)
    host->chrome->attachMdiArea(area);
}

QWidget* clientWidgetOf(Window* window) {
  WindowHost* host = hostOf(window);
  return host ? host->client.data() : nullptr;
}

void RegisterWindowClass(const std::string& className, WindowFactory factory) {
  registry()[lowered(className)] = factory;
}

Window* NewWindowByName(const String& className) {
  if (className.isNull())
    return nullptr;
  auto found = registry().find(lowered(className.str()));
  return found == registry().end() ? nullptr : found->second();
}

namespace detail {

Ref<Window> reopenExisting(const Ref<Window>& existing) {
  WindowHost* host = hostOf(existing.peek());
  if (host && host->subWindow && host->frame.isValid()) {
    if (WindowHost* frameHost = hostOf(host->frame.peek()); frameHost && frameHost->mdiArea)
      frameHost->mdiArea->setActiveSubWindow(host->subWindow);
  } else if (host && host->top) {
    host->top->raise();
    host->top->activateWindow();
  }
  return existing;
}

Integer openWindow(Window* window, const Ref<Object>& parm, bool withParm) {
  DispatchGuard guard;
  runCreate(window);
  WindowHost* host = hostOf(window);
  if (!host)
    return -1;
  if (!host->top) {
    // A plain window opened on its own: a top-level widget of its own.
    host->top = host->client;
    host->top->setWindowTitle(qs(window->title.stored()));
    host->top->installEventFilter(new CloseInterceptor(host->top, window));
  }
  applyGeometry(*window, *host);
  if (window->center.isTrue())
    centreOn(host->top, QApplication::activeWindow());
  if (withParm && global::message.isValid())
    global::message->ObjectParm = parm;
  orderWindowTabs(window);
  host->open = true;
  runScript(window->className(), "open", [window] { window->open(); });
  if (!window->isOpen())
    return 1;  // the open script closed it again
  if (host->dialog) {
    if (host->chrome)
      host->chrome->refresh();
    runModal(window, host->dialog);
    return 1;
  }
  showInState(*host, window->windowstate.stored());
  if (host->chrome)
    host->chrome->refresh();
  return 1;
}

Integer openSheet(Window* sheet, const Ref<Window>& frame, Integer position, Integer arrangeopen) {
  DispatchGuard guard;
  WindowHost* frameHost = hostOf(frame.peek());
  if (!frameHost || !frameHost->mdiArea) {
    delete sheet;
    return -1;
  }
  runCreate(sheet);
  WindowHost* host = hostOf(sheet);
  if (!host)
    return -1;
  QMdiSubWindow* sub = takeSpareSubWindow(*frameHost);
  if (!sub)
    sub = new QMdiSubWindow;
  sub->setWidget(host->client);
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  bindWidget(sub, sheet);
  sub->setWindowTitle(qs(sheet->title.stored()));
  // Every sheet shows the application's icon ("AppIcon!" asks for it by name), one shared
  // picture rather than a fresh one of the style's per sub-window.
  sub->setWindowIcon(QApplication::windowIcon());
  prepareControlMenu(sub);
  host->subWindow = sub;
  host->top = sub;
  host->frame = frame;
  host->menuPosition = position;
  if (CloseInterceptor* filter = closeFilterOf(sub))
    filter->serve(sheet);
  else
    sub->installEventFilter(new CloseInterceptor(sub, sheet));
  frameHost->mdiArea->addSubWindow(sub);
  watchMinimizing(frameHost->mdiArea, sub);
  sub->resize(
      layout::toPixelsX(sheet->width),
      layout::toPixelsY(sheet->height) + sub->style()->pixelMetric(QStyle::PM_TitleBarHeight));
  placeNewSheet(frameHost->mdiArea, sub, sheet->center.isTrue(), arrangeopen);
  orderWindowTabs(sheet);
  host->open = true;
  runScript(sheet->className(), "open", [sheet] { sheet->open(); });
  if (!sheet->isOpen())
    return 1;
  showInState(*host, sheet->windowstate.stored());
  frameHost->mdiArea->setActiveSubWindow(sub);
  if (frameHost->chrome)
    frameHost->chrome->refresh();
  return 1;
}

}  // namespace detail

Integer Close(const Ref<Window>& target) {
  Window* window = target.peek();
  WindowHost* host = hostOf(window);
  if (!window || !host || !host->open)
    return -1;
  if (host->closing)
    return 1;
  DispatchGuard guard;
  // A frame's sheets close first, each running its own close event.
  if (host->mdiArea) {
    for (QMdiSubWindow* sub : host->mdiArea->subWindowList(QMdiArea::StackingOrder)) {
      if (Window* sheet = windowOfWidget(sub))
        Close(Ref<Window>(sheet));
    }
  }
  host->closing = true;
  runScript(window->className(), "close", [window] { window->close(); });
  const bool wasMain = host->mainWindow != nullptr;
  Ref<Window> frame = host->frame;
  if (host->top)
    host->top->hide();
  if (host->dialog)
    host->dialog->done(0);
  if (host->subWindow) {
    if (WindowHost* frameHost = hostOf(frame.peek()); frameHost && frameHost->mdiArea) {
      frameHost->mdiArea->removeSubWindow(host->subWindow);
    }
  }
  Destroy(static_cast<Object*>(window));
  if (WindowHost* frameHost = hostOf(frame.peek()); frameHost && frameHost->chrome)
    frameHost->chrome->refresh();
  if (wasMain && lastMainWindowClosed())
    requestQuit();
  return 1;
}

}  // namespace rt
