#include "screen_reader_keys.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <memory>

#include "platform/qt/core/core.h"
#include "screen_reader_key_state.h"

namespace rt {

namespace {

using screen_reader::Happening;
using screen_reader::KeyState;
using screen_reader::Listeners;

// While a screen reader listens to the keyboard, every key a window gets from the window system
// goes to the AT-SPI registry first (DeviceEventController.NotifyListenersSync); the registry asks
// the screen reader, which answers whether it keeps the key (its own commands) or not.
//
// Qt 6.4 does this round trip in QSpiApplicationAdaptor (qspiapplicationadaptor.cpp, QtGui's
// linux accessibility bridge) and gets it wrong in three ways:
// - eventFilter() waits 100 ms for each answer. Orca answers later than that whenever it works on
//   a key (a command such as Insert+KP_Enter, or speaking), so answers time out all the time.
// - notifyKeyboardListenerError(), on the first timeout, hands back every key still waiting,
//   including the ones whose answers are still to come; and notifyKeyboardListenerCallback() pairs
//   each answer with the oldest key in its queue, not with the key it was asked about. The answers
//   that come after a timeout then land on later keys: "kept" on a key pressed after an Orca
//   command drops that key for good ("with no queued key called" on standard error when the queue
//   is empty), the command's own keys reach the program.
// - it hands a key back to the window it was pressed in, however long it waited: of two Escapes
//   pressed in a menu, the second goes to the menu that the first has closed, and is lost.
//
// So the program asks the registry itself, before Qt's bridge sees the key (the bridge only looks
// at keys from the window system, and the ones handed on here are sent by the program): each
// answer belongs to its own call, the keys go on in the order they were pressed, each one to the
// window that has the focus when it goes on, as if it came from the window system only then.

const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");
const QString kRegistryPath = QStringLiteral("/org/a11y/atspi/registry");

// Orca answers within a few hundred milliseconds even while it speaks (at most 180 ms was seen in
// the screen reader tests); one that takes longer than this has hung, and the key goes to the
// program unanswered rather than stalling the keyboard.
constexpr int kAnswerBoundMs = 1500;

// AT-SPI's modifier bits (AtspiModifierType); a modifier key does not count itself.
int modifierBits(const QKeyEvent& key) {
  const Qt::KeyboardModifiers held = key.modifiers();
  const int code = key.key();
  int bits = 0;
  if (held.testFlag(Qt::ShiftModifier) && code != Qt::Key_Shift)
    bits |= 1 << 0;
  if (key.nativeModifiers() & 0x2)  // X's lock mask: Caps Lock is on
    bits |= 1 << 1;
  if (held.testFlag(Qt::ControlModifier) && code != Qt::Key_Control)
    bits |= 1 << 2;
  if (held.testFlag(Qt::AltModifier) && code != Qt::Key_Alt)
    bits |= 1 << 3;
  if (held.testFlag(Qt::MetaModifier) && code != Qt::Key_Meta)
    bits |= 1 << 4;
  return bits;
}

// The X names of the keys that type nothing; `keypad`: "KP_" in front when on the keypad.
struct KeyName {
  int key;
  const char* name;
  bool keypad;
};
constexpr KeyName kKeyNames[] = {
    {Qt::Key_Escape, "Escape", false},
    {Qt::Key_Tab, "Tab", false},
    {Qt::Key_Backtab, "ISO_Left_Tab", false},
    {Qt::Key_Backspace, "BackSpace", false},
    {Qt::Key_Return, "Return", false},
    {Qt::Key_Enter, "KP_Enter", false},
    {Qt::Key_Space, "space", false},
    {Qt::Key_Insert, "Insert", true},
    {Qt::Key_Delete, "Delete", true},
    {Qt::Key_Home, "Home", true},
    {Qt::Key_End, "End", true},
    {Qt::Key_Left, "Left", true},
    {Qt::Key_Up, "Up", true},
    {Qt::Key_Right, "Right", true},
    {Qt::Key_Down, "Down", true},
    {Qt::Key_PageUp, "Page_Up", true},
    {Qt::Key_PageDown, "Page_Down", true},
    {Qt::Key_Clear, "KP_Begin", false},
    {Qt::Key_Shift, "Shift_L", false},
    {Qt::Key_Control, "Control_L", false},
    {Qt::Key_Alt, "Alt_L", false},
    {Qt::Key_Meta, "Super_L", false},
    {Qt::Key_CapsLock, "Caps_Lock", false},
    {Qt::Key_NumLock, "Num_Lock", false},
    {Qt::Key_Menu, "Menu", false},
};

// The event string: the X key name of a key that types nothing, else the text typed.
QString keyString(const QKeyEvent& key) {
  for (const KeyName& named : kKeyNames) {
    if (named.key == key.key()) {
      const bool onKeypad = named.keypad && key.modifiers().testFlag(Qt::KeypadModifier);
      return (onKeypad ? QStringLiteral("KP_") : QString()) + QLatin1String(named.name);
    }
  }
  if (key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F35)
    return QStringLiteral("F%1").arg(key.key() - Qt::Key_F1 + 1);
  return key.text();
}

// The registry's DeviceEvent: (type, keysym, keycode, modifiers, time, string, is text).
QDBusArgument deviceEvent(const QKeyEvent& key) {
  const QString string = keyString(key);
  QDBusArgument event;
  event.beginStructure();
  event << static_cast<uint>(key.type() == QEvent::KeyPress ? 0 : 1)
        << static_cast<int>(key.nativeVirtualKey()) << static_cast<int>(key.nativeScanCode())
        << modifierBits(key) << static_cast<int>(key.timestamp()) << string << !string.isEmpty();
  event.endStructure();
  return event;
}

// The copy handed on later: not spontaneous, so neither this nor Qt's bridge asks about it again.
std::shared_ptr<QKeyEvent> copyOf(const QKeyEvent& key) {
  return std::make_shared<QKeyEvent>(key.type(), key.key(), key.modifiers(), key.nativeScanCode(),
                                     key.nativeVirtualKey(), key.nativeModifiers(), key.text(),
                                     key.isAutoRepeat(), key.count());
}

class KeyRoundTrip : public QObject {
 public:
  explicit KeyRoundTrip(QObject* parent) : QObject(parent) {
    listenersChanged_.setSingleShot(true);
    listenersChanged_.setInterval(0);
    connect(&listenersChanged_, &QTimer::timeout, this, &KeyRoundTrip::askForListeners);
  }

  // Whether keys wait for the screen reader's answer now.
  bool holding() {
    QDBusConnection bus(QStringLiteral("a11y"));
    return connected(bus) && state_.keysWait();
  }

  bool hold(QWindow* window, const QKeyEvent& key) {
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!connected(bus) || state_.listeners == Listeners::None)
      return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        kRegistry, kRegistryPath + QStringLiteral("/deviceeventcontroller"),
        QStringLiteral("org.a11y.atspi.DeviceEventController"),
        QStringLiteral("NotifyListenersSync"));
    call.setArguments({QVariant::fromValue(deviceEvent(key))});
    if (!state_.keysWait()) {
      // The registry let a key wait out the bound (a hung bus or screen reader): keys go on at
      // once, so that typing is not slowed to one key a bound, and one key at a time is still
      // asked about, to find out when the registry answers again.
      if (state_.probeDue()) {
        state_.on(Happening::ProbeAsked);
        ask(bus, call, 0);
      }
      return false;
    }
    const quint64 serial = ++lastSerial_;
    held_.push_back({serial, window, copyOf(key)});
    ask(bus, call, serial);
    return true;
  }

 private:
  // Qt's bridge connects to the accessibility bus under this name; without it no screen reader
  // is there. A bus not watched yet is watched from now on.
  bool connected(QDBusConnection& bus) {
    if (!bus.isConnected())
      return false;
    if (bus.baseService() != watched_)
      watch(bus);
    return true;
  }

  void askForListeners() {
    QDBusConnection bus(QStringLiteral("a11y"));
    const QDBusMessage call = QDBusMessage::createMethodCall(kRegistry, kRegistryPath, kRegistry,
                                                             QStringLiteral("GetRegisteredEvents"));
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* answer) {
          const QDBusMessage reply = answer->reply();
          const QVariant listeners = reply.arguments().value(0);
          bool any = false;
          if (reply.type() == QDBusMessage::ReplyMessage && listeners.canConvert<QDBusArgument>()) {
            const auto array = listeners.value<QDBusArgument>();
            array.beginArray();
            any = !array.atEnd();
            array.endArray();  // it frees what beginArray() made
          }
          state_.listeners = any ? Listeners::Some : Listeners::None;
          answer->deleteLater();
        });
  }

  // Serial 0: a key that went on without waiting; only whether the registry answered counts.
  void ask(QDBusConnection& bus, const QDBusMessage& call, quint64 serial) {
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kAnswerBoundMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, serial](QDBusPendingCallWatcher* answer) {
              const QDBusMessage reply = answer->reply();
              const bool inTime = reply.type() == QDBusMessage::ReplyMessage;
              // No answer in time, or an error: the key is the program's.
              const bool kept = inTime && reply.arguments().value(0).toBool();
              answer->deleteLater();
              const bool noReply =
                  reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply");
              if (serial == 0)
                state_.on(inTime    ? Happening::ProbeInTime
                          : noReply ? Happening::ProbeNoReply
                                    : Happening::ProbeFailed);
              else
                state_.on(inTime    ? Happening::KeyInTime
                          : noReply ? Happening::KeyNoReply
                                    : Happening::KeyFailed);
              if (serial != 0)
                answered(serial, kept);
            });
  }

  enum class Answer { Pending, Deliver, Kept };
  struct Held {
    quint64 serial;
    QPointer<QWindow> window;
    std::shared_ptr<QKeyEvent> key;
    Answer answer = Answer::Pending;
  };

  // Qt's bridge holds keys only while somebody listens to the accessibility events; the same
  // rule here, kept up to date the same way.
  void watch(QDBusConnection& bus) {
    watched_ = bus.baseService();
    state_.listeners = Listeners::Assumed;
    for (const char* signal : {"EventListenerRegistered", "EventListenerDeregistered"})
      bus.connect(kRegistry, kRegistryPath, kRegistry, QString::fromLatin1(signal),
                  &listenersChanged_, SLOT(start()));  // one question for a burst of them
    askForListeners();
  }

  void answered(quint64 serial, bool kept) {
    for (Held& held : held_) {
      if (held.serial == serial)
        held.answer = kept ? Answer::Kept : Answer::Deliver;
    }
    while (!held_.empty() && held_.front().answer != Answer::Pending) {
      Held next = std::move(held_.front());
      held_.pop_front();
      if (next.answer == Answer::Deliver)
        goOn(next.window, next.key);
    }
  }

  // Each key goes on in its own turn of the event loop, after what the one before it did.
  void goOn(QPointer<QWindow> pressedIn, std::shared_ptr<QKeyEvent> key) {
    QMetaObject::invokeMethod(
        this,
        [pressedIn, key] {
          QWindow* target = QGuiApplication::focusWindow();
          // Between a window closing and the next one's activation no window has the focus: a
          // key for a closed menu or dialog goes to the window it belonged to.
          for (target = target ? target : pressedIn.data(); target && !target->isVisible();)
            target = target->transientParent();
          // A key for a window that a modal window blocks waits, as one from the window system
          // does, for the window that takes keys (core/keys_ahead_of_modal.h).
          if (target && !holdKeyAheadOfModalWindow(target, key))
            QCoreApplication::sendEvent(target, key.get());
        },
        Qt::QueuedConnection);
  }

  QTimer listenersChanged_;
  QString watched_;  // the base service of the accessibility bus connection watched
  KeyState state_;
  quint64 lastSerial_ = 0;
  std::deque<Held> held_;
};

}  // namespace

bool holdKeyForScreenReader(QObject* receiver, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type != QEvent::KeyPress && type != QEvent::KeyRelease &&
       type != QEvent::ShortcutOverride) ||
      !event->spontaneous())
    return false;
  static QPointer<KeyRoundTrip> roundTrip;
  if (!roundTrip)
    roundTrip = new KeyRoundTrip(QCoreApplication::instance());
  if (type == QEvent::ShortcutOverride) {
    // Qt tries a pressed key as a shortcut before the window gets it as a key press
    // (QWindowSystemInterface::handleShortcutEvent): a shortcut such as Alt+F would act before
    // the screen reader has heard of it. Overriding it here lets the key come as a key press,
    // which waits for its answer; when it goes on, not spontaneous, Qt tries the shortcut then
    // (QApplication::notify does for every key press sent by the program).
    if (!roundTrip->holding())
      return false;
    event->accept();
    return true;
  }
  if (!receiver->isWindowType())
    return false;
  return roundTrip->hold(static_cast<QWindow*>(receiver), *static_cast<QKeyEvent*>(event));
}

}  // namespace rt

namespace rt {

void holdKeysForScreenReader() {
  // Without it, Qt's bridge holds the keys itself.
  if (qApp && workaroundOn(Workaround::ScreenReaderKeys) &&
      !KeyPath::get().has(KeyStep::ScreenReaderHold))
    KeyPath::get().set(KeyStep::ScreenReaderHold, &holdKeyForScreenReader);
}

}  // namespace rt
