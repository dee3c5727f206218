#pragma once

#include "canvas.h"
#include "controls.h"

#include <memory>
#include <vector>

namespace vcl {

class TWidgetControl;

// A top-level window. Its client area is a drawing surface that shows through wherever no
// control lies. The surface keeps nothing of its own: a Refresh or a resize erases it to the
// form's colour. It covers the client area up to the size SetBounds gave: a larger window
// shows the form's colour past that, and needs no more memory for it.
class TForm : public TControl {
  public:
    TForm();
    ~TForm() override;

    [[nodiscard]] TCanvas& GetCanvas();
    [[nodiscard]] const Surface& GetSurface() const;
    void Close();

    // The caption.
    [[nodiscard]] std::string GetText() const override;
    void SetText(std::string_view text) override;
    // Erases the surface; the window and its controls are painted afresh as soon as the
    // press that asked for it is over.
    void Refresh() override;

    // Position of the frame and size of the client area.
    void SetBounds(int left, int top, int clientWidth, int clientHeight);
    // The colour the surface is erased to, from the next erase on.
    void SetColor(TColor colour);
    // The font of the form, its controls and its canvas.
    void SetFont(const TFont& font);

    // Creates a control on this form; the form owns it for its whole life.
    template <class Control> Control* CreateControl() {
        auto control = std::make_unique<Control>(*this);
        Control* raw = control.get();
        adopt(std::move(control));
        return raw;
    }

    void Show();

    struct Impl;
    [[nodiscard]] Impl& impl() { return *impl_; }

  private:
    void adopt(std::unique_ptr<TWidgetControl> control);

    std::unique_ptr<Impl> impl_;
};

} // namespace vcl
