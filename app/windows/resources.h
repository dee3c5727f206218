#pragma once

// Resource identifiers shared by the program's resource script and its identity. The program's
// icon has the lowest identifier, so the desktop shows it for the executable too.
#define SCATTER_ICON 1
