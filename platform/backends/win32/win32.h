#pragma once

// <windows.h> for the backend's own files. Win32 names its wide-character calls through
// macros, and TextOut would rename TCanvas::TextOut wherever a file sees both: the macro is
// taken back here, and the backend calls TextOutW by its own name.

#include <windows.h>

#undef TextOut
