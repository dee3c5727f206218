# Writes the site's index.html: the page with the form's markup (form.html, which
# scripts/make-form-markup.sh makes from the program's own) in its place.
#   cmake -DPAGE=index.html -DFORM=form.html -DOUTPUT=site/index.html -P make-index.cmake
file(READ "${PAGE}" page)
file(READ "${FORM}" form)
set(place "<!-- The form, made ahead: form.html goes here. -->\n")
string(FIND "${page}" "${place}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no place for the form's markup")
endif()
string(REPLACE "${place}" "${form}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
