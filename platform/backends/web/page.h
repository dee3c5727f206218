#pragma once

// The page's side of the backend (page.js): elements of the page known by a number. The page
// writes no pixel of the surface: it measures text and hands back its glyphs' coverage, and it
// shows parts of the surface that the rasterizer has turned into image data.

#include <cstdint>

extern "C" {

// The kinds of element, as page.js names them too (scatterPage.kind).
enum ScatterElementKind { ScatterForm = 0, ScatterLabel = 1, ScatterEdit = 2, ScatterButton = 3 };

int scatter_page_create(ScatterElementKind kind, int parent);
void scatter_page_destroy(int element);
void scatter_page_set_bounds(int element, int left, int top, int width, int height);
void scatter_page_set_text(int element, const char* text);
// The element's text as UTF-8 in memory of malloc's, which the caller frees; its length in bytes
// goes to length (the text may hold a NUL: an entry's can).
char* scatter_page_text(int element, int* length);
void scatter_page_set_font(int element, const char* families, int pixels);
// The text's advance and line height in the font.
void scatter_page_measure(const char* families, int pixels, const char* text, int* width,
                          int* height);
void scatter_page_set_colour(int element, std::uint32_t rgb);
void scatter_page_set_name(int element, const char* name);
void scatter_page_set_label_for(int label, int control);
void scatter_page_set_description(int element, const char* name, const char* description);
void scatter_page_show(int form, const int* order, int count);
void scatter_page_focus(int element);
// Fills a rectangle of the form's canvas with one colour (0xRRGGBB).
void scatter_page_fill_rect(int form, int left, int top, int width, int height, std::uint32_t rgb);
// Puts a part of the surface on the form's canvas: its pixels (Surface::rgba), width by height.
void scatter_page_put(int form, const std::uint8_t* rgba, int left, int top, int width, int height);
void scatter_page_fill(int form, std::uint32_t rgb);
// How much the glyphs of the text, drawn by the browser with the top-left corner of its cell at
// 0, 0, cover each pixel of a box about the cell: 0 to 255, a byte a pixel, rows top to bottom,
// in memory of malloc's, which the caller frees, and the box.
std::uint8_t* scatter_page_text_coverage(const char* text, const char* families, int pixels,
                                         int* left, int* top, int* right, int* bottom);
// The message is length bytes of UTF-8, which may hold a NUL: an entry's text can.
void scatter_page_show_error(const char* title, const char* text, int length);
void scatter_page_end(int form);

// Called by the page when a button is clicked.
void scatter_page_clicked(int element);
// Called by the page when text of length bytes of UTF-8 is pasted into an entry: how many of
// them the entry keeps.
int scatter_page_pasted(const char* text, int length);
// Called by the page when its error box has been closed.
void scatter_page_error_closed();
}
