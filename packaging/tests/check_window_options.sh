#!/bin/sh
# check_window_options.sh QUORVALE MAN_SOURCE: `quorvale --help` and `quorvale --version` print and end with
# status 0 without a display (no DISPLAY, WAYLAND_DISPLAY or Qt platform set), and the man page names every
# option that --help lists.
program=$1
man_source=$2
status=0
fail() {
    echo "$*"
    status=1
}
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" "$@"
}

version=$(run --version 2>&1) || fail "--version: exit status $?: $version"
case $version in
    "quorvale "[0-9]*.[0-9]*.[0-9]*) ;;
    *) fail "--version prints '$version', not 'quorvale VERSION'" ;;
esac
for option in --help -h; do
    help=$(run "$option" 2>&1) || fail "$option: exit status $?: $help"
    case $help in
        "Usage: quorvale "*) ;;
        *) fail "$option prints no usage: $help" ;;
    esac
done

# Every option in the help's list ("  -h, --help  ...") has an entry in the man page's OPTIONS.
options=$(printf '%s\n' "$help" | sed -n 's/^  \(-[-a-z]*\)\(, \(--[a-z-]*\)\)\{0,1\}  .*/\1 \3/p')
[ -n "$options" ] || fail "no options found in the help"
for option in $options; do
    escaped=$(printf '%s' "$option" | sed 's/-/\\-/g')
    grep -q "\*$option\*" "$man_source" || grep -q "\*$escaped\*" "$man_source" ||
        fail "$option: not named in $man_source"
done
[ "$status" -eq 0 ] && echo "quorvale --help and --version print without a display; the man page names them"
exit "$status"
