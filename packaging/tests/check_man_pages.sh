#!/bin/sh
# check_man_pages.sh MAN PAGE...: formats each roff page with man's warnings on (man --warnings) and fails
# when it fails or groff has anything to say about a page.
man=$1
shift
status=0
for page in "$@"; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 "$man" --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) || {
        echo "$page: man failed: $warnings"
        status=1
        continue
    }
    # groff with every warning on, where it is installed: it also finds raw characters beyond ASCII.
    if command -v groff >/dev/null 2>&1; then
        warnings="$warnings$(groff -ww -z -man "$page" 2>&1)"
    fi
    # Narrow, as a small terminal shows it: no line of the SYNOPSIS ends inside a cut word or option.
    hyphen=$(printf '\342\200\220')  # U+2010, which groff puts where it cuts a word
    cut=$(LC_ALL=C.UTF-8 MANWIDTH=40 "$man" -E UTF-8 -l "$page" 2>/dev/null | sed -n '/^SYNOPSIS/,/^[A-Z]/p' |
        grep -e '-$' -e "$hyphen\$" | sed 's/^/  /')
    [ -z "$cut" ] || warnings="$warnings
SYNOPSIS lines that end in a hyphen:
$cut"
    if [ -n "$warnings" ]; then
        echo "$page: $warnings"
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "$# man pages without warnings"
exit "$status"
