#include "selection_reader.h"

#include <xcb/xcb.h>
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/qt/core/core.h"

namespace rt {

namespace {

using namespace std::chrono_literals;

// An owner that runs answers within milliseconds, a large text's pieces included.
constexpr auto kAnswerBound = 400ms;
// After an owner has not answered, its pastes within this time are dropped without asking:
// pastes queued behind the first do not each wait out the bound.
constexpr auto kSilentOwnerKept = 2s;
// A text past this size is not pasted.
constexpr qsizetype kLargestText = qsizetype{64} << 20;

xcb_connection_t* x11Connection() {
  if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
    return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  if (!reply)
    return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

class SelectionReader final : public QAbstractNativeEventFilter {
 public:
  // The one reader; nothing when the program is not on X.
  static SelectionReader* instance() {
    static SelectionReader* reader = nullptr;
    if (!reader) {
      if (xcb_connection_t* connection = x11Connection())
        reader = new SelectionReader(connection);  // for the whole run
    }
    return reader;
  }

  void read(QClipboard::Mode mode, QObject* context, std::function<void(const QString&)> done) {
    Read& read = reads_[mode == QClipboard::Selection ? 1 : 0];
    read.waiters.push_back({context, std::move(done)});
    if (read.step != Step::Idle)
      return;  // the answer under way serves this paste too
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, read.selection), nullptr);
    read.owner = reply ? reply->owner : XCB_NONE;
    std::free(reply);
    if (read.owner == XCB_NONE ||
        (read.owner == read.silentOwner && !read.silentUntil.hasExpired())) {
      finish(read, {});
      return;
    }
    read.step = Step::Types;
    ask(read, targets_);
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != QByteArrayLiteral("xcb_generic_event_t"))
      return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
      case XCB_SELECTION_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
        if (notify->requestor != window_)
          return false;
        for (Read& read : reads_) {
          if (read.selection == notify->selection)
            answered(read, notify->property);
        }
        return true;
      }
      case XCB_PROPERTY_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->window != window_)
          return false;
        for (Read& read : reads_) {
          if (read.property == notify->atom && notify->state == XCB_PROPERTY_NEW_VALUE)
            pieceCame(read);
        }
        return true;
      }
      default:
        return false;
    }
  }

 private:
  // Types list first (TARGETS), then the text in the best type offered, then, for a large text
  // (INCR), its pieces.
  enum class Step { Idle, Types, Text, Pieces };

  struct Waiter {
    QPointer<QObject> context;
    std::function<void(const QString&)> done;
  };

  struct Read {
    xcb_atom_t selection = XCB_NONE;
    xcb_atom_t property = XCB_NONE;  // where the owner puts its answers, on window_
    Step step = Step::Idle;
    xcb_window_t owner = XCB_NONE;
    std::vector<xcb_atom_t> toAsk;  // text types still to ask for, the best first
    xcb_atom_t type = XCB_NONE;     // the type the text came in
    QByteArray text;
    QTimer bound;
    std::vector<Waiter> waiters;
    xcb_window_t silentOwner = XCB_NONE;
    QDeadlineTimer silentUntil;
  };

  explicit SelectionReader(xcb_connection_t* connection) : connection_(connection) {
    targets_ = atomNamed(connection, "TARGETS");
    incr_ = atomNamed(connection, "INCR");
    utf8_ = atomNamed(connection, "UTF8_STRING");
    // The text types, the best first; each is decoded by the type its answer comes in.
    wanted_ = {utf8_,
               atomNamed(connection, "text/plain;charset=utf-8"),
               XCB_ATOM_STRING,
               atomNamed(connection, "text/plain"),
               atomNamed(connection, "TEXT"),
               atomNamed(connection, "COMPOUND_TEXT")};
    reads_[0].selection = atomNamed(connection, "CLIPBOARD");
    reads_[0].property = atomNamed(connection, "_QUORVENDA_CLIPBOARD");
    reads_[1].selection = XCB_ATOM_PRIMARY;
    reads_[1].property = atomNamed(connection, "_QUORVENDA_PRIMARY");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    window_ = xcb_generate_id(connection);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, 0, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    xcb_flush(connection);
    for (Read& read : reads_) {
      read.bound.setSingleShot(true);
      QObject::connect(&read.bound, &QTimer::timeout, [this, &read] { timedOut(read); });
    }
    qApp->installNativeEventFilter(this);
  }

  void ask(Read& read, xcb_atom_t target) {
    xcb_delete_property(connection_, window_, read.property);
    xcb_convert_selection(connection_, window_, read.selection, target, read.property,
                          XCB_CURRENT_TIME);
    xcb_flush(connection_);
    read.bound.start(kAnswerBound);
  }

  // The value of the read's property, deleted once read (which, between the pieces of a large
  // text, asks the owner for the next one). False when there is none or it is too large.
  bool take(Read& read, QByteArray* value, xcb_atom_t* type, std::uint8_t* format) {
    std::uint32_t offset = 0;  // in 32-bit units
    bool complete = false;
    for (;;) {
      xcb_get_property_reply_t* reply =
          xcb_get_property_reply(connection_,
                                 xcb_get_property(connection_, 0, window_, read.property,
                                                  XCB_GET_PROPERTY_TYPE_ANY, offset, 1u << 20),
                                 nullptr);
      if (!reply)
        break;
      *type = reply->type;
      *format = reply->format;
      const int length = xcb_get_property_value_length(reply);
      value->append(static_cast<const char*>(xcb_get_property_value(reply)), length);
      const std::uint32_t after = reply->bytes_after;
      std::free(reply);
      if (after == 0 || length <= 0) {
        complete = true;
        break;
      }
      if (value->size() + read.text.size() > kLargestText)
        break;
      offset += static_cast<std::uint32_t>(length) / 4;
    }
    xcb_delete_property(connection_, window_, read.property);
    xcb_flush(connection_);
    return complete && *type != XCB_ATOM_NONE;
  }

  void answered(Read& read, xcb_atom_t property) {
    if (read.step != Step::Types && read.step != Step::Text)
      return;  // an answer come too late
    if (property == XCB_ATOM_NONE) {
      // Refused. An owner that lists no types may still give text.
      if (read.step == Step::Types)
        read.toAsk = {utf8_, XCB_ATOM_STRING};
      askNext(read);
      return;
    }
    QByteArray value;
    xcb_atom_t type = XCB_ATOM_NONE;
    std::uint8_t format = 0;
    if (!take(read, &value, &type, &format)) {
      finish(read, {});
    } else if (type == incr_) {
      read.step = Step::Pieces;  // the delete in take() has asked for the first piece
      read.type = XCB_ATOM_NONE;
      read.text.clear();
      read.bound.start(kAnswerBound);
    } else if (read.step == Step::Types) {
      read.toAsk.clear();
      if (format == 32) {
        const auto* offered = reinterpret_cast<const std::uint32_t*>(value.constData());
        const auto count = static_cast<std::size_t>(value.size()) / 4;
        for (xcb_atom_t wanted : wanted_) {
          for (std::size_t i = 0; i < count; ++i) {
            if (offered[i] == wanted && wanted != XCB_ATOM_NONE) {
              read.toAsk.push_back(wanted);
              break;
            }
          }
        }
      }
      askNext(read);
    } else {
      read.type = type;
      read.text = std::move(value);
      finish(read, decoded(read));
    }
  }

  void pieceCame(Read& read) {
    if (read.step != Step::Pieces)
      return;
    QByteArray piece;
    xcb_atom_t type = XCB_ATOM_NONE;
    std::uint8_t format = 0;
    if (!take(read, &piece, &type, &format)) {
      finish(read, {});
      return;
    }
    if (piece.isEmpty()) {
      finish(read, decoded(read));  // an empty piece ends the text
      return;
    }
    if (read.type == XCB_ATOM_NONE)
      read.type = type;
    read.text += piece;
    if (read.text.size() > kLargestText) {
      finish(read, {});
      return;
    }
    read.bound.start(kAnswerBound);
  }

  void askNext(Read& read) {
    if (read.toAsk.empty()) {
      finish(read, {});
      return;
    }
    const xcb_atom_t target = read.toAsk.front();
    read.toAsk.erase(read.toAsk.begin());
    read.step = Step::Text;
    ask(read, target);
  }

  void timedOut(Read& read) {
    if (read.step == Step::Idle)
      return;
    read.silentOwner = read.owner;
    read.silentUntil.setRemainingTime(kSilentOwnerKept);
    finish(read, {});
  }

  QString decoded(const Read& read) const {
    if (read.type == XCB_ATOM_STRING)
      return QString::fromLatin1(read.text);
    return QString::fromUtf8(read.text);  // UTF8_STRING, text/plain and the rest
  }

  void finish(Read& read, const QString& text) {
    read.step = Step::Idle;
    read.bound.stop();
    read.toAsk.clear();
    read.text.clear();
    std::vector<Waiter> waiters;
    waiters.swap(read.waiters);
    for (Waiter& waiter : waiters) {
      if (waiter.context) {
        QMetaObject::invokeMethod(
            waiter.context.data(), [done = std::move(waiter.done), text] { done(text); },
            Qt::QueuedConnection);
      }
    }
  }

  xcb_connection_t* connection_;
  xcb_window_t window_ = XCB_NONE;
  xcb_atom_t targets_ = XCB_NONE;
  xcb_atom_t incr_ = XCB_NONE;
  xcb_atom_t utf8_ = XCB_NONE;
  std::vector<xcb_atom_t> wanted_;
  std::array<Read, 2> reads_;  // the clipboard, the primary selection
};

// Whether the X server has one of this program's windows as the selection's owner. Not Qt's
// ownsClipboard()/ownsSelection(): once the program had copied, Qt went on answering yes after
// another client took the selection over (Qt 6.4.2), and its payload then was the other
// client's, read with the program stopped. A window's id tells its client: the base of the ids
// the server gave the connection.
bool ownedHere(xcb_connection_t* connection, QClipboard::Mode mode) {
  const xcb_atom_t selection = mode == QClipboard::Selection ? xcb_atom_t{XCB_ATOM_PRIMARY}
                                                             : atomNamed(connection, "CLIPBOARD");
  xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, selection), nullptr);
  const xcb_window_t owner = reply ? reply->owner : XCB_NONE;
  std::free(reply);
  const xcb_setup_t* setup = xcb_get_setup(connection);
  return owner != XCB_NONE && (owner & ~setup->resource_id_mask) == setup->resource_id_base;
}

}  // namespace

std::optional<QClipboard::Mode> selectionToReadLater(const QMimeData* source) {
  xcb_connection_t* connection = x11Connection();
  if (!source || !workaroundOn(Workaround::SelectionWithoutWait) || !connection)
    return std::nullopt;
  QClipboard* clipboard = QGuiApplication::clipboard();
  for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
    if (mode == QClipboard::Selection && !clipboard->supportsSelection())
      continue;
    if (source == clipboard->mimeData(mode))
      return ownedHere(connection, mode) ? std::nullopt : std::optional(mode);
  }
  return std::nullopt;
}

void readSelectionText(QClipboard::Mode mode, QObject* context,
                       std::function<void(const QString&)> done) {
  SelectionReader* reader = SelectionReader::instance();
  if (!reader) {
    QMetaObject::invokeMethod(
        context, [done = std::move(done)] { done({}); }, Qt::QueuedConnection);
    return;
  }
  reader->read(mode, context, std::move(done));
}

}  // namespace rt
