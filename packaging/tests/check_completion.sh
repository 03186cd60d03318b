#!/usr/bin/env bash
# check_completion.sh QUORVALE_CLI COMPLETION MAN_SOURCE: the bash completion and the man page offer what
# `quorvale-cli --help` lists in its usage: every command, each command's options (plus --help) and the
# fixed values of an option written as [--name a|b]. Fails with a line per difference.
set -uo pipefail
cli=$1
completion=$2
man_source=$3

# Sourced on its own, as a script or a shell without the bash-completion package does: no extglob.
shopt -u extglob
# shellcheck source=/dev/null
source "$completion" || { echo "cannot load $completion"; exit 1; }

failures=0
fail() {
    echo "$*"
    failures=$((failures + 1))
}

# The sorted words that completing the command line WORD... (its last word being completed) offers.
complete_words() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _quorvale_cli
    printf '%s\n' "${COMPREPLY[@]}" | sort -u | tr '\n' ' '
}

sorted() { printf '%s\n' "$@" | sort -u | tr '\n' ' '; }

# The usage block of --help: "  quorvale-cli COMMAND ..." lines, indented lines continuing the one before.
usage=$("$cli" --help | sed -n '/^Usage:/,/^$/p' | sed '1d;/^$/d') || { echo "$cli --help failed"; exit 1; }
declare -A command_usage=()
commands=()
current=
while IFS= read -r line; do
    if [[ $line =~ ^\ \ quorvale-cli\ ([a-z][a-z-]*) ]]; then
        current=${BASH_REMATCH[1]}
        commands+=("$current")
        command_usage[$current]=$line
    elif [[ $line =~ ^\ \ quorvale-cli\  ]]; then
        current=  # the --help | --version line
    elif [[ -n $current ]]; then
        command_usage[$current]+=" $line"
    fi
done <<<"$usage"
[ ${#commands[@]} -gt 0 ] || { echo "no commands found in the usage of $cli --help"; exit 1; }

expected=$(sorted "${commands[@]}" --help --version)
actual=$(complete_words quorvale-cli "")
[[ $actual == "$expected" ]] || fail "commands: the completion offers '$actual', --help lists '$expected'"

for command in "${commands[@]}"; do
    grep -q "^\*$command\*\$" "$man_source" || fail "$command: no entry in the COMMANDS of $man_source"
    options=()
    text=${command_usage[$command]}
    while [[ $text =~ \[(--[a-z-]+)([^]]*)\](.*) ]]; do
        option=${BASH_REMATCH[1]}
        value=${BASH_REMATCH[2]# }
        text=${BASH_REMATCH[3]}
        options+=("$option")
        grep -q "^\*$option\*" "$man_source" || fail "$option: no entry in the OPTIONS of $man_source"
        if [[ $value == *"|"* ]]; then
            read -r -a values <<<"${value//|/ }"
            expected=$(sorted "${values[@]}")
            actual=$(complete_words quorvale-cli "$command" "$option" "")
            [[ $actual == "$expected" ]] ||
                fail "$command $option: the completion offers '$actual', --help lists '$expected'"
        fi
    done
    expected=$(sorted "${options[@]}" --help)
    actual=$(complete_words quorvale-cli "$command" "--")
    [[ $actual == "$expected" ]] || fail "$command: the completion offers '$actual', --help lists '$expected'"
done

# The man pages say of QUORVALE_CODEPAGE what --help says: its paragraph on the code page, word for word.
words() { sed -e 's/\\\(.\)/\1/g' -e 's/\*//g' | tr -s ' \t\n' '   ' | sed 's/^ *//'; }
help_codepage=$("$cli" --help | sed -n '/^Texts are read into/,/^$/p' | words)
[[ -n $help_codepage ]] || fail "--help has no paragraph on the code page"
for page in "$man_source" "${4:-}"; do
    [[ -n $page ]] || continue
    man_codepage=$(sed -n '/^\*QUORVALE_CODEPAGE\*/,/^$/p' "$page" | sed 1d | words)
    [[ $man_codepage == "$help_codepage"* ]] ||
        fail "$page: QUORVALE_CODEPAGE says '$man_codepage', --help '$help_codepage'"
done

# --ref and --cmp offer the .lng files of the directory given before them.
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
touch "$dir/german.lng" "$dir/french.lng" "$dir/notes.txt"
mkdir "$dir/sub.lng"
actual=$(complete_words quorvale-cli compare "$dir" --cmp "")
[[ $actual == "french.lng german.lng " ]] || fail "compare DIR --cmp: the completion offers '$actual'"
actual=$(complete_words quorvale-cli compare --ref = english.lng "$dir" --cmp g)
[[ $actual == "german.lng " ]] || fail "compare --ref=X DIR --cmp g: the completion offers '$actual'"

# A directory and file names with blanks, however the directory is quoted on the command line.
spaced="$dir/dir with space"
mkdir "$spaced"
touch "$spaced/my lang.lng" "$spaced/german.lng"
for typed in "\"$spaced\"" "'$spaced'" "${spaced// /\\ }"; do
    actual=$(complete_words quorvale-cli lint "$typed" --lang "")
    [[ $actual == "german.lng my lang.lng " ]] || fail "lint $typed --lang: the completion offers '$actual'"
done
actual=$(complete_words quorvale-cli lint "\"$spaced\"" --lang "my\\ ")
[[ $actual == "my lang.lng " ]] || fail "lint DIR --lang my\\ : the completion offers '$actual'"
actual=$(complete_words quorvale-cli lint --checks "+placeholder,-bl")
[[ $actual == "+placeholder,-blank " ]] || fail "lint --checks +placeholder,-bl: the completion offers '$actual'"

# import [DIR] FILE: the exchange files and the directories, with extglob off and on.
exchange="$dir/exchange"
mkdir -p "$exchange/sub"
touch "$exchange/de.po" "$exchange/fr.xlf" "$exchange/it.xliff" "$exchange/notes.txt" "$exchange/de.lng"
for extglob in -u -s; do
    shopt "$extglob" extglob
    actual=$(cd "$exchange" && complete_words quorvale-cli import "")
    [[ $actual == "de.po fr.xlf it.xliff sub " ]] || fail "import (shopt $extglob extglob): the completion offers '$actual'"
    actual=$(cd "$exchange" && complete_words quorvale-cli import . f)
    [[ $actual == "fr.xlf " ]] || fail "import . f (shopt $extglob extglob): the completion offers '$actual'"
done
shopt -u extglob

[ "$failures" -eq 0 ] && echo "completion and man page follow --help: ${commands[*]}"
[ "$failures" -eq 0 ]
