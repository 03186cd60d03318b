/*
 * Turns the command line into a TCliOptions value and supplies the help and version texts.
 * ParseArguments finds the command in the table from CommandSpecs, then walks the remaining
 * arguments and hands each option's value to that option's Apply function, which writes into the
 * options under construction. The small Apply functions here have the form it calls, and those for
 * --ref and --cmp share ParseLanguageArgument. ParseCheckList reads a comma-separated list into a
 * set of checks. Input that any of them rejects ends in an EUsage whose message quotes the
 * offending text or names the option or command.
 */
#include "cli/CliArguments.h"

#include "QuorvaleVersion.h"

#include <algorithm>
#include <set>

namespace quorvale::cli {

namespace {

// Gives 0 to 15 for a hexadecimal digit of either case and -1 for anything else. Callers with a
// smaller base must compare the result with it: 'a' gives 10, which base 10 has to reject.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The value of a run of digits in `base`, or none when the text is empty, holds another character or
// exceeds `limit` (the value is given up as soon as it does, so any length is safe).
std::optional<uint32_t> ParseDigits(std::string_view digits, int base, uint32_t limit)
{
    // Without this test an empty run would fall through the loop and read as 0, a valid language
    // identifier.
    if (digits.empty())
        return std::nullopt;
    uint32_t value = 0;
    for (const char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        // Cannot wrap with the limit in use: value is at most 0xFFFF before this step, so the
        // result is at most 0xFFFF * 16 + 15 = 1048575.
        value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
        // Past the limit the result is limit + 1 rather than none, 0x10000 for a limit of 0xFFFF,
        // so a caller has to compare the value with the limit too. The digits after this point are
        // not looked at.
        if (value > limit)
            return limit + 1;
    }
    return value;
}

// Tells a number from a file name by looking at the whole text, whatever its length or value.
// ParseDigits cannot make that choice, since it stops at the limit: "99999x" would count as too
// large there, while here the 'x' makes it a name.
bool IsNumberText(std::string_view text, int base)
{
    if (text.empty())
        return false;
    for (const char c : text) {
        const int digit = HexDigit(c);
        if (digit < 0 || digit >= base)
            return false;
    }
    return true;
}

}  // namespace

void ApplyReference(const std::string& value, TCliOptions& options)
{
    // The option's name is passed along only for the error message; "--ref" appears in it when the
    // number is too large.
    options.Reference = ParseLanguageArgument("--ref", value);
}

void ApplyComparison(const std::string& value, TCliOptions& options)
{
    options.Comparison = ParseLanguageArgument("--cmp", value);
    // Records that the language was named explicitly, which the value alone cannot show, as it may
    // equal the default. It is set after the parse, so a rejected value leaves it untouched.
    options.Exchange.ComparisonGiven = true;
}

// Keeps the source exactly as written, an empty one included; nothing is looked up or checked at
// this point.
void ApplySince(const std::string& value, TCliOptions& options) { options.Since = value; }

void ApplyTextOrJsonFormat(const std::string& value, TCliOptions& options)
{
    // The comparison is exact, so "JSON" is refused, and a refused value leaves the format as it
    // was.
    if (value == "text")
        options.Format = TFormat::Text;
    else if (value == "json")
        options.Format = TFormat::Json;
    else
        throw EUsage("--format takes text or json, not '" + value + "'");
}

// Reads a language as an identifier or, failing that, as a file name. The text is kept as given in
// either case, and LangID is set only for a number: "1031" and "0x0407" both give 1031,
// "german.lng" gives none. A leading zero does not change the base, so "0407" is decimal 407.
TLanguageArgument ParseLanguageArgument(std::string_view option, std::string_view text)
{
    TLanguageArgument language{std::string(text), std::nullopt};
    std::string_view digits = text;
    int base = 10;
    // More than two characters are required so that a bare "0x" keeps base 10, where its 'x' is no
    // digit, and it ends up as a file name.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        base = 16;
    }
    // Only the local digits lost their prefix, so "0xyz" comes back with its full text as a file
    // name. An empty argument also leaves here, without an identifier.
    if (!IsNumberText(digits, base))
        return language;  // not a number: a file name
    const auto value = ParseDigits(digits, base, 0xFFFF);
    // Both outcomes of ParseDigits are tested because a number that is too large arrives as a
    // value: "65536" gives 0x10000 and is refused, while "65535" passes.
    if (!value || *value > 0xFFFF)
        throw EUsage(std::string(option) + ": the language identifier " + std::string(text) + " is beyond 0xFFFF");
    // The cast loses nothing, since the check above has bounded the value to 16 bits.
    language.LangID = static_cast<uint16_t>(*value);
    return language;
}

// Reads the arguments from left to right, with the command first and the program's name not among
// them. Options are applied as they are met, so the first error in that order is the one reported,
// and an option may stand before or after the directory and file.
TCliOptions ParseArguments(std::span<const std::string> args)
{
    TCliOptions options;
    if (args.empty())
        throw EUsage("no command given");
    const std::string& first = args[0];
    // Help and version in first place return at once, so whatever follows them is ignored and
    // never reported as wrong. --version is recognised only here; after a command it is looked up
    // like any other option.
    if (first == "--help" || first == "-h") {
        options.Command = TCommand::Help;
        return options;
    }
    if (first == "--version") {
        options.Command = TCommand::Version;
        return options;
    }
    const TCommandSpec* info = nullptr;
    for (const TCommandSpec* candidate : CommandSpecs())
        if (first == candidate->Name)
            info = candidate;
    // A leading dash only chooses the wording: "--ref" before any command is called an unknown
    // option, "foo" an unknown command.
    if (info == nullptr)
        throw EUsage(first.starts_with("-") ? "unknown option '" + first + "'" : "unknown command '" + first + "'");
    options.Command = info->Command;
    const std::string command(info->Name);

    std::vector<std::string> positional;
    // A separate flag, because options.Directory alone cannot tell a default from a directory that
    // was given, nor an empty argument from none.
    bool haveDirectory = false;
    bool optionsEnded = false;
    // Names of the options met so far, without their values, so that "--ref=1031" and "--ref 1031"
    // count as the same option.
    std::set<std::string> seen;
    for (size_t k = 1; k < args.size(); ++k) {
        const std::string& arg = args[k];
        // Only the first "--" is swallowed. It lets a file or directory whose name begins with a
        // dash be given; a second "--" is taken as such a name.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Help after a command wins over everything to its right, but an error further left has
        // already been thrown. Where an option awaits its value, as in "--ref --help", the text is
        // consumed as that value and never reaches this test.
        if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            options.Command = TCommand::Help;
            return options;
        }
        // The size test lets a lone "-" through as a positional argument, which import takes as
        // standard input, and keeps arg[0] from being read on an empty argument.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            // Which of the two is the directory is known only once they have all been seen, so
            // they are collected here and told apart after the loop.
            if (info->TakesFile) {
                // [DIR] FILE
                if (positional.size() == 2)
                    throw EUsage(command + " takes a directory and one file, not '" + arg + "' besides");
                positional.push_back(arg);
                continue;
            }
            if (haveDirectory)
                throw EUsage("more than one directory given ('" + options.Directory + "' and '" + arg + "')");
            options.Directory = arg;
            haveDirectory = true;
            continue;
        }
        // An option, as --name VALUE or --name=VALUE.
        std::string name = arg;
        std::optional<std::string> value;
        // The split is at the first '=', so a value may hold others: "--ignore=a=b" gives the
        // value "a=b". "--ref=" gives an empty value, which differs from none and does not make
        // the next argument the value.
        if (const size_t equals = arg.find('='); equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        // Only the chosen command's own options are searched, so an option of another command is
        // unknown here. The name must match whole: there are no abbreviations, and "-oFILE" is not
        // read as "-o FILE".
        const auto option = std::find_if(info->Options.begin(), info->Options.end(),
                                         [&](const TOptionSpec& candidate) { return candidate.Name == name; });
        if (option == info->Options.end())
            throw EUsage("unknown option '" + name + "' for " + command);
        if (option->Kind == TOptionSpec::TKind::Flag) {
            // Even "--force=" is refused, because an empty value still counts as one.
            if (value)
                throw EUsage(name + " takes no value");
            if (!seen.insert(name).second)
                throw EUsage(name + " given twice");
            option->Apply({}, options);
            continue;
        }
        if (!value) {
            if (k + 1 >= args.size())
                throw EUsage(name + " needs a value");
            // The next argument is taken whatever it looks like, which "--checks -ending" and "-o
            // -" depend on. Advancing k keeps the loop from reading it again as an argument of its
            // own.
            value = args[++k];
        }
        // The name is inserted for every kind of option, but only a repeatable one, such as --lang
        // of lint, may find it already there.
        if (!seen.insert(name).second && option->Kind != TOptionSpec::TKind::Repeatable)
            throw EUsage(name + " given twice");
        option->Apply(*value, options);
    }
    // The file is the last positional argument: "import langs de.po" gives directory langs and
    // file de.po, while "import de.po" leaves the directory at its default.
    if (info->TakesFile) {
        if (positional.empty())
            throw EUsage(command + " needs the file to import");
        options.Exchange.File = positional.back();
        if (positional.size() == 2)
            options.Directory = positional.front();
    }
    return options;
}

// Builds the set in two passes: the first reads the whole list into steps, the second applies them
// in order. The starting set depends on whether a bare name occurs anywhere:
// "+untranslated,-ending" changes the defaults, while "blank,type" yields just those two.
TCheckSet ParseCheckList(std::string_view list)
{
    TCheckSet set = TCheckSet::Defaults();
    bool bare = false;
    std::vector<std::pair<char, TCheck>> steps;
    size_t begin = 0;
    // The bound is inclusive so that the item after a trailing comma, or an empty list, is still
    // looked up as an empty name. At the last item end is list.size(), so begin becomes one more
    // and the loop ends.
    while (begin <= list.size()) {
        const size_t end = std::min(list.find(',', begin), list.size());
        std::string_view item = list.substr(begin, end - begin);
        begin = end + 1;
        // Zero stands for a bare name, one without '+' or '-'.
        char sign = 0;
        if (!item.empty() && (item[0] == '+' || item[0] == '-')) {
            sign = item[0];
            item.remove_prefix(1);
        }
        const auto check = FindCheck(item);
        if (!check) {
            std::string known;
            // The message lists the names from the table itself, so it follows any change made
            // there.
            for (const TCheckInfo& info : CheckTable())
                known += std::string(known.empty() ? "" : ", ") + info.Name;
            throw EUsage("--checks: no check '" + std::string(item) + "' (there are " + known + ")");
        }
        bare |= sign == 0;
        steps.emplace_back(sign, *check);
    }
    // One bare name empties the starting set for the signed items too, even those before it:
    // "+type,blank" gives type and blank, without the other defaults.
    if (bare)
        set = TCheckSet();
    // Order matters when a check is named twice: "+blank,-blank" ends without it, "-blank,+blank"
    // with it.
    for (const auto& [sign, check] : steps) {
        if (sign == '-')
            set.Remove(check);
        else
            set.Add(check);
    }
    return set;
}

// The text is one fixed literal, not built from the command, option or check tables. A new option,
// check or default must therefore be entered here by hand, in the synopsis at the top as well as
// in the descriptions below.
std::string HelpText()
{
    return "Usage:\n"
           "  quorvale-cli list [DIR] [--format text|json]\n"
           "  quorvale-cli compare [DIR] [--ref LANG] [--cmp LANG] [--only missing|unnecessary]\n"
           "                       [--format text|json] [--since SOURCE]\n"
           "  quorvale-cli check [DIR] [--ref LANG] [--format text|json] [--since SOURCE]\n"
           "  quorvale-cli lint [DIR] [--ref LANG] [--lang LANG]... [--checks LIST]\n"
           "                    [--format text|json|sarif|github] [--fail-on error|warning|info|never]\n"
           "                    [--ignore FILE] [--write-ignore FILE] [--since SOURCE]\n"
           "  quorvale-cli export [DIR] [--ref LANG] [--cmp LANG] [--items LIST] [--since SOURCE]\n"
           "                      [--format xliff|po] [--integers] [--suggest] [--similarity N]\n"
           "                      [-o FILE]\n"
           "  quorvale-cli import [DIR] FILE [--ref LANG] [--cmp LANG] [--dry-run] [--backup] [--force]\n"
           "  quorvale-cli --help | --version\n"
           "\n"
           "Compares the localization files (.lng) of a directory.\n"
           "\n"
           "  list      one line per usable .lng file of DIR, sorted by language name\n"
           "  compare   the entries that the comparison language lacks (Missing Items) and those\n"
           "            that the reference language lacks (Unnecessary Items)\n"
           "  check     compares the reference with every other file of DIR, one row per file\n"
           "  lint      checks the reference against every other file of DIR (or each --lang):\n"
           "            missing and unnecessary entries, format conversions, access keys, blank\n"
           "            texts and more; one finding per line, FILE:LINE: SEVERITY: MESSAGE [CHECK]\n"
           "  export    the items of the comparison language as XLIFF 1.2 or PO for a translator's\n"
           "            tool, to standard output or -o FILE (never a .lng file)\n"
           "  import    takes the finished translations of an XLIFF or PO file into the comparison\n"
           "            file, in place: every other byte stays as it was. It writes that one .lng\n"
           "            file and no other, through a temporary file beside it; an entry changed in\n"
           "            it since the export (a colleague's translation) is a conflict, not taken\n"
           "\n"
           "DIR is the directory to scan; the current directory by default.\n"
           "LANG is a language identifier, decimal (1031) or hexadecimal (0x0407), where 0 means\n"
           "your own language, or the file name of a file in DIR (german.lng). An identifier\n"
           "without a file of its own falls back, with a warning, to one of the same primary\n"
           "language, then (--ref, --cmp) to English (United States). Comparing a file with\n"
           "itself is trouble. Defaults: --ref 1033, --cmp 0.\n"
           "\n"
           "  --only missing|unnecessary  print only the item lines of that page\n"
           "                              (the exit status still counts both pages)\n"
           "  --format text|json          the output format (text by default)\n"
           "\n"
           "  --checks LIST               lint: +CHECK adds, -CHECK removes, bare names choose\n"
           "                              (+untranslated,-ending); the checks:\n"
           "                              placeholder accelerator blank whitespace ending type\n"
           "                              untranslated (off by default) duplicate-language missing\n"
           "                              unnecessary format outdated\n"
           "  --fail-on LEVEL             lint: exit 1 on a finding at or above LEVEL (error)\n"
           "  --ignore FILE               lint: drop findings that match a line CHECK LANG KEY of FILE\n"
           "                              (* in any field and at the end of KEY; # comments)\n"
           "  --write-ignore FILE         lint: write every finding to FILE as such a line\n"
           "  --since SOURCE              Outdated Items, translations made before their English\n"
           "                              changed: SOURCE is history (the git history of both\n"
           "                              files, uncommitted edits included), a directory holding\n"
           "                              an older copy of the files, a git revision (v1.2), or\n"
           "                              none. compare lists them after the Unnecessary Items;\n"
           "                              lint and check use history by themselves when DIR lies\n"
           "                              in a git work tree; export takes them from it too.\n"
           "                              The repository is only read.\n"
           "\n"
           "  --items LIST                export: missing, outdated, suspicious, comma-separated\n"
           "                              (missing and, where a history source exists, outdated)\n"
           "  --format xliff|po           export: the format; by default that of -o's extension\n"
           "                              (.xlf, .xliff, .po), else xliff\n"
           "  --integers                  export: integer entries too (text entries only by default)\n"
           "  --suggest                   export: fill each unit without a translation with the best\n"
           "                              suggestion of the pair's own translations (the same or\n"
           "                              similar English), marked for review: PO fuzzy, XLIFF\n"
           "                              needs-review-translation with the match as <alt-trans>;\n"
           "                              import takes none of them until a translator clears that\n"
           "  --similarity N              export --suggest: the least similarity of a suggestion,\n"
           "                              in percent (50 to 100; 75 by default)\n"
           "  -o FILE                     export: write to FILE instead of standard output (-: to it)\n"
           "  FILE                        import: the XLIFF or PO file (-: standard input); its\n"
           "                              language (target-language, the Language header) chooses\n"
           "                              the comparison file unless --cmp names it, and a mismatch\n"
           "                              is refused\n"
           "  --dry-run                   import: show what would change, write nothing\n"
           "  --backup                    import: keep the previous content as NAME.lng.bak\n"
           "  --force                     import: take translations whose placeholders or access keys\n"
           "                              the checks find wrong, and those in conflict\n"
           "\n"
           "Exit status of compare and check: 0 nothing found, 1 missing or unnecessary items\n"
           "found or a file is empty (or outdated items, with --since), 2 trouble (a file that\n"
           "fails to load, no matching language, a file compared with itself, no such\n"
           "directory, bad usage, an unknown --since revision). Of lint: 0 no finding at or above --fail-on, 1 such a\n"
           "finding, 2 trouble (a file that fails to load is a finding of lint, not trouble).\n"
           "Of export: 0 every item found written, 1 an item left out (with a warning naming\n"
           "it), 2 trouble. Of import: 0 every unit taken or skipped, 1 a unit refused or in\n"
           "conflict (standard error says which and why), 2 trouble (nothing written). list,\n"
           "compare, check, lint and export write no .lng file.\n"
           "\n"
           "Texts are read into one Windows code page: on Windows the system's ANSI code page;\n"
           "elsewhere the one of the locale's character set (the first set of LC_ALL, LC_CTYPE\n"
           "and LANG): 65001 for UTF-8, the Windows twin of a legacy set (1251 for KOI8-R, 932\n"
           "for EUC-JP, ...), and 1252 for C, POSIX, no locale or any other set. The environment\n"
           "variable QUORVALE_CODEPAGE names another one (1250 to 1258, 874, 932, 936, 949, 950\n"
           "or 65001).\n";
}

// Ends with a line break, as the help text does, so it can be printed as it is.
std::string VersionText() { return std::string("quorvale-cli ") + QUORVALE_VERSION + "\n"; }

}  // namespace quorvale::cli
