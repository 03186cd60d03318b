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
    if [ -n "$warnings" ]; then
        echo "$page: $warnings"
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "$# man pages without warnings"
exit "$status"
