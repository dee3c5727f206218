# GoogleTest from Debian's source package (googletest), built with this build's own compiler
# (the cross compiler, emscripten), which cannot link the system's GoogleTest. Sets
# SCATTER_GOOGLETEST_FOUND; without the sources the caller builds no tests.
set(SCATTER_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source folder")
set(SCATTER_GOOGLETEST_FOUND FALSE)
if(EXISTS ${SCATTER_GOOGLETEST_SOURCE}/CMakeLists.txt)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${SCATTER_GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL)
  set(SCATTER_GOOGLETEST_FOUND TRUE)
endif()
