#!/usr/bin/env bash
# Run by ctest once its tests are done (CTEST_CUSTOM_POST_TEST, in the build's CTestCustom.cmake):
# names each test it skipped, with the reason, the test's last line of output, from the JUnit
# report the test presets have ctest write. ctest's own summary counts a skipped test as passed
# ("100% tests passed") and says no more than "Skipped". The report is removed once read, so
# that a later run without it (ctest without a preset) is not told of this run's skips.
#   scripts/tell-skips.sh JUNIT_FILE
set -euo pipefail
report=${1:?usage: scripts/tell-skips.sh JUNIT_FILE}
[ -f "$report" ] || exit 0
awk '
    function unescape(text) {
        gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text); gsub(/&quot;/, "\"", text)
        gsub(/&apos;/, "\047", text); gsub(/&amp;/, "\\&", text)
        return text
    }
    function note(text) { if (text ~ /[^[:space:]]/) said = text }
    /<testcase / { name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name); skipped = 0; said = "" }
    /<skipped / { skipped = 1 }
    /<system-out>/ {
        inside = 1; line = $0; sub(/.*<system-out>/, "", line)
        if (line ~ /<\/system-out>/) { sub(/<\/system-out>.*/, "", line); inside = 0 }
        note(line); next
    }
    inside && /<\/system-out>/ { line = $0; sub(/<\/system-out>.*/, "", line); note(line); inside = 0; next }
    inside { note($0); next }
    /<\/testcase>/ && skipped {
        count++
        printf "skipped: %s: %s\n", unescape(name), said == "" ? "it gave no reason" : unescape(said)
    }
    END { if (count) printf "%d test%s skipped, each named above with its reason\n", count, (count > 1 ? "s" : "") }
' "$report"
rm -f "$report"
