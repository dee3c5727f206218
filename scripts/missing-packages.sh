#!/usr/bin/env bash
# Says, in one line, what a preset of CMakePresets.json needs that is missing; nothing when all
# of it is there. Configuring a preset runs it first and stops with that line.
#   scripts/missing-packages.sh PRESET [tests]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh
preset=$1
mapfile -t wanted < <(preset_packages "$@")
mapfile -t missing < <(missing_packages "${wanted[@]}" | sort -u)
[ "${#missing[@]}" -eq 0 ] && exit 0
case $preset in
    default) by_script="./run.sh" ;;
    windows | web) by_script="./test.sh $preset" ;;
    *) by_script="./test.sh linux" ;;
esac
if installs_with_apt; then
    echo "The $preset build needs packages that are missing: apt-get install ${missing[*]} (as root), or run $by_script, which installs them."
else
    entries=()
    for package in "${missing[@]}"; do
        entry=${BY_HAND[$package]:-"what the Debian package $package holds|"}
        entries+=("${entry%%|*}")
    done
    list=$(printf '%s\n' "${entries[@]}" | sort -u | paste -sd ';' | sed 's/;/; /g')
    echo "The $preset build needs what is missing here: $list."
fi
