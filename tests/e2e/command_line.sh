#!/usr/bin/env bash
# What the program answers on its command line, with no display anywhere: --help and --version
# on stdout with status 0, a mistyped option in one line and a hint on stderr with status 2.
# Then Qt's own options still reach Qt: -display opens the window on the display it names, and
# -platform picks the window system. Last, the manual page lists the options and reads right in
# a C locale, with no warning from troff.
#   command_line.sh PROGRAM MANUAL_PAGE
set -euo pipefail
program=$1
manual=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/lib/session.sh"
private_runtime_dir
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
bare() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" </dev/null; }

version=$(. "$here/../../app/identity.env" && echo "$VERSION")
# arguments | status | stdout (a line of it) | stderr (its first line; "" for none)
cases=(
    "--help|0|Usage: scatter [OPTION]...|"
    "-h|0|  -v, --version  print the version and exit|"
    "--version|0|scatter $version|"
    "-v|0|scatter $version|"
    "--bogus|2||scatter: Unknown option 'bogus'."
    "-x|2||scatter: Unknown option 'x'."
    "leftover|2||scatter: unexpected argument 'leftover'."
    "-platform|2||scatter: Missing value after '-platform'."
)
for row in "${cases[@]}"; do
    IFS='|' read -r arguments expected_status expected_out expected_err <<<"$row"
    status=0
    # shellcheck disable=SC2086 # the arguments are a list of words
    bare "$program" $arguments >"$XDG_RUNTIME_DIR/out" 2>"$XDG_RUNTIME_DIR/err" || status=$?
    out=$(cat "$XDG_RUNTIME_DIR/out")
    err=$(cat "$XDG_RUNTIME_DIR/err")
    [ "$status" = "$expected_status" ] || fail "$arguments: exit status $status, not $expected_status"
    if [ -n "$expected_out" ]; then
        grep -qxF -- "$expected_out" <<<"$out" || fail "$arguments: stdout lacks '$expected_out': $out"
        [ -z "$err" ] || fail "$arguments: something on stderr: $err"
    else
        [ -z "$out" ] || fail "$arguments: something on stdout: $out"
        [ "$(head -n 1 <<<"$err")" = "$expected_err" ] || fail "$arguments: stderr says '$err', not '$expected_err'"
        [ "$(sed -n 2p <<<"$err")" = "Try 'scatter --help' for more information." ] \
            || fail "$arguments: no hint at --help after the error: $err"
        [ "$(wc -l <<<"$err")" = 2 ] || fail "$arguments: more than the error and the hint: $err"
    fi
    echo "$arguments: status $status; $(head -n 1 <<<"$out$err")"
done

# Every option Qt's QGuiApplication and QApplication document (and those its X11 platform
# reads, and -testability), as Qt takes it: an option with a
# value takes it after a space or after '=' (and with two dashes too), a flag takes none. Each is
# followed by --version, which must still be read as the program's: an option with a value that
# left its value behind would give "unexpected argument", a flag that took one would eat
# --version. A session manager restores the program with -session ID.
qt_with_value=(platform platformpluginpath platformtheme plugin qmljsdebugger qwindowgeometry
    qwindowicon qwindowtitle session display geometry style stylesheet dialogs fontengine
    name title icon visual)
qt_flags=(reverse widgetcount sync nograb dograb testability)
qt_forms=()
for option in "${qt_with_value[@]}"; do
    qt_forms+=("-$option value" "-$option=value" "--$option value")
done
for option in "${qt_flags[@]}"; do qt_forms+=("-$option" "--$option"); done
for form in "${qt_forms[@]}"; do
    status=0
    # shellcheck disable=SC2086 # the option and its value are two words, or one
    out=$(bare "$program" $form --version 2>"$XDG_RUNTIME_DIR/err") || status=$?
    [ "$status" = 0 ] && [ "$out" = "scatter $version" ] && [ ! -s "$XDG_RUNTIME_DIR/err" ] ||
        fail "$form --version: status $status, stdout '$out', stderr '$(cat "$XDG_RUNTIME_DIR/err")'"
done
echo "Qt's ${#qt_forms[@]} forms of its ${#qt_with_value[@]} options with a value and ${#qt_flags[@]} flags: each taken"
# A flag given a value is refused, as Qt would not take the value.
status=0
bare "$program" -reverse=1 >/dev/null 2>"$XDG_RUNTIME_DIR/err" || status=$?
[ "$status" = 2 ] && [ "$(head -n 1 "$XDG_RUNTIME_DIR/err")" = "scatter: Unexpected value after '-reverse'." ] ||
    fail "-reverse=1: status $status, stderr '$(cat "$XDG_RUNTIME_DIR/err")'"

# -platform: the offscreen platform needs no display, so the program runs until it is stopped.
status=0
bare timeout 3 "$program" -platform offscreen >/dev/null 2>&1 || status=$?
[ "$status" = 124 ] || fail "-platform offscreen: the program ended at once with status $status"

# -display: the window opens on the display named there, with DISPLAY unset.
start_xvfb
source "$here/drive.sh"
display=$DISPLAY
bare "$program" -display "$display" 2>/dev/null &
started=$!
at_exit "kill $started 2>/dev/null || true"
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$started" --name '^Form1$' | head -n 1 || true)
if [ -z "$window" ]; then
    fail "-display $display: no window on that display"
else
    sleep 0.3
    click "${end_button[@]}"
    wait_for_exit "$started"
    [ "$status" = 0 ] || fail "-display $display: END gave exit status $status, not 0"
    echo "-display $display: the window opened there; END gave status $status"
fi

# The manual page, as man-db shows it in a C locale: no troff warning, no empty verdict, and the
# options listed.
page=$(LC_ALL=C MANWIDTH=80 man -l "$manual" 2>"$XDG_RUNTIME_DIR/man-err")
[ ! -s "$XDG_RUNTIME_DIR/man-err" ] || fail "man in a C locale warns: $(cat "$XDG_RUNTIME_DIR/man-err")"
! grep -q '""' <<<"$page" || fail "the manual page shows an empty quotation in a C locale: $(grep '""' <<<"$page")"
grep -q 'verdict that reads "error"' <<<"$page" || fail "the manual page does not say what the verdict reads"
for option in '-h, --help' '-v, --version' '-platform' '-display'; do
    grep -qF -- "$option" <<<"$page" || fail "the manual page does not list $option"
done
page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$manual" 2>"$XDG_RUNTIME_DIR/man-err")
[ ! -s "$XDG_RUNTIME_DIR/man-err" ] || fail "man in a UTF-8 locale warns: $(cat "$XDG_RUNTIME_DIR/man-err")"
grep -q '錯誤' <<<"$page" || fail "the manual page does not show the verdict 錯誤 in a UTF-8 locale"
[ "$failures" = 0 ] && echo PASS
