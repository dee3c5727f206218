#pragma once

#include "controls.h"
#include "geometry.h"
#include "graphics.h"

#include <functional>
#include <memory>
#include <vector>

namespace vcl {

class TForm;

// A control placed on a form at client coordinates. The window system's widget stands
// behind it; the form owns both.
class TWidgetControl : public TControl {
  public:
    ~TWidgetControl() override;

    void SetBounds(int left, int top, int width, int height);
    [[nodiscard]] Rect GetBounds() const;
    // The name tests and assistive tools find the control by.
    void SetName(std::string_view name);
    // Controls with a tab order take the focus with Tab, lowest first; -1 means none.
    void SetTabOrder(int order) { tabOrder_ = order; }
    [[nodiscard]] int GetTabOrder() const { return tabOrder_; }
    void Refresh() override;
    // Gives the control the keyboard focus.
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
    explicit TLabel(TForm& owner);

    [[nodiscard]] std::string GetText() const override;
    void SetText(std::string_view text) override;
    void SetBounds(int left, int top, int width, int height);
    // A font of the label's own, in place of the form's.
    void SetFont(const TFont& font);
    // The control this label is the caption of: assistive tools name that control after it.
    void SetFocusControl(TWidgetControl* control);
    // Gives a label whose text changes a name of its own; assistive tools then find its
    // current text in its description.
    void SetAccessibleName(std::string_view name);

  private:
    // The label's size rule, kept after every change of its text, font or box.
    void adjustBounds();

    // The backend's part: the text shown, the font drawn in, and what a text measures in it.
    void showText(std::string_view text);
    void showFont(const TFont& font);
    [[nodiscard]] Point textExtent(std::string_view text) const;

    Rect designed_;
};

// A one-line text entry.
class TEdit final : public TWidgetControl {
  public:
    explicit TEdit(TForm& owner);

    [[nodiscard]] std::string GetText() const override;
    void SetText(std::string_view text) override;
};

// A push button; a click (mouse, or Space or Enter while it has the focus) calls OnClick.
class TButton final : public TWidgetControl {
  public:
    explicit TButton(TForm& owner);

    [[nodiscard]] std::string GetText() const override;
    void SetText(std::string_view text) override;
    // Presses the button: OnClick runs as the work of an event of its form. The system's own
    // press comes here too.
    void Click();

    std::function<void(TObject* sender)> OnClick;

  private:
    TForm& owner_;
};

} // namespace vcl
