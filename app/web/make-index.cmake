# Writes the site's index.html: the page with the form's markup (form.html, which
# scripts/make-form-markup.sh makes from the program's own) in its place, and each
# @sha256:NAME@ the integrity of the site's file NAME (SITE/NAME), and @SCATTER_RELEASE@ the release
# make-start.cmake wrote to RELEASE, so that the page runs only the files of its own release.
#   cmake -DPAGE=index.html -DFORM=form.html -DSITE=site -DRELEASE=release.txt
#         -DOUTPUT=site/index.html -P make-index.cmake
include(${CMAKE_CURRENT_LIST_DIR}/site-files.cmake)
file(READ "${PAGE}" page)
file(READ "${FORM}" form)
set(place "<!-- The form, made ahead: form.html goes here. -->\n")
string(FIND "${page}" "${place}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no place for the form's markup")
endif()
string(REPLACE "${place}" "${form}" page "${page}")
# Its comments are the source's: the site ships the page without them.
string(REGEX REPLACE "<!--([^-]|-[^-])*-->\n?" "" page "${page}")
string(REGEX MATCHALL "@sha256:[^@]+@" wanted "${page}")
list(REMOVE_DUPLICATES wanted)
foreach(placeholder IN LISTS wanted)
  string(REGEX REPLACE "^@sha256:(.*)@$" "\\1" name "${placeholder}")
  if(NOT EXISTS "${SITE}/${name}")
    message(FATAL_ERROR "${PAGE} wants the integrity of ${name}, which ${SITE} lacks")
  endif()
  scatter_integrity("${SITE}/${name}" integrity)
  string(REPLACE "${placeholder}" "${integrity}" page "${page}")
endforeach()
file(READ "${RELEASE}" release)
string(REPLACE "@SCATTER_RELEASE@" "${release}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
