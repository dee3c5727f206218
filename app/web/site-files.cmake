# What the scripts that write the site's files share: a file's SHA-256 as a fetch's or an
# element's integrity wants it, and a script as the site ships it.

# HEX (an even number of hex digits) in base64, padded.
function(hex_to_base64 hex out)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" length)
  set(result "")
  # Three bytes (six hex digits) at a time, the last group filled with zero bits.
  foreach(at RANGE 0 "${length}" 6)
    if(at EQUAL length)
      break()
    endif()
    string(SUBSTRING "${hex}" ${at} 6 group)
    string(LENGTH "${group}" digits)
    math(EXPR bytes "${digits} / 2")
    while(digits LESS 6)
      string(APPEND group "0")
      math(EXPR digits "${digits} + 1")
    endwhile()
    math(EXPR value "0x${group}")
    math(EXPR characters "${bytes} + 1")
    foreach(k RANGE 0 3)
      if(k LESS characters)
        math(EXPR index "(${value} >> (18 - 6 * ${k})) & 63")
        string(SUBSTRING "${alphabet}" ${index} 1 character)
        string(APPEND result "${character}")
      else()
        string(APPEND result "=")
      endif()
    endforeach()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The SHA-256 of FILE as integrity metadata: sha256- and the digest in base64.
function(scatter_integrity file out)
  file(SHA256 "${file}" hash)
  hex_to_base64("${hash}" digest)
  set(${out} "sha256-${digest}" PARENT_SCOPE)
endfunction()

# TEXT, a script, as the site ships it: without its comment lines and each line's indentation,
# which a first visit would download for nothing. (So a shipped script has no string or template
# that runs over a line.) The worker's script is shipped so; the page's own is minified after it
# where the build can (web/minify-script.js). The worker's comes after the page's first frame,
# and stays readable where a browser shows an installed page's worker.
function(scatter_shipped_script text out)
  string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "\n${text}")
  string(REGEX REPLACE "\n[ \t]+" "\n" text "${text}")
  string(SUBSTRING "${text}" 1 -1 text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
