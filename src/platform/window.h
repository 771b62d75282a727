#pragma once
// Windows: the MDI frame, sheets inside it and modal response windows. A window class sets its
// initial property values in its constructor; its `create` (after the ancestor's) makes its menu
// and controls; `Open`/`OpenSheet` put it on screen and run `open`; `Close` runs `close` and
// `destroy` and takes it off the screen.

#include <memory>
#include <string>

#include "platform/array.h"
#include "platform/codes.h"
#include "platform/menu.h"
#include "platform/object.h"
#include "platform/property.h"
#include "platform/values.h"

namespace rt {

class ControlObject;
class WindowHost;

enum WindowType : int { Main = 0, Child = 1, Popup = 2, Response = 3, MDI = 4, MDIHelp = 5 };
enum WindowState : int { Normal = 0, Minimized = 1, Maximized = 2 };
enum ToolbarAlignment : int {
  AlignAtLeft = 0,
  AlignAtTop = 1,
  AlignAtRight = 2,
  AlignAtBottom = 3,
  Floating = 4,
};
// How ArrangeSheets lays out the sheets of a frame.
enum ArrangeTypes : int { Tile = 0, Layer = 1, Cascade = 2, Icons = 3, TileHorizontal = 4 };
// Placement of a newly opened sheet.
enum WindowArrangeOpen : int { Original = 0, Cascaded = 1, Layered = 2 };

class Window : public Object {
 public:
  explicit Window(std::string className);
  ~Window() override;

  // Initial property values; geometry in layout units, colours as colour codes.
  Long x = 0, y = 0, width = 0, height = 0;
  Property<String> title{String("")};
  String tag{""};
  String menuname{""};
  Ref<Menu> menuid;
  Array<Ref<ControlObject>> Control;  // the controls, in the order CreateControls made them
  Integer windowtype{Child};
  Property<Integer> windowstate{Normal};
  Boolean titlebar{true}, controlmenu{true}, minbox{false}, maxbox{false}, resizable{false};
  Boolean center{false};
  Long backcolor{colors::kButtonFace};
  String icon{""};
  Property<Integer> toolbaralignment{AlignAtTop};
  Property<Boolean> toolbarvisible{true};
  // Not a property: the window tells the runtime which item of a menu shown in it opens its
  // toolbar settings, for the toolbar's context menu to offer it (null: none does).
  using MenuItemOf = Menu* (*)(Menu& shown);
  MenuItemOf toolbarSettingsItem = nullptr;

  // System events.
  void create() override;
  void destroy() override;
  virtual void open() {}
  virtual void close() {}

  // Frame functions.
  Ref<Window> GetActiveSheet();
  Integer ArrangeSheets(Integer arrangement);
  Integer SetMicroHelp(const String& text);
  // Prints the window's contents into an open print job at (x, y) in layout units.
  Integer Print(Long job, Integer px, Integer py);

  // The micro-help line's current text (what the status line shows as the window's own line).
  String microHelp() const;
  bool isOpen() const;

 private:
  friend WindowHost* hostOf(const Window* window);
  friend void setHostOf(Window& window, std::unique_ptr<WindowHost> host);
  std::unique_ptr<WindowHost> host_;
};

// Opens a window of class T into the reference (activating it when the reference already names
// an open window of that class). Response windows return once they have been closed.
template <class T>
Integer Open(Ref<T>& window);
template <class T>
Integer OpenWithParm(Ref<T>& window, const Ref<Object>& parm);
// Opens a sheet of the class named `className` in `frame`; the new sheet lands in `sheet` when it
// is of class T. Answers 1, or -1 when no such class exists or the sheet could not be opened.
template <class T>
Integer OpenSheet(Ref<T>& sheet, const String& className, const Ref<Window>& frame,
                  Integer position, Integer arrangeopen);
// Opens a sheet of class T in `frame`.
template <class T>
Integer OpenSheet(Ref<T>& sheet, const Ref<Window>& frame, Integer position);
// Closes a window: its sheets first (for a frame), then its close and destroy events.
Integer Close(const Ref<Window>& window);

// The closed set of window classes that can be created from a name.
using WindowFactory = Window* (*)();
void RegisterWindowClass(const std::string& className, WindowFactory factory);
Window* NewWindowByName(const String& className);  // null for a name that is not registered

namespace detail {
Integer openWindow(Window* window, const Ref<Object>& parm, bool withParm);
Integer openSheet(Window* sheet, const Ref<Window>& frame, Integer position, Integer arrangeopen);
Ref<Window> reopenExisting(const Ref<Window>& existing);
}  // namespace detail

namespace detail {
// Open and OpenWithParm: a window already open comes to the front; else a new one opens, with
// the parameter put in the message object when one is passed.
template <class T>
Integer openOrReopen(Ref<T>& window, const Ref<Object>& parm, bool withParm) {
  if (window.isValid() && window->isOpen())
    return reopenExisting(window).isValid() ? 1 : -1;
  T* created = new T();
  window = Ref<T>(created);
  return openWindow(created, parm, withParm);
}
}  // namespace detail

template <class T>
Integer Open(Ref<T>& window) {
  return detail::openOrReopen(window, Ref<Object>(), false);
}

template <class T>
Integer OpenWithParm(Ref<T>& window, const Ref<Object>& parm) {
  return detail::openOrReopen(window, parm, true);
}

template <class T>
Integer OpenSheet(Ref<T>& sheet, const String& className, const Ref<Window>& frame,
                  Integer position, Integer arrangeopen) {
  Window* created = NewWindowByName(className);
  if (!created)
    return -1;
  T* typed = dynamic_cast<T*>(created);
  if (!typed || !frame.isValid()) {
    delete created;
    return -1;
  }
  Ref<T> result(typed);
  Integer rc = detail::openSheet(created, frame, position, arrangeopen);
  if (rc == 1)
    sheet = result;
  return rc;
}

template <class T>
Integer OpenSheet(Ref<T>& sheet, const Ref<Window>& frame, Integer position) {
  if (sheet.isValid() && sheet->isOpen())
    return detail::reopenExisting(sheet).isValid() ? 1 : -1;
  if (!frame.isValid())
    return -1;
  T* created = new T();
  sheet = Ref<T>(created);
  return detail::openSheet(created, frame, position, Integer(Original));
}

}  // namespace rt
