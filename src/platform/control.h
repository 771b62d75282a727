#pragma once
// Controls of a window. A control class sets its initial property values in its constructor;
// the window's `create` makes it with `CreateControl`, which puts it on the window. `Parent()` is
// the window that holds it.

#include <memory>
#include <string>
#include <tuple>

#include "platform/codes.h"
#include "platform/object.h"
#include "platform/property.h"
#include "platform/values.h"
#include "platform/window.h"

namespace rt {

struct ControlView;

// The ancestor of every control. Its name leaves `Control` to what the window classes mean by it:
// a window's list of its controls (Window::Control).
class ControlObject : public Object {
 public:
  explicit ControlObject(std::string className);
  ~ControlObject() override;

  // Geometry in layout units relative to the window.
  Long x = 0, y = 0, width = 0, height = 0;
  Property<String> text{String("")};
  Property<Boolean> enabled{true};
  Property<Boolean> visible{true};
  Integer taborder{0};  // 0: not in the Tab sequence
  // Font: face, size (negative: points), weight, character set, pitch and family.
  String facename{"MS Sans Serif"};
  Integer textsize{-8};
  Integer weight{400};
  Integer fontcharset{0};
  Integer fontpitch{2};
  Integer fontfamily{2};
  Long textcolor{colors::kWindowText};
  Long backcolor{colors::kButtonFace};
  Integer borderstyle{0};
  // What a screen reader calls the control when its text does not say (a tree, an edit box).
  String accessiblename{""};

  void create() override;
  void destroy() override;
  virtual void clicked() {}

  // The window that holds this control.
  template <class W = Window>
  Ref<W> Parent() const {
    return ref_cast<W>(parentWindow());
  }

  // Gives the focus to the control.
  Integer SetFocus();

 protected:
  // The widget kind of the control; called by create.
  virtual std::unique_ptr<ControlView> makeView() = 0;

 private:
  friend ControlView* viewOf(const ControlObject* control);
  Ref<Window> parentWindow() const;
  std::unique_ptr<ControlView> view_;
};

// Makes a control of class T on `window`; the window's destroy event destroys it.
template <class T>
Ref<T> CreateControl(Window* window) {
  return Create<T>(window);
}

// A window states its controls once, in order, as `controls()` (a tuple of its member
// references). `CreateControls` makes each on the window and lists them in `Control[]` in that
// order; `DestroyControls` destroys them in the same order.
template <class... T>
void CreateControls(Window* window, std::tuple<Ref<T>&...> controls) {
  std::apply(
      [window](Ref<T>&... each) {
        ((each = CreateControl<T>(window)), ...);
        window->Control = {Ref<ControlObject>(each)...};
      },
      controls);
}
template <class... T>
void DestroyControls(std::tuple<Ref<T>&...> controls) {
  std::apply([](Ref<T>&... each) { (Destroy(each), ...); }, controls);
}

// Raises `clicked` as a user's click does: as a dispatch of its own.
void clickControl(ControlObject* control);

class CommandButton : public ControlObject {
 public:
  explicit CommandButton(std::string className = "commandbutton");
  Boolean default_{false};  // the default button: Enter presses it
  Boolean cancel{false};

 protected:
  std::unique_ptr<ControlView> makeView() override;
};

class CheckBox : public ControlObject {
 public:
  explicit CheckBox(std::string className = "checkbox");
  Property<Boolean> checked{false};

 protected:
  std::unique_ptr<ControlView> makeView() override;
};

class RadioButton : public ControlObject {
 public:
  explicit RadioButton(std::string className = "radiobutton");
  Property<Boolean> checked{false};

 protected:
  std::unique_ptr<ControlView> makeView() override;
};

class GroupBox : public ControlObject {
 public:
  explicit GroupBox(std::string className = "groupbox");

 protected:
  std::unique_ptr<ControlView> makeView() override;
};

class StaticText : public ControlObject {
 public:
  explicit StaticText(std::string className = "statictext");
  Integer alignment{0};  // 0 left, 1 centre, 2 right
  Boolean focusrectangle{true};

 protected:
  std::unique_ptr<ControlView> makeView() override;
};

class MultiLineEdit : public ControlObject {
 public:
  explicit MultiLineEdit(std::string className = "multilineedit");
  Boolean hscrollbar{false};
  Boolean vscrollbar{false};
  // Lines are separated by carriage return and line feed, as set and as read back.

 protected:
  std::unique_ptr<ControlView> makeView() override;
};

// The client area of an MDI frame, in which the sheets open.
class MdiClient : public ControlObject {
 public:
  explicit MdiClient(std::string className = "mdiclient");
  void create() override;

 protected:
  std::unique_ptr<ControlView> makeView() override;
};

}  // namespace rt
