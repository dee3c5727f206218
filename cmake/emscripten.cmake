# The browser build with Debian's emscripten (3.1.6 on Debian 12, 3.1.69 on Debian 13): its own
# toolchain file, and what the two releases need on top of it.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Debian's node does not look in /usr/share/nodejs, where Debian keeps acorn, which emcc's
# JavaScript passes need when linking.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# A throw aborts unless catching is compiled in and linked in: the error box would never come.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
# The stack is 5 MB, as 3.1.6 makes it by default; 3.1.69 gives 64 KB, which a field on the
# stack (a test's copy of one is 1 MB) overruns, as a memory access out of bounds. The setting
# was renamed on the way.
if(EMSCRIPTEN_VERSION VERSION_LESS 3.1.25)
  set(scatter_stack "-sTOTAL_STACK=5242880")
else()
  set(scatter_stack "-sSTACK_SIZE=5242880")
endif()
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions ${scatter_stack}")

# ctest runs the wasm tests under node. The emulator emscripten would set passes a flag that
# node 20 rejects; and 3.1.6's loader fetches the .wasm by path when node has fetch, which
# fails, so node's fetch is turned off.
find_program(SCATTER_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${SCATTER_NODE};--no-experimental-fetch"
    CACHE STRING "Runs the wasm tests" FORCE)
