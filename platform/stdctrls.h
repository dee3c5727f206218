#pragma once

#include "controls.h"
#include "geometry.h"
#include "graphics.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TForm;

// A control placed on a form at client coordinates. The window system's widget stands
// behind it; the form owns both.
//
// The layer defines what every window system shares (stdctrls.cpp); a backend defines the
// members marked "Backend." below, in this class and the controls that follow.
class TWidgetControl : public TControl {
  public:
    // Backend, as is the constructor.
    ~TWidgetControl() override;

    // Backend.
    void SetBounds(int left, int top, int width, int height);
    [[nodiscard]] Rect GetBounds() const;
    // The name tests and assistive tools find the control by. Backend.
    void SetName(std::string_view name);
    // Controls with a tab order take the focus with Tab, lowest first; -1 means none.
    void SetTabOrder(int order) { tabOrder_ = order; }
    [[nodiscard]] int GetTabOrder() const { return tabOrder_; }
    // Backend.
    void Refresh() override;
    // Gives the control the keyboard focus. Backend.
    void SetFocus();

    // The window system's control behind this one; only the backend knows what it is.
    struct Native;

  protected:
    explicit TWidgetControl(std::unique_ptr<Native> native);

  private:
    friend struct NativeAccess;
    std::unique_ptr<Native> native_;
    int tabOrder_ = -1;
};

// The controls that take the focus with Tab, lowest tab order first; controls of the same
// order keep the order they were made in.
[[nodiscard]] std::vector<TWidgetControl*>
inTabOrder(const std::vector<std::unique_ptr<TWidgetControl>>& controls);

// A caption that sizes itself to its text; while empty it keeps the size it was given.
class TLabel final : public TWidgetControl {
  public:
    // Backend, as is GetText.
    explicit TLabel(TForm& owner);

    [[nodiscard]] std::string GetText() const override;
    void SetText(std::string_view text) override;
    void SetBounds(int left, int top, int width, int height);
    // A font of the label's own, in place of the form's.
    void SetFont(const TFont& font);
    // The control this label is the caption of: assistive tools name that control after it.
    // Backend.
    void SetFocusControl(TWidgetControl* control);
    // Gives a label whose text changes (one that shows a result) a name of its own; assistive
    // tools then find its current text in its description.
    void SetAccessibleName(std::string_view name);
    // What assistive tools are told of the label beside its name: empty for a label without a
    // name of its own.
    [[nodiscard]] const std::string& GetAccessibleDescription() const { return description_; }

  private:
    // The label's size rule, kept after every change of its text, font or box.
    void adjustBounds();
    // The description rule, kept after every change of its text or name.
    void describe();

    // The window system's part: the text shown, the font drawn in, what a text measures in
    // it, and the name and description assistive tools are given. Backend.
    void showText(std::string_view text);
    void showFont(const TFont& font);
    [[nodiscard]] Point textExtent(std::string_view text) const;
    void showAccessible(std::string_view name, std::string_view description);

    Rect designed_;
    std::string accessibleName_;
    std::string description_;
};

// What a one-line entry keeps of a text pasted into it: what comes before the text's first line
// break (CR or LF), as the classic edit control does. Each backend gives it the system's paste.
[[nodiscard]] std::string_view pastedLine(std::string_view pasted);

// A one-line text entry.
class TEdit final : public TWidgetControl {
  public:
    // Backend, as are GetText and SetText.
    explicit TEdit(TForm& owner);

    [[nodiscard]] std::string GetText() const override;
    void SetText(std::string_view text) override;
};

// A push button; a click (mouse, or Space or Enter while it has the focus) calls OnClick.
class TButton final : public TWidgetControl {
  public:
    // Backend, as are GetText and SetText. The window system's own press calls Click.
    explicit TButton(TForm& owner);

    [[nodiscard]] std::string GetText() const override;
    void SetText(std::string_view text) override;
    // Presses the button: OnClick runs as the work of an event of its form.
    void Click();

    std::function<void(TObject* sender)> OnClick;

  private:
    TForm& owner_;
};

} // namespace vcl
