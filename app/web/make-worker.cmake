# Writes the service worker (sw.js) into the site from its template: the list of the site's files
# it keeps, and a hash of their names and contents, which names its cache.
#   cmake -DSITE=FOLDER -DTEMPLATE=sw.js -DFILES="a;b;..." -P make-worker.cmake
set(listing "")
set(quoted "")
foreach(file IN LISTS FILES)
  file(SHA256 "${SITE}/${file}" hash)
  string(APPEND listing "${file} ${hash}\n")
  list(APPEND quoted "'${file}'")
endforeach()
string(SHA256 SCATTER_SITE_HASH "${listing}")
string(SUBSTRING "${SCATTER_SITE_HASH}" 0 16 SCATTER_SITE_HASH)
list(JOIN quoted ", " SCATTER_SITE_FILES)
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
