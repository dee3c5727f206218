#!/usr/bin/env bash
# What scripts/check-fresh-debian.sh writes into the README's table of what each command
# installs: apt's figures read from what apt-get said (with nothing downloaded yet, and with
# some of it in the cache), written into the one cell of the release's column, and a table
# without that cell refused, the file left as it was.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$source_dir/scripts/lib/session.sh"
source "$source_dir/scripts/lib/install-figures.sh"
scratch=$(mktemp -d)
at_exit "rm -rf $(printf %q "$scratch")"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

said() { printf '%s\n' 'Reading package lists...' "0 upgraded, $1 newly installed, 0 to remove and 0 not upgraded." \
    "Need to get $2 of archives." "After this operation, $3 of additional disk space will be used." \
    'Do you want to continue? [Y/n] N' 'Abort.' >"$scratch/apt.log"; }
said 212 '188 MB' '764 MB'
figures=$(apt_figures "$scratch/apt.log") || fail "no figures from apt's report"
[ "$figures" = "212 packages, 764 MB (188 MB to download)" ] || fail "apt's report read as '$figures'"
said 932 '0 B/1031 MB' '5168 MB'
figures=$(apt_figures "$scratch/apt.log") || fail "no figures from apt's report with its cache"
[ "$figures" = "932 packages, 5168 MB (1031 MB to download)" ] || fail "apt's report with its cache read as '$figures'"
printf 'E: Unable to locate package nothing\n' >"$scratch/apt.log"
! apt_figures "$scratch/apt.log" >/dev/null || fail "figures read from a report that has none"
said 212 '188 MB' '764 MB'
sed -i '/^After this operation/d' "$scratch/apt.log"
! apt_figures "$scratch/apt.log" >/dev/null || fail "figures read from a report that gives no disk space"

cat >"$scratch/README.md" <<TABLE
| command | Debian 13 | Debian 12 |
| \`./run.sh\` | outside the markers | outside |

$FIGURES_BEGIN
| command | Debian 13 | Debian 12 |
|---|---|---|
| \`./run.sh\` | a | b |
| \`./test.sh\` | c | d |
$FIGURES_END

| command | Debian 13 | Debian 12 |
| \`./test.sh\` | after the markers | after |
TABLE
write_figures "$scratch/README.md" "Debian 12" '`./test.sh`' "932 packages" || fail "the cell was not written"
row=$(grep -F '| `./test.sh` |' "$scratch/README.md" | grep -v 'after')
[ "$row" = '| `./test.sh` | c | 932 packages |' ] || fail "the row reads '$row'"
[ "$(grep -c 'outside\|after' "$scratch/README.md")" = 2 ] && grep -qF '| after |' "$scratch/README.md" && grep -qF '| `./run.sh` | a | b |' "$scratch/README.md" ||
    fail "a cell other than the one named changed: $(cat "$scratch/README.md")"
cp "$scratch/README.md" "$scratch/before"
said=$(write_figures "$scratch/README.md" "Debian 14" '`./test.sh`' "1 package" 2>&1) && fail "a column that is not there was written"
[[ $said == *'no cell for `./test.sh` under Debian 14'* ]] || fail "a refused write says '$said'"
! write_figures "$scratch/README.md" "Debian 12" '`./run.sh --help`' "1 package" 2>/dev/null || fail "a row that is not there was written"
cmp -s "$scratch/before" "$scratch/README.md" || fail "a refused write changed the file"
[ -z "$(ls "$scratch" | grep -v '^\(apt.log\|README.md\|before\)$')" ] || fail "left behind: $(ls "$scratch")"
echo "read: $figures; written: $row"

[ "$failures" = 0 ] && echo PASS
