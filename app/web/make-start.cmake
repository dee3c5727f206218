# Writes the site's start.js: the page's start and, after it, the part of the web backend that
# runs before the program, one after the other, as the site ships a script, with its release and
# its program's integrity written in. The release is a hash of the start's own text and of the
# program and stylesheet it comes with, written to RELEASE too, for the page's HTML to name.
#   cmake -DPARTS="start.js;markup.js" -DSITE=site -DOUTPUT=site/start.js -DRELEASE=release.txt
#         -P make-start.cmake
include(${CMAKE_CURRENT_LIST_DIR}/site-files.cmake)
set(script "")
foreach(part IN LISTS PARTS)
  file(READ "${part}" text)
  string(APPEND script "${text}")
endforeach()
set(listing "${script}")
foreach(name scatter.js scatter.wasm page.css)
  file(SHA256 "${SITE}/${name}" hash)
  string(APPEND listing "\n${name} ${hash}")
  scatter_integrity("${SITE}/${name}" integrity)
  string(REPLACE "@sha256:${name}@" "${integrity}" script "${script}")
endforeach()
string(SHA256 release "${listing}")
string(SUBSTRING "${release}" 0 16 release)
string(REPLACE "@SCATTER_RELEASE@" "${release}" script "${script}")
scatter_shipped_script("${script}" script)
file(WRITE "${OUTPUT}" "${script}")
file(WRITE "${RELEASE}" "${release}")
