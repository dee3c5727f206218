# shellcheck shell=bash
# Sourced by scripts/check-fresh-debian.sh: what apt says an install takes, and the README's
# table of it, one column a Debian release, one row a command.
#   apt_figures LOG                    "N packages, X MB (Y MB to download)" from what
#                                      apt-get install said in LOG
#   write_figures FILE COLUMN ROW CELL sets the cell of the table in FILE (between its two
#                                      marker lines) at the row whose first cell is ROW and
#                                      the column headed COLUMN
FIGURES_BEGIN='<!-- install figures: written by scripts/check-fresh-debian.sh -->'
FIGURES_END='<!-- end of install figures -->'

# apt says "0 upgraded, 218 newly installed, ...", "Need to get 250 MB of archives." (or
# "Need to get 0 B/250 MB" when some are downloaded already) and "After this operation, 817 MB
# of additional disk space will be used."
apt_figures() {
    awk '
        / newly installed/ { packages = $3 }
        /^Need to get / { sub(/^Need to get /, ""); sub(/ of archives\.$/, ""); sub(/^.*\//, ""); download = $0 }
        /^After this operation, / { sub(/^After this operation, /, ""); sub(/ of additional disk space.*/, ""); disk = $0 }
        END {
            if (packages == "" || disk == "" || download == "") exit 1
            printf "%s packages, %s (%s to download)\n", packages, disk, download
        }' "$1"
}

write_figures() {
    local file=$1 column=$2 row=$3 cell=$4 scratch
    scratch=$(mktemp "$file.XXXXXX") || return 1
    if awk -v begin="$FIGURES_BEGIN" -v end="$FIGURES_END" -v column="$column" -v row="$row" -v cell="$cell" '
        function trim(text) { gsub(/^ +| +$/, "", text); return text }
        $0 == begin { inside = 1; print; next }
        $0 == end { inside = 0 }
        inside && /^\|/ {
            n = split($0, cells, "|")
            if (!at) {
                for (i = 2; i < n; i++) if (trim(cells[i]) == column) at = i
            } else if (trim(cells[2]) == row) {
                cells[at] = " " cell " "
                line = ""
                for (i = 2; i < n; i++) line = line "|" cells[i]
                $0 = line "|"
                written = 1
            }
        }
        { print }
        END { exit written ? 0 : 1 }' "$file" >"$scratch"; then
        cat "$scratch" >"$file"
        rm -f "$scratch"
    else
        rm -f "$scratch"
        echo "$file has no cell for $row under $column between its install-figure markers" >&2
        return 1
    fi
}
