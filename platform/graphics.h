#pragma once

#include "geometry.h"

#include <cstdint>
#include <string>

namespace vcl {

// A colour as the program names it: 0x00BBGGRR, or a system colour with the top bit set.
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clBtnFace = static_cast<TColor>(0x8000000F);
inline constexpr TColor clWindowText = static_cast<TColor>(0x80000008);

enum TBrushStyle { bsSolid, bsClear };
enum TFillStyle { fsSurface, fsBorder };

// Drawing tools keep plain state; the canvas reads them when it draws.
// The pen is solid black and one pixel wide, and nothing in the program changes it.
class TPen {
  public:
    [[nodiscard]] TColor GetColor() const { return color_; }

  private:
    TColor color_ = clBlack;
};

class TBrush {
  public:
    [[nodiscard]] TBrushStyle GetStyle() const { return style_; }
    void SetStyle(TBrushStyle style) { style_ = style; }
    [[nodiscard]] TColor GetColor() const { return color_; }
    // A brush that is given a colour paints with it: a clear brush becomes solid.
    void SetColor(TColor colour) {
        color_ = colour;
        style_ = bsSolid;
    }

  private:
    TBrushStyle style_ = bsSolid;
    TColor color_ = clWhite;
};

// The faces of the program's fonts: the captions' Traditional Chinese Kai face and the sans
// serif face of everything else. Each backend finds its own stand-ins for them.
inline constexpr char KaiFace[] = "標楷體";
inline constexpr char SansFace[] = "MS Sans Serif";

// Sizes are points at 96 pixels per inch; a negative height is the em height in pixels.
class TFont {
  public:
    static constexpr int PixelsPerInch = 96;

    TFont() = default;
    TFont(std::string name, int height, TColor colour)
        : name_(std::move(name)), height_(height), color_(colour) {}

    [[nodiscard]] const std::string& GetName() const { return name_; }
    [[nodiscard]] int GetHeight() const { return height_; }
    [[nodiscard]] int GetSize() const;
    void SetSize(int points);
    [[nodiscard]] TColor GetColor() const { return color_; }
    // The em height in pixels, whichever way the height was given, and at least 1: no window
    // system draws a font of no size.
    [[nodiscard]] int pixelSize() const;

  private:
    std::string name_ = SansFace;
    int height_ = -11;
    TColor color_ = clWindowText;
};

} // namespace vcl
