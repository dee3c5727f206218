# Sourced by scripts/build-deb.sh (and its test): whether what a package depends on brings a font
# for the captions.
#   caption_fonts_come_with DEPENDS   prints the clause of DEPENDS (a Depends field) that
#                                     installs, in every alternative, a font with a glyph for
#                                     each character of the captions; fails, saying so, when
#                                     no clause does
# The captions (ui/Unit1.cpp, field/field.h) must show on a system with just the package and
# what it depends on. The fonts here that have every glyph are asked of fontconfig; each
# alternative's files are the ones dpkg lists for it, so only installed packages can count.
CAPTIONS="矩形數30-50點數2-5錯誤"

caption_fonts_come_with() {
    local code_points showing clause package all files
    local -a alternatives
    code_points=$(printf '%s' "$CAPTIONS" | iconv -f utf-8 -t WCHAR_T | od -An -v -tx4 | xargs -n1 \
        | sed 's/^0*//' | sort -u | tr '\n' ' ')
    showing=$(fc-list -f '%{file}\n' ":charset=$code_points" 2>/dev/null | sort -u)
    while read -r clause; do
        [ -n "$clause" ] || continue
        all=yes
        IFS='|' read -ra alternatives <<<"$clause"
        for package in "${alternatives[@]}"; do
            package=$(sed 's/(.*)//;s/:.*//;s/[[:space:]]//g' <<<"$package")
            files=$(dpkg -L "$package" 2>/dev/null) || files=
            if [ -z "$showing" ] || ! grep -qxF "$showing" <<<"$files"; then
                all=
                break
            fi
        done
        if [ -n "$all" ]; then
            echo "$clause"
            return 0
        fi
    done < <(tr ',' '\n' <<<"$1" | sed 's/^[[:space:]]*//;s/[[:space:]]*$//')
    echo "no dependency of the package installs, in every alternative, a font with every" \
        "caption glyph ($CAPTIONS): the captions would show as boxes. Depends: $1" >&2
    return 1
}
