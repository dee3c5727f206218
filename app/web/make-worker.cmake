# Writes the service worker (sw.js) into the site from its template, as the site ships a script:
# the list of the site's files it keeps, those of them it keeps only once they are asked for
# (WHEN_ASKED), each file's SHA-256 as a fetch's integrity wants it (base64), and a hash of their
# names and contents, which names its cache.
#   cmake -DSITE=FOLDER -DTEMPLATE=sw.js -DFILES="a;b;..." [-DWHEN_ASKED="c;..."] -P make-worker.cmake
include(${CMAKE_CURRENT_LIST_DIR}/site-files.cmake)

set(listing "")
set(quoted "")
set(digests "")
foreach(file IN LISTS FILES)
  file(SHA256 "${SITE}/${file}" hash)
  string(APPEND listing "${file} ${hash}\n")
  list(APPEND quoted "'${file}'")
  hex_to_base64("${hash}" digest)
  list(APPEND digests "'sha256-${digest}'")
endforeach()
string(SHA256 SCATTER_SITE_HASH "${listing}")
string(SUBSTRING "${SCATTER_SITE_HASH}" 0 16 SCATTER_SITE_HASH)
list(JOIN quoted ", " SCATTER_SITE_FILES)
list(JOIN digests ", " SCATTER_SITE_DIGESTS)
set(asked "")
foreach(file IN LISTS WHEN_ASKED)
  list(APPEND asked "'${file}'")
endforeach()
list(JOIN asked ", " SCATTER_WHEN_ASKED)
file(READ "${TEMPLATE}" template)
scatter_shipped_script("${template}" template)
string(CONFIGURE "${template}" worker @ONLY)
file(WRITE "${SITE}/sw.js" "${worker}")
