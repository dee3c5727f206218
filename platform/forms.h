#pragma once

#include "canvas.h"
#include "controls.h"

#include <functional>
#include <memory>
#include <vector>

namespace vcl {

class TWidgetControl;

// The client area that the classic frame (4 pixels on each side, and a caption bar of 26 on
// top) leaves of a window of the given outer size.
constexpr Point clientSizeFor(int width, int height) {
    return {width - 8, height - 34};
}

// Runs the work of one event. An exception that escapes the work never reaches the event loop.
using Dispatcher = std::function<void(const std::function<void()>& work)>;

// A top-level window. Its client area is a drawing surface that shows through wherever no
// control lies. The surface keeps nothing of its own: a Refresh or a resize erases it to the
// form's colour. It covers the client area up to the size SetBounds gave: a larger window
// shows the form's colour past that, and needs no more memory for it.
//
// The layer defines what every window system shares (forms.cpp); a backend defines the members
// marked "Backend." below. A form that loses the focus tells FocusLeaving, and gives it back to
// FocusOnReturn.
class TForm : public TControl {
  public:
    // Backend, as is the destructor.
    TForm();
    ~TForm() override;

    // Backend.
    [[nodiscard]] TCanvas& GetCanvas();
    // Closes the window, which tells OnClosed. Backend.
    void Close();

    // The caption. Backend.
    [[nodiscard]] std::string GetText() const override;
    void SetText(std::string_view text) override;
    // Erases the surface and has the window and its controls painted afresh. What is drawn
    // after it in the same press shows on the cleared field, never under the erase. Backend.
    void Refresh() override;

    // The position and outer size of the window, frame included, as the layout gives them. A
    // window system that sizes the whole window (Win32) takes them as they stand, and its frame
    // leaves what it leaves of the client area; one whose frame is drawn by someone else (a
    // window manager, the page) can size only the client area, and gives it clientSizeFor the
    // outer size. Backend.
    void SetBounds(int left, int top, int width, int height);
    // The colour the surface is erased to, from the next erase on. Backend.
    void SetColor(TColor colour);
    // The font of the form, its controls and its canvas. Backend.
    void SetFont(const TFont& font);

    // Creates a control on this form; the form owns it for its whole life.
    template <class Control> Control* CreateControl() {
        auto control = std::make_unique<Control>(*this);
        Control* raw = control.get();
        adopt(std::move(control));
        return raw;
    }

    // Shows the window with the focus on the first control in tab order.
    void Show();

    // The control that takes the focus when the form comes back (restored, activated again,
    // its frame clicked): the one that had it when the form last lost it, at first the first
    // in tab order. The backend tells the form when it loses the focus, and asks on its return.
    void FocusLeaving(TWidgetControl* focused);
    [[nodiscard]] TWidgetControl* FocusOnReturn() const { return focusOnReturn_; }

    // Set by whoever owns the form: told when the window has closed.
    std::function<void(TForm&)> OnClosed;
    // Set by whoever owns the form: runs the work of every event of the form and its controls.
    // Without one, an escaping error is only written to the console.
    Dispatcher dispatcher;
    void Dispatch(const std::function<void()>& work);
    // Set by whoever owns the form: true while the form is to take no presses (an error box is
    // up, or about to come up).
    std::function<bool()> holdsPresses;
    // Runs the work of a press of one of the form's controls, unless the form holds presses:
    // then the press is dropped, as a modal box on the desktop takes it.
    void Press(const std::function<void()>& work);

    // The window system's side of the form; only the backend knows what it is.
    struct Impl;

  private:
    friend struct NativeAccess;
    void adopt(std::unique_ptr<TWidgetControl> control);

    // Show's part that the window system does: the window shown, and Tab walking the controls
    // in this order. Backend.
    void showWindow(const std::vector<TWidgetControl*>& tabOrder);
    // The work of an event of the form is over (done, or its error kept for later): a window
    // system that does not repaint by itself shows now what it drew. Backend.
    void eventDone();

    std::unique_ptr<Impl> impl_;
    // The backend's destructor takes them down in the order its system needs.
    std::vector<std::unique_ptr<TWidgetControl>> controls_;
    TWidgetControl* focusOnReturn_ = nullptr;
};

} // namespace vcl
