#pragma once

// The page's side of the backend (page.js): elements of the page known by a number.

#include <cstdint>

extern "C" {

enum ScatterElementKind { ScatterForm = 0, ScatterLabel = 1, ScatterEdit = 2, ScatterButton = 3 };

int scatter_page_create(int kind, int parent);
void scatter_page_destroy(int element);
void scatter_page_set_bounds(int element, int left, int top, int width, int height);
void scatter_page_set_text(int element, const char* text);
int scatter_page_text_length(int element);
void scatter_page_copy_text(int element, char* buffer, int size);
void scatter_page_set_font(int element, const char* families, int pixels);
// The text's advance and line height in the font: size[0] and size[1].
void scatter_page_measure(const char* families, int pixels, const char* text, int* size);
void scatter_page_set_colour(int element, std::uint32_t rgb);
void scatter_page_set_name(int element, const char* name);
void scatter_page_set_label_for(int label, int control);
void scatter_page_set_description(int element, const char* name, const char* description);
void scatter_page_show(int form, const int* order, int count);
void scatter_page_focus(int element);
void scatter_page_blit(int form, const std::uint32_t* pixels, int stride, int left, int top,
                       int width, int height);
void scatter_page_fill(int form, std::uint32_t rgb);
void scatter_page_paint_text(std::uint32_t* pixels, int surfaceWidth, int surfaceHeight, int x,
                             int y, const char* text, const char* families, int pixels_,
                             std::uint32_t colour, int* changed);
// The message is length bytes of UTF-8, which may hold a NUL: an entry's text can.
void scatter_page_show_error(const char* title, const char* text, int length);
void scatter_page_end(int form);

// Called by the page when a button is clicked.
void scatter_page_clicked(int element);
}
