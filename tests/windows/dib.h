#pragma once

#include "platform/backends/win32/win32.h"
#include "platform/raster/surface.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// A 32-bit top-down DIB section on a memory DC, for GDI to draw into and the tests to read.
class Dib {
  public:
    Dib(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~Dib() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;

    [[nodiscard]] HDC dc() const { return dc_; }
    void fill(vcl::Rgb colour) {
        GdiFlush();
        std::fill_n(pixels(), count(), colour.value & 0xFFFFFF);
    }
    // What GDI has drawn so far, as a surface of ours.
    [[nodiscard]] vcl::Surface surface() const {
        GdiFlush();
        vcl::Surface s(width_, height_, vcl::Rgb{});
        std::transform(pixels(), pixels() + count(), s.data(),
                       [](std::uint32_t p) { return 0xFF000000u | p; });
        return s;
    }

  private:
    [[nodiscard]] std::uint32_t* pixels() const { return static_cast<std::uint32_t*>(bits_); }
    [[nodiscard]] std::size_t count() const {
        return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    }

    int width_;
    int height_;
    HDC dc_ = CreateCompatibleDC(nullptr);
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
};
