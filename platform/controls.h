#pragma once

#include <string>
#include <string_view>

namespace vcl {

class TObject {
  public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// What every control offers the program: its text (a caption or an edit's contents, UTF-8)
// and an immediate repaint.
class TControl : public TObject {
  public:
    [[nodiscard]] virtual std::string GetText() const = 0;
    virtual void SetText(std::string_view text) = 0;
    virtual void Refresh() = 0;
};

} // namespace vcl
