#!/usr/bin/env bash
# tools/record-behaviour.sh BUILD_DIR OUT_DIR: records what BUILD_DIR/src/cli/quorvale-cli prints and returns
# for a broad set of commands and inputs (examples/, faulty files, a generated set, git repositories, import
# into copies), so that two builds can be compared with `diff -r OUT_DIR_1 OUT_DIR_2`. Each case writes
# OUT_DIR/NNN-name.{cmd,out,err,rc}. Commands run with relative paths in a scratch directory and a fixed
# environment; the scratch and build paths and a PO header's date are replaced by tokens. Files that a
# command writes are recorded as cases of their own. Needs git, iconv and python3; no network, no display.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: tools/record-behaviour.sh BUILD_DIR OUT_DIR" >&2
    exit 2
fi
project=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "$1" 2>/dev/null && pwd) || {
    echo "record-behaviour: no such build directory: $1" >&2
    exit 2
}
program=$build/src/cli/quorvale-cli
if [ ! -x "$program" ]; then
    echo "record-behaviour: $program is missing (build the quorvale-cli target first)" >&2
    exit 2
fi
mkdir -p "$2"
out=$(cd "$2" && pwd)
if [ -n "$(ls -A "$out")" ]; then
    echo "record-behaviour: $out is not empty; give a new or empty directory" >&2
    exit 2
fi
for tool in git iconv python3 od sed timeout; do
    command -v "$tool" >/dev/null || {
        echo "record-behaviour: $tool is needed" >&2
        exit 2
    }
done

umask 022
root=$(mktemp -d /tmp/quorvale-record.XXXXXXXX)
trap 'rm -rf "$root"' EXIT
scratch=$root/s
home=$root/home
mkdir -p "$scratch" "$home" "$root/bin"
# A copy, so that a build that relinks the program meanwhile changes no case of this run.
cp "$program" "$root/bin/quorvale-cli"
# check and lint read git history by themselves inside a work tree: the scratch directory must lie in none.
if git -C "$scratch" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "record-behaviour: $scratch lies inside a git work tree" >&2
    exit 2
fi

# The environment of the git commands that make the repositories: no system or user configuration, a
# fixed identity, a branch named main.
while IFS= read -r variable; do
    unset "$variable"
done < <(compgen -e | grep '^GIT_' || true)
export HOME=$home LC_ALL=C.UTF-8 TZ=UTC
export GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null
export GIT_CONFIG_COUNT=2 GIT_CONFIG_KEY_0=init.defaultBranch GIT_CONFIG_VALUE_0=main
export GIT_CONFIG_KEY_1=commit.gpgSign GIT_CONFIG_VALUE_1=false
export GIT_AUTHOR_NAME="Rec Order" GIT_AUTHOR_EMAIL=rec@example.org
export GIT_COMMITTER_NAME="Rec Order" GIT_COMMITTER_EMAIL=rec@example.org

# The environment of every recorded command.
base_env=(PATH="$root/bin:/usr/bin:/bin" HOME="$home" LC_ALL=C.UTF-8 TZ=UTC)

# sed patterns that replace the varying paths by tokens (longest first).
sed_escape() { printf '%s' "$1" | sed 's/[][\.*^$|/+?(){}]/\\&/g'; }
normalizers=(-e "s|$(sed_escape "$scratch")|@SCRATCH@|g" -e "s|$(sed_escape "$root")|@ROOT@|g")
real_root=$(realpath "$root")
if [ "$real_root" != "$root" ]; then
    normalizers+=(-e "s|$(sed_escape "$real_root/s")|@SCRATCH@|g" -e "s|$(sed_escape "$real_root")|@ROOT@|g")
fi
normalizers+=(-e "s|$(sed_escape "$build")|@BUILD@|g" -e "s|$(sed_escape "$project")|@PROJECT@|g")
# A PO header carries the time of the export.
normalizers+=(-E -e 's/(PO-Revision-Date: )[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}\+0000/\1@DATE@/')

number=0
cwd=.        # the working directory of the next cases, relative to the scratch directory
case_env=()  # variables added to the environment of the next cases

# record NAME cli|tool ARG...: runs quorvale-cli (cli) or a tool with ARG... and writes the case's files.
record() {
    local name=$1 kind=$2 base rc=0
    shift 2
    number=$((number + 1))
    base=$(printf '%s/%03d-%s' "$out" "$number" "$name")
    {
        printf 'cd %q &&' "$cwd"
        if [ "$kind" = cli ]; then
            [ ${#case_env[@]} -eq 0 ] || printf ' %q' "${case_env[@]}"
            printf ' quorvale-cli'
        fi
        printf ' %q' "$@"
        printf '\n'
    } >"$base.cmd"
    if [ "$kind" = cli ]; then
        (cd "$scratch/$cwd" && timeout 300 env -i "${base_env[@]}" "${case_env[@]}" quorvale-cli "$@") \
            >"$base.out" 2>"$base.err" </dev/null || rc=$?
    else
        (cd "$scratch/$cwd" && "$@") >"$base.out" 2>"$base.err" </dev/null || rc=$?
    fi
    printf '%s\n' "$rc" >"$base.rc"
    sed -i "${normalizers[@]}" "$base.out" "$base.err"
}

cli() {
    local name=$1
    shift
    record "$name" cli "$@"
}

# The bytes of a file that a command wrote (or the note that it is absent), as a hex dump.
hexdump_file() { record "$1" tool od -An -tx1 -v "$2"; }
# The text of a file that a command wrote.
show_file() { record "$1" tool cat "$2"; }

# lng FILE LINE...: a UTF-16LE file with its byte-order mark, the lines joined by CR LF and no line end
# after the last. LNG_EOL changes the line end; LNG_MARK=no leaves out the mark.
lng() {
    local file=$1 text="" line first=1
    shift
    for line in "$@"; do
        if [ "$first" -eq 1 ]; then
            first=0
        else
            text+=${LNG_EOL-$'\r\n'}
        fi
        text+=$line
    done
    {
        if [ "${LNG_MARK:-yes}" = yes ]; then
            printf '\xff\xfe'
        fi
        printf '%s' "$text" | iconv -f UTF-8 -t UTF-16LE
    } >"$file"
}

# lang FILE NAME ID ENTRY...: the four header lines of a language, then ENTRY...
lang() {
    local file=$1 name=$2 id=$3
    shift 3
    lng "$file" "Localization[V1.0]" "0000-0000-0000-0:$name" "0000-0000-0001-1:$id" "0000-0000-0002-1:1" "$@"
}

# A .lng file as UTF-8 text, edited by a sed script and written back with its mark and CR LF line ends.
edit_lng() {
    local file=$1 script=$2 text
    text=$(iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\n' | tr '\r' '\n' | sed "$script")
    local lines=()
    mapfile -t lines <<<"$text"
    lng "$file" "${lines[@]}"
}

# A PO file with each empty msgstr filled with "DE " and its msgid (the header's left as it is).
fill_po() {
    sed -e '/^msgid "/h' \
        -e '/^msgstr ""$/{x;/^msgid ""$/{x;b;};s/^msgid "\(.*\)"$/msgstr "DE \1"/;}' "$1" >"$2"
}

# An XLIFF file with each new, empty target filled with one fixed translation.
fill_xliff() {
    sed -e 's|<target state="new" */>|<target state="translated">Übersetzt \&amp; fertig</target>|' \
        -e 's|<target state="new">[^<]*</target>|<target state="translated">Übersetzt \&amp; fertig</target>|' \
        "$1" >"$2"
}

cd "$scratch"
mkdir -p xchg
start=$(date +%s)

# ---------------------------------------------------------------------------------------------------------
# Help, version and bad usage

cli help --help
cli help-short -h
cli version --version
for command in list compare check lint export import; do
    cli "$command-help" "$command" --help
done
cli help-after-option compare examples --format json --help
cli usage-none
cli usage-unknown-command frobnicate
cli usage-unknown-option --frobnicate
cli usage-option-of-other-command list --ref 0x0409
cli usage-compare-format compare --format sarif
cli usage-compare-format-xliff compare --format xliff
cli usage-check-format check --format github
cli usage-lint-format lint --format xml
cli usage-export-format export --format json
cli usage-only compare --only outdated
cli usage-needs-value compare --cmp
cli usage-twice compare --cmp 1031 --cmp 1033
cli usage-ref-range compare --ref 0x10000
cli usage-ref-decimal-range compare --ref 65536
cli usage-two-dirs compare examples faulty
cli usage-checks lint --checks placeholder,nonsense
cli usage-checks-empty lint --checks ""
cli usage-fail-on lint --fail-on sometimes
cli usage-items export --items missing,everything
cli usage-items-empty export --items ""
cli usage-since-empty compare --since ""
cli usage-output-empty export -o ""
cli usage-ignore-empty lint --ignore ""
cli usage-write-ignore-empty lint --write-ignore ""
cli usage-flag-value export --integers=yes
cli usage-flag-twice import x.po --dry-run --dry-run
cli usage-import-no-file import
cli usage-import-three import a b c
cli usage-equals-value compare --cmp=
cli usage-lone-dash compare -

# ---------------------------------------------------------------------------------------------------------
# 1. The examples

cp -r "$project/examples" examples
rm -f examples/*.py
cli ex-no-such-dir list no-such-dir
cp examples/english.lng a-file.lng
cli ex-dir-is-file compare a-file.lng
rm a-file.lng
cli ex-list list examples
cli ex-list-slash list examples/
cli ex-list-dotted list ./examples/../examples
cwd=examples
cli ex-list-cwd list
cli ex-compare-cwd compare --cmp german.lng
cli ex-check-cwd check
cli ex-lint-cwd lint
cwd=.
cli ex-compare-default compare examples
cli ex-compare-hex compare examples --ref 0x0409 --cmp 0x0407
cli ex-compare-decimal compare examples --cmp 1031
cli ex-compare-name compare examples --cmp german.lng
cli ex-compare-equals compare examples --cmp=german.lng --ref=english.lng
cli ex-compare-json compare examples --cmp german.lng --format json
cli ex-compare-text compare examples --cmp german.lng --format text
cli ex-compare-only-missing compare examples --cmp german.lng --only missing
cli ex-compare-only-unnecessary compare examples --cmp german.lng --only unnecessary
cli ex-compare-only-missing-json compare examples --cmp german.lng --only missing --format json
cli ex-compare-since-none compare examples --cmp german.lng --since none
cli ex-compare-since-history compare examples --cmp german.lng --since history
cli ex-compare-since-self compare examples --cmp german.lng --since examples
cli ex-compare-since-norev compare examples --cmp german.lng --since v9.9
cli ex-compare-uk-ref compare examples --ref 0x0809 --cmp german.lng
cli ex-compare-same compare examples --ref english.lng --cmp english.lng
cli ex-compare-fallback compare examples --cmp 0x0807
cli ex-compare-fallback-none compare examples --cmp 0x0419
cli ex-compare-ref-missing compare examples --ref no-such.lng
cli ex-compare-own compare examples --cmp 0
for file in english-uk french italian italian-2019 spanish; do
    cli "ex-compare-$file" compare examples --cmp "$file.lng"
    cli "ex-compare-$file-json" compare examples --cmp "$file.lng" --format json
done
case_env=(LC_ALL=de_DE.UTF-8)
cli ex-compare-own-german compare examples --cmp 0
cli ex-check-own-german check examples
case_env=(LC_ALL=C)
cli ex-compare-locale-c compare examples --cmp 0x0407
cli ex-lint-locale-c lint examples --lang french.lng
case_env=(QUORVALE_CODEPAGE=1252)
cli ex-compare-cp1252 compare examples --cmp 0x0407 --format json
case_env=(QUORVALE_CODEPAGE=1251)
cli ex-compare-cp1251 compare examples --cmp 0x0407
case_env=(QUORVALE_CODEPAGE=12345)
cli ex-compare-cp-bad compare examples --cmp 0x0407
case_env=(LC_ALL=fr_FR.ISO-8859-1)
cli ex-list-latin1 list examples
case_env=()
cli ex-check check examples
cli ex-check-json check examples --format json
cli ex-check-ref-german check examples --ref 0x0407
cli ex-check-since-none check examples --since none
cli ex-lint lint examples
cli ex-lint-json lint examples --format json
cli ex-lint-sarif lint examples --format sarif
cli ex-lint-github lint examples --format github
cli ex-lint-text lint examples --format text
cli ex-lint-italian lint examples --lang italian.lng
cli ex-lint-two-langs lint examples --lang italian.lng --lang 0x0407
cli ex-lint-ref-uk lint examples --ref 0x0809
cli ex-lint-fail-warning lint examples --fail-on warning
cli ex-lint-fail-info lint examples --fail-on info --checks +untranslated
cli ex-lint-fail-never lint examples --fail-on never
cli ex-lint-fail-error lint examples --fail-on error --lang spanish.lng
cli ex-lint-untranslated lint examples --checks +untranslated,-ending
cli ex-lint-untranslated-json lint examples --checks +untranslated --format json
cli ex-lint-bare-checks lint examples --checks placeholder,accelerator
cli ex-lint-outdated-only lint examples --checks outdated
cli ex-lint-since-self lint examples --since examples --format json
cli ex-lint-no-lang lint examples --lang 0x0419
cli ex-export export examples --cmp german.lng
cli ex-export-xliff export examples --cmp german.lng --format xliff
cli ex-export-po export examples --cmp german.lng --format po
cli ex-export-po-integers export examples --cmp german.lng --format po --integers
cli ex-export-xliff-integers export examples --cmp french.lng --integers
cli ex-export-items-all export examples --cmp italian.lng --items missing,outdated,suspicious --format po
cli ex-export-items-suspicious export examples --cmp italian.lng --items suspicious
cli ex-export-items-outdated export examples --cmp german.lng --items outdated --since none
cli ex-export-spanish export examples --cmp 0x0C0A --format po
cli ex-export-uk export examples --ref 0x0809 --cmp english.lng --format po
cli ex-export-o-po export examples --cmp german.lng -o xchg/ex-german.po
show_file ex-export-o-po-file xchg/ex-german.po
cli ex-export-o-xlf export examples --cmp german.lng -o xchg/ex-german.xlf
show_file ex-export-o-xlf-file xchg/ex-german.xlf
cli ex-export-o-xliff-as-po export examples --cmp german.lng -o xchg/ex-german.xliff --format po
show_file ex-export-o-xliff-as-po-file xchg/ex-german.xliff
cli ex-export-o-unknown-ext export examples --cmp german.lng -o xchg/ex-german.txt
show_file ex-export-o-unknown-ext-file xchg/ex-german.txt
cli ex-export-o-lng export examples --cmp german.lng -o xchg/ex-german.lng
cli ex-export-o-over-lng export examples --cmp german.lng -o examples/french.lng
cli ex-export-o-lng-po export examples --cmp german.lng -o xchg/ex-german.lng --format po
cli ex-export-o-over-lng-xliff export examples --cmp german.lng -o examples/french.lng --format xliff
cli ex-export-o-no-dir export examples --cmp german.lng -o no-such-dir/x.po
cli ex-write-ignore lint examples --write-ignore xchg/ex.ignore
show_file ex-write-ignore-file xchg/ex.ignore
cli ex-ignore lint examples --ignore xchg/ex.ignore
cli ex-ignore-json lint examples --ignore xchg/ex.ignore --format json --fail-on info
cli ex-write-ignore-lng lint examples --write-ignore xchg/ex.lng
cli ex-write-ignore-over-lng lint examples --write-ignore examples/german.lng
cli ex-ignore-missing lint examples --ignore xchg/no-such.ignore
printf '%s\n' "# known findings" "missing 0x0410 0003-0000-0002" "accelerator italian.lng 0001-*" \
    "* * 0002-0000-000*" "placeholder * 9999-9999-9999" "ending 0x0C0A *" >xchg/hand.ignore
cli ex-ignore-hand lint examples --ignore xchg/hand.ignore
cli ex-ignore-hand-sarif lint examples --ignore xchg/hand.ignore --format sarif
printf '%s\n' "# bad" "missing" >xchg/bad.ignore
cli ex-ignore-bad lint examples --ignore xchg/bad.ignore
hexdump_file ex-german-untouched examples/german.lng

# ---------------------------------------------------------------------------------------------------------
# 2. Faulty files

mkdir faulty
lang faulty/english.lng "English (United States)" 0x0409 \
    "; menu" \
    "0001-0000-0000-0:&File" \
    "0001-0000-0001-0:&Open..." \
    "0001-0000-0002-0:%d files copied" \
    "0001-0000-0003-1:5" \
    "0001-0000-0004-0:Save \"%s\"?" \
    "0001-0000-0005-0:Name:" \
    "0001-0000-0006-0: Indented" \
    "0001-0000-0007-0:Progress" \
    "" \
    "0002-0000-0000-0:Help" \
    "0002-0000-0001-0:A && B" \
    "0002-0000-0002-0:%1\$s of %2\$d" \
    "0002-0000-0003-0:Width" \
    "0002-0000-0004-0:Only in English" \
    "0002-0000-0005-0:%-*.*ld items" \
    "0002-0000-0006-0:&Tools & more" \
    "0002-0000-0007-0:Wait…" \
    "0003-0000-0000-0:Bell"$'\a'"here" \
    "0003-0000-0001-0:Trailing   "
lang faulty/dutch.lng Nederlands 0x0413 \
    "0001-0000-0000-0:Bestand" \
    "0001-0000-0001-0:&Openen" \
    "0001-0000-0002-0:%s bestanden gekopieerd" \
    "0001-0000-0003-0:vijf" \
    "0001-0000-0004-0:\"%s\" opslaan" \
    "0001-0000-0005-0:Naam" \
    "0001-0000-0006-0:Ingesprongen" \
    "0001-0000-0007-0:Voortgang 100% sicher" \
    "0002-0000-0000-0:" \
    "0002-0000-0001-0:A && B" \
    "0002-0000-0002-0:%2\$d van %1\$s" \
    "0002-0000-0003-1:80" \
    "0002-0000-0005-0:%*d items" \
    "0002-0000-0006-0:&Extra && &meer" \
    "0002-0000-0007-0:Wacht" \
    "0002-0000-0009-0:Extra regel" \
    "0003-0000-0001-0:Achteraan"
# Line 6 breaks the order of the submodules.
lang faulty/german.lng Deutsch 0x0407 \
    "0001-0002-0000-0:&Datei" \
    "0001-0001-0000-0:&Öffnen"
# Lines that end in a CR alone; a file whose lines end in an LF alone is one line, and no header.
LNG_EOL=$'\r' lang faulty/french.lng Français 0x040C \
    "0001-0000-0000-0:&Fichier" \
    "0001-0000-0001-0:&Ouvrir..." \
    "0002-0000-0000-0:Aide"
LNG_EOL=$'\n' lang faulty/lf-only.lng Suomi 0x040B "0001-0000-0000-0:&Tiedosto"
lang faulty/french-old.lng "Français (ancien)" 0x040C \
    "0001-0000-0000-0:&Fichier"
LNG_MARK=no lang faulty/nobom.lng Italiano 0x0410 "0001-0000-0000-0:&File"
: >faulty/empty.lng
lng faulty/badheader.lng "Localization[V2.0]" "0000-0000-0000-0:Русский" "0000-0000-0001-1:0x0419" \
    "0000-0000-0002-1:1" "0001-0000-0000-0:&Файл"
printf 'Localization[V1.0]\r\n0000-0000-0000-0:Magyar\r\n0000-0000-0001-1:0x040E\r\n' >faulty/ansi.lng
lang faulty/swedish.lng Svenska 0x041D
lang faulty/spanish.lng Español 0x0C0A "0001-0000-0000-0:&Archivo" "0001-0000-0003-1:cinco"
lang faulty/polish.lng Polski 0x0415 "0001-0000-0000-2:&Plik"
lang faulty/portuguese.lng Português 0x0816 "abcd-0000-0000-0:&Ficheiro"
lang faulty/czech.lng "Češ"$'\r'"tina" 0x0405 "0001-0000-0000-0:&Soubor"
lang faulty/japanese.lng 日本語 0x0411 "0001-0000-0000-0:ファイル(&F)" "0001-0000-0001-0:開く(&O)..." \
    "0001-0000-0002-0:%d 個のファイル" "0001-0000-0003-1:5"
printf 'not a localization file\n' >faulty/notes.txt
mkdir faulty/sub.lng

cli fa-list list faulty
cli fa-check check faulty
cli fa-check-json check faulty --format json
cli fa-check-ref-broken check faulty --ref german.lng
for target in dutch.lng german.lng french.lng french-old.lng 0x040C swedish.lng spanish.lng polish.lng \
    portuguese.lng japanese.lng nobom.lng empty.lng badheader.lng ansi.lng czech.lng 0x0405 lf-only.lng \
    sub.lng; do
    cli "fa-compare-${target%.lng}" compare faulty --cmp "$target"
done
cli fa-compare-dutch-json compare faulty --cmp dutch.lng --format json
cli fa-compare-dutch-only-missing compare faulty --cmp dutch.lng --only missing
cli fa-compare-dutch-only-unnecessary compare faulty --cmp dutch.lng --only unnecessary --format json
cli fa-compare-german-json compare faulty --cmp german.lng --format json
cli fa-compare-swedish-json compare faulty --cmp swedish.lng --format json
cli fa-compare-ref-broken compare faulty --ref german.lng --cmp dutch.lng
cli fa-compare-reversed compare faulty --ref dutch.lng --cmp english.lng
cli fa-lint lint faulty
cli fa-lint-json lint faulty --format json
cli fa-lint-sarif lint faulty --format sarif
cli fa-lint-github lint faulty --format github
cli fa-lint-all-checks lint faulty --checks +untranslated --fail-on info
cli fa-lint-dutch lint faulty --lang dutch.lng --checks +untranslated
cli fa-lint-dutch-json lint faulty --lang dutch.lng --checks +untranslated --format json
cli fa-lint-broken-lang lint faulty --lang german.lng --lang 0x0C0A
cli fa-lint-broken-ref lint faulty --ref german.lng
cli fa-lint-placeholder lint faulty --checks placeholder
cli fa-lint-minus lint faulty --checks -missing,-unnecessary,-format
for check in accelerator blank whitespace ending type untranslated duplicate-language missing unnecessary format; do
    cli "fa-lint-only-$check" lint faulty --checks "$check" --format github
done
cli fa-lint-fail-warning lint faulty --fail-on warning --format json
cli fa-lint-fail-never lint faulty --fail-on never --format sarif
cli fa-write-ignore lint faulty --write-ignore xchg/fa.ignore --checks +untranslated
show_file fa-write-ignore-file xchg/fa.ignore
cli fa-ignore lint faulty --ignore xchg/fa.ignore --checks +untranslated
cli fa-ignore-unused lint faulty --ignore xchg/fa.ignore --lang dutch.lng --fail-on info
cli fa-ignore-unused-json lint faulty --ignore xchg/fa.ignore --lang dutch.lng --format json
cli fa-ignore-ex lint faulty --ignore xchg/ex.ignore
cli fa-export-dutch export faulty --cmp dutch.lng
cli fa-export-dutch-po export faulty --cmp dutch.lng --format po --integers
cli fa-export-dutch-suspicious export faulty --cmp dutch.lng --items suspicious --format po
cli fa-export-dutch-suspicious-xliff export faulty --cmp dutch.lng --items missing,suspicious --integers
cli fa-export-broken export faulty --cmp german.lng
cli fa-export-broken-ref export faulty --ref german.lng --cmp dutch.lng
cli fa-export-swedish export faulty --cmp swedish.lng --format po
cli fa-export-japanese export faulty --cmp japanese.lng
cli fa-export-japanese-po export faulty --cmp japanese.lng --format po
cli fa-export-nobom export faulty --cmp nobom.lng

# ---------------------------------------------------------------------------------------------------------
# 3. A generated set of 2,000 entries, and the benchmark's history repository at a small size

mkdir bench
english=()
german=()
for ((k = 0; k < 2000; k++)); do
    printf -v key '%04d-%04d-%04d' $((1 + k / 1000)) $((k / 10 % 100)) $((k % 10))
    case $((k % 5)) in
        0) english+=("$key-0:&Entry $k...") ;;
        1) english+=("$key-0:%d of %s in entry $k") ;;
        2) english+=("$key-1:$k") ;;
        3) english+=("$key-0:Entry $k:") ;;
        *) english+=("$key-0:Text $k") ;;
    esac
    if ((k % 7 == 0)); then
        continue
    elif ((k % 11 == 0)); then
        german+=("$key-0:Eintrag $k %s") # a wrong placeholder or one too many
    elif ((k % 5 == 2)); then
        german+=("$key-1:$((k * 2))")
    elif ((k % 5 == 1)); then
        german+=("$key-0:%d von %s in Eintrag $k")
    else
        german+=("$key-0:Eintrag $k")
    fi
    if ((k % 97 == 0)); then
        german+=("$key-0:Überzählig $k") # the same key twice is no order: left for the loader to name
    fi
done
lang bench/english.lng "English (United States)" 0x0409 "${english[@]}"
german_ok=()
for line in "${german[@]}"; do
    [[ $line == *Überzählig* ]] || german_ok+=("$line")
done
german_ok+=("0003-0000-0000-0:Überzählig eins" "0003-0000-0001-0:Überzählig zwei" "0003-0001-0000-1:3")
lang bench/german.lng Deutsch 0x0407 "${german_ok[@]}"
mkdir bench-dup
cp bench/english.lng bench-dup/english.lng
lang bench-dup/german.lng Deutsch 0x0407 "${german[@]}"
cli be-list list bench
cli be-compare compare bench --cmp 0x0407
cli be-compare-json compare bench --cmp 0x0407 --format json
cli be-compare-only-unnecessary compare bench --cmp 0x0407 --only unnecessary
cli be-check check bench --format json
cli be-lint lint bench
cli be-lint-json lint bench --format json --checks +untranslated
cli be-lint-sarif lint bench --format sarif
cli be-export-po export bench --cmp german.lng --format po --integers --items missing,suspicious
cli be-export-xliff export bench --cmp german.lng
cli be-compare-duplicate-key compare bench-dup --cmp german.lng
cli be-lint-duplicate-key lint bench-dup --format json
hexdump_file be-german bench/german.lng

mkdir hist
(cd hist && python3 "$project/bench/history_repo.py" . --commits 40 --entries 300 >/dev/null 2>&1) || {
    echo "record-behaviour: bench/history_repo.py failed" >&2
    exit 1
}
record hi-log tool git -C hist/repo log --first-parent --format='%H %ct %s'
cli hi-compare compare hist/repo/lang --cmp german.lng --since history
cli hi-compare-json compare hist/repo/lang --cmp german.lng --since history --format json
cli hi-check check hist/repo/lang
cli hi-check-json check hist/repo/lang --format json
cli hi-lint-outdated lint hist/repo/lang --checks outdated
cli hi-lint-outdated-json lint hist/repo/lang --checks outdated --format json
cli hi-lint-sarif lint hist/repo/lang --format sarif --fail-on never
cli hi-export-outdated export hist/repo/lang --cmp german.lng --items outdated --format po
cli hi-compare-side compare hist/repo/lang --cmp german.lng --since side
cli hi-compare-rev compare hist/repo/lang --cmp german.lng --since HEAD~20
cwd=hist/repo/lang
cli hi-lint-cwd lint --checks outdated --format github
cwd=.

# ---------------------------------------------------------------------------------------------------------
# 4. A git repository of its own, an older copy and an uncommitted edit

mkdir repo
git -C repo init -q
commit() {
    GIT_AUTHOR_DATE="$1" GIT_COMMITTER_DATE="$1" git -C repo commit -q -m "$2"
}
mkdir repo/lang
lang repo/lang/english.lng "English (United States)" 0x0409 \
    "0001-0000-0000-0:&File" \
    "0001-0000-0001-0:Open file" \
    "0001-0000-0002-0:Save" \
    "0001-0000-0003-0:Close" \
    "0001-0000-0004-0:Quit" \
    "0002-0000-0000-0:Help"
lang repo/lang/german.lng Deutsch 0x0407 \
    "0001-0000-0000-0:&Datei" \
    "0001-0000-0001-0:Datei öffnen" \
    "0001-0000-0002-0:Speichern" \
    "0001-0000-0003-0:Schließen" \
    "0001-0000-0004-0:Beenden" \
    "0002-0000-0000-0:Hilfe"
git -C repo add lang
commit "2025-03-02T10:00:00Z" "English and German"
git -C repo tag v1.0
mkdir older
cp repo/lang/*.lng older/
edit_lng repo/lang/english.lng 's/:Open file$/:Open a file or folder…/; s/:Save$/:Save all/; s/:Close$/:Close window/'
git -C repo add lang
commit "2025-04-11T09:30:00Z" "Reword the File menu"
edit_lng repo/lang/german.lng 's/:Speichern$/:Alle speichern/'
lang repo/lang/french.lng Français 0x040C \
    "0001-0000-0000-0:&Fichier" \
    "0001-0000-0001-0:Ouvrir un fichier ou un dossier…" \
    "0001-0000-0004-0:Quitter"
git -C repo add lang
commit "2025-05-20T14:15:00Z" "Translate Save; add French"
edit_lng repo/lang/english.lng 's/:Quit$/:Exit/'
# A change and its revert: not outdated.
edit_lng repo/lang/english.lng 's/:Help$/:Help!/'
git -C repo add lang
commit "2025-06-01T08:00:00Z" "Help!"
edit_lng repo/lang/english.lng 's/:Help!$/:Help/'
git -C repo add lang
commit "2025-06-02T08:00:00Z" "Help again"
edit_lng repo/lang/english.lng 's/:Exit$/:Quit/'
record repo-log tool git -C repo log --format='%H %ad %s' --date=iso-strict
record repo-status tool git -C repo status --short
cli re-compare-history compare repo/lang --cmp german.lng --since history
cli re-compare-history-json compare repo/lang --cmp german.lng --since history --format json
cli re-compare-history-french compare repo/lang --cmp french.lng --since history
cli re-compare-history-french-json compare repo/lang --cmp 0x040C --since history --format json
cli re-compare-none compare repo/lang --cmp german.lng --since none
cli re-compare-default compare repo/lang --cmp german.lng
cli re-compare-older compare repo/lang --cmp german.lng --since older
cli re-compare-older-json compare repo/lang --cmp german.lng --since older --format json
cli re-compare-older-french compare repo/lang --cmp french.lng --since older
cli re-compare-tag compare repo/lang --cmp german.lng --since v1.0
cli re-compare-tag-json compare repo/lang --cmp german.lng --since v1.0 --format json
cli re-compare-head compare repo/lang --cmp german.lng --since HEAD
cli re-compare-norev compare repo/lang --cmp german.lng --since no-such-revision
cli re-compare-only-missing compare repo/lang --cmp german.lng --since history --only missing
cli re-check check repo/lang
cli re-check-json check repo/lang --format json
cli re-check-none check repo/lang --since none
cli re-check-older check repo/lang --since older --format json
cli re-lint lint repo/lang
cli re-lint-json lint repo/lang --format json
cli re-lint-sarif lint repo/lang --format sarif
cli re-lint-github lint repo/lang --format github
cli re-lint-outdated lint repo/lang --checks outdated
cli re-lint-outdated-json lint repo/lang --checks outdated --format json
cli re-lint-outdated-none lint repo/lang --checks outdated --since none
cli re-lint-outdated-older lint repo/lang --checks outdated --since older
cli re-lint-outdated-tag lint repo/lang --checks outdated --since v1.0 --format github
cli re-write-ignore lint repo/lang --write-ignore xchg/re.ignore --fail-on info
show_file re-write-ignore-file xchg/re.ignore
cli re-ignore lint repo/lang --ignore xchg/re.ignore --fail-on info
cli re-export export repo/lang --cmp german.lng
cli re-export-outdated-po export repo/lang --cmp german.lng --items outdated --format po
cli re-export-outdated-xliff export repo/lang --cmp german.lng --items missing,outdated
cli re-export-older export repo/lang --cmp german.lng --since older --format po
cli re-export-french export repo/lang --cmp french.lng --format po --items missing,outdated,suspicious
cwd=repo
cli re-list-root list
cli re-lint-root lint lang --checks outdated
cwd=repo/lang
cli re-compare-cwd compare --cmp german.lng --since history
cli re-check-cwd check
cwd=.
record repo-status-after tool git -C repo status --short

# ---------------------------------------------------------------------------------------------------------
# 5. Export, then import the filled file into fresh copies

cp -r examples imp-po
cp -r examples imp-po-dry
cp -r examples imp-xlf
cp -r examples imp-xlf-force
cp -r faulty imp-faulty
cp -r examples imp-changed
cp -r examples imp-bad
cli im-export-po export imp-po --cmp german.lng -o xchg/german.po
cli im-export-xlf export imp-xlf --cmp german.lng -o xchg/german.xlf
cli im-unedited-po import imp-po xchg/german.po
cli im-unedited-xlf import imp-xlf xchg/german.xlf
hexdump_file im-unedited-lng imp-po/german.lng
fill_po xchg/german.po xchg/german-filled.po
fill_xliff xchg/german.xlf xchg/german-filled.xlf
show_file im-filled-po xchg/german-filled.po
show_file im-filled-xlf xchg/german-filled.xlf
cli im-po-dry-run import imp-po-dry xchg/german-filled.po --dry-run
hexdump_file im-po-dry-run-lng imp-po-dry/german.lng
cli im-po import imp-po xchg/german-filled.po --backup
hexdump_file im-po-lng imp-po/german.lng
hexdump_file im-po-bak imp-po/german.lng.bak
cli im-po-compare compare imp-po --cmp german.lng
cli im-po-again import imp-po xchg/german-filled.po
hexdump_file im-po-again-lng imp-po/german.lng
cli im-xlf-dry-run import imp-xlf xchg/german-filled.xlf --dry-run
cli im-xlf import imp-xlf xchg/german-filled.xlf
hexdump_file im-xlf-lng imp-xlf/german.lng
cli im-xlf-force import imp-xlf-force xchg/german-filled.xlf --force --cmp german.lng
hexdump_file im-xlf-force-lng imp-xlf-force/german.lng
cli im-xlf-force-compare compare imp-xlf-force --cmp 0x0407
cli im-mismatch import imp-po xchg/german-filled.po --cmp french.lng
cli im-ref-uk import imp-po-dry xchg/german-filled.po --ref 0x0809 --dry-run
cli im-no-file import imp-po xchg/no-such.po
cli im-cwd-dir import xchg/german-filled.po --dry-run
cli im-no-such-dir import no-such-dir xchg/german-filled.po
cli im-lng-file import imp-po imp-po/english.lng
# The English changed since the export.
edit_lng imp-changed/english.lng 's/:Save &As\.\.\.$/:Save a \&copy.../'
cli im-changed import imp-changed xchg/german-filled.po
hexdump_file im-changed-lng imp-changed/german.lng
# Translations replaced: the suspicious ones of Italian, corrected; the outdated ones of German, confirmed.
cp -r examples imp-upd
cli im-upd-export export imp-upd --cmp italian.lng --items suspicious -o xchg/italian.xlf
sed -e 's/state="needs-review-translation"/state="translated"/' \
    -e 's|>Archivio<|>\&amp;Archivio<|' -e 's|>&amp;Apri<|>\&amp;Apri...<|' -e 's|> Apri file<|>Apri file<|' \
    -e 's|<target state="translated" */>|<target state="translated">Annulla</target>|' \
    -e 's|"%d" non|"%s" non|' xchg/italian.xlf >xchg/italian-fixed.xlf
show_file im-upd-fixed xchg/italian-fixed.xlf
cli im-upd-dry-run import imp-upd xchg/italian-fixed.xlf --dry-run
cli im-upd import imp-upd xchg/italian-fixed.xlf --backup
hexdump_file im-upd-lng imp-upd/italian.lng
hexdump_file im-upd-bak imp-upd/italian.lng.bak
cli im-upd-lint lint imp-upd --lang italian.lng
cp -r repo/lang imp-repo
cli im-repo-export export imp-repo --cmp german.lng --items missing,outdated --since older -o xchg/repo.po
sed -e '/^#, fuzzy$/d' -e 's/^msgstr "\(..*\)"$/msgstr "\1 (neu)"/' xchg/repo.po >xchg/repo-confirmed.po
show_file im-repo-confirmed xchg/repo-confirmed.po
cli im-repo-unconfirmed import imp-repo xchg/repo.po
cli im-repo import imp-repo xchg/repo-confirmed.po
hexdump_file im-repo-lng imp-repo/german.lng
cli im-repo-compare compare imp-repo --cmp german.lng --since older

# Malformed exchange files: nothing is written.
cp xchg/german-filled.po xchg/broken.po
printf 'msgid "broken\n' >>xchg/broken.po
cli im-broken-po import imp-bad xchg/broken.po
head -c 300 xchg/german-filled.xlf >xchg/broken.xlf
cli im-broken-xlf import imp-bad xchg/broken.xlf
printf 'neither XLIFF nor PO\n' >xchg/plain.po
cli im-plain-po import imp-bad xchg/plain.po
: >xchg/empty.xlf
cli im-empty-xlf import imp-bad xchg/empty.xlf
printf 'hello\n' >xchg/unknown.txt
cli im-unknown-ext import imp-bad xchg/unknown.txt
# Two units for one key, and a translation with a line break.
{
    sed -n '1,/^$/p' xchg/german-filled.po
    sed '1,/^$/d' xchg/german-filled.po
    printf '\n'
    sed '1,/^$/d' xchg/german-filled.po
} >xchg/twice.po
cli im-twice import imp-bad xchg/twice.po --dry-run
sed 's/^msgstr "DE \(.*\)"$/msgstr "DE\\n\1"/' xchg/german-filled.po >xchg/newline.po
cli im-newline import imp-bad xchg/newline.po --dry-run
hexdump_file im-bad-lng imp-bad/german.lng
# The faulty set: a file with LF line ends, a broken comparison file, placeholders refused.
cli im-fa-export-french export imp-faulty --cmp french.lng -o xchg/french.po
fill_po xchg/french.po xchg/french-filled.po
cli im-fa-french import imp-faulty xchg/french-filled.po
hexdump_file im-fa-french-lng imp-faulty/french.lng
cli im-fa-export-dutch export imp-faulty --cmp dutch.lng --items missing,suspicious -o xchg/dutch.xlf
show_file im-fa-export-dutch-file xchg/dutch.xlf
fill_xliff xchg/dutch.xlf xchg/dutch-filled.xlf
cli im-fa-dutch-dry-run import imp-faulty xchg/dutch-filled.xlf --dry-run
cli im-fa-dutch import imp-faulty xchg/dutch-filled.xlf --force
hexdump_file im-fa-dutch-lng imp-faulty/dutch.lng
cli im-fa-broken import imp-faulty xchg/german-filled.po --cmp german.lng
hexdump_file im-fa-broken-lng imp-faulty/german.lng

# Every file of the scratch directory (git's own aside) with its mode and size, and the bytes of each .lng
# file: no command wrote anything it should not have.
record files tool sh -c "find . -path '*/.git' -prune -o -type d -printf '%M - %p\\n' \\
    -o -printf '%M %s %p\\n' | LC_ALL=C sort -k3"
record lng-sums tool sh -c "find . -path '*/.git' -prune -o -name '*.lng*' -type f -print | sort | xargs sha256sum"

echo "record-behaviour: $number cases in $out ($(($(date +%s) - start)) s)"
