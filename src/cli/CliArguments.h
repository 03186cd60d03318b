// The command line of quorvale-cli: the commands, the language arguments and the parsing that every command
// shares. Each command names its own options in its own file (TCommandSpec).
#pragma once

#include "core/checks/CheckTable.h"
#include "core/platform/Platform.h"

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale::cli {

// Bad usage: an unknown command or option, a missing or bad value. The message is one line.
class EUsage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TCommand { Help, Version, List, Compare, Check, Lint, Export, Import };
enum class TFormat { Text, Json, Sarif, Github };
enum class TOnly { Both, Missing, Unnecessary };

// A language as the user names it: a language identifier, or the file name of a catalogued file.
struct TLanguageArgument {
    std::string Text;                // as given, for messages
    std::optional<uint16_t> LangID;  // set when the text is a number (0 = the user's default language)
};

// What export and import take besides.
struct TExchangeOptions {
    bool Missing = true;  // --items: the missing items, and the outdated ones where a history source exists
    bool Outdated = true;
    bool Suspicious = false;
    bool ItemsGiven = false;  // --items was given (then an outdated item without a source is an error)
    bool Integers = false;    // --integers
    bool Suggest = false;     // --suggest: empty targets filled from the pair's translation memory
    int Similarity = 75;      // --similarity N: the least similarity of a suggestion, in percent
    bool SimilarityGiven = false;
    std::string Format;            // --format xliff|po; empty: by the extension of -o, else xliff
    std::string OutputFile;        // -o; empty: standard output
    std::string File;              // import: the exchange file
    bool ComparisonGiven = false;  // import: --cmp was given
    bool DryRun = false;
    bool Backup = false;
    bool Force = false;
};

struct TCliOptions {
    TCommand Command = TCommand::Help;
    std::string Directory = ".";
    TLanguageArgument Reference{"1033", kEnglishUnitedStates};
    TLanguageArgument Comparison{"0", 0};
    TOnly Only = TOnly::Both;
    TFormat Format = TFormat::Text;
    // lint
    std::vector<TLanguageArgument> Languages;  // --lang, in the order given
    TCheckSet Checks = TCheckSet::Defaults();
    std::optional<TSeverity> FailOn = TSeverity::Error;  // none: never
    std::string IgnoreFile;                              // empty: none
    std::string WriteIgnoreFile;                         // empty: none
    // compare, check, lint: where outdated items come from ("history", "none", a directory, a revision)
    std::optional<std::string> Since;
    TExchangeOptions Exchange;  // export and import
};

// One option of a command: its name, whether it takes a value, and what it sets.
struct TOptionSpec {
    enum class TKind {
        Value,       // --name VALUE or --name=VALUE, once
        Repeatable,  // a value, as often as given
        Flag,        // no value, once
    };
    // Reads the value into `options` (a flag's value is empty); throws EUsage for a bad one.
    using TApply = void (*)(const std::string& value, TCliOptions& options);

    std::string_view Name;
    TKind Kind = TKind::Value;
    TApply Apply = nullptr;
};

// A command: its name and the options it takes. Each command's table stands in the file of the command.
struct TCommandSpec {
    std::string_view Name;
    TCommand Command = TCommand::Help;
    std::span<const TOptionSpec> Options;
    bool TakesFile = false;  // [DIR] FILE rather than [DIR]
};

// Every command (defined where RunCli picks them, CliCommands.cpp).
std::span<const TCommandSpec* const> CommandSpecs();

// The options that several commands take.
void ApplyReference(const std::string& value, TCliOptions& options);
void ApplyComparison(const std::string& value, TCliOptions& options);
void ApplySince(const std::string& value, TCliOptions& options);
void ApplyTextOrJsonFormat(const std::string& value, TCliOptions& options);
inline constexpr TOptionSpec kReferenceOption{"--ref", TOptionSpec::TKind::Value, &ApplyReference};
inline constexpr TOptionSpec kComparisonOption{"--cmp", TOptionSpec::TKind::Value, &ApplyComparison};
inline constexpr TOptionSpec kSinceOption{"--since", TOptionSpec::TKind::Value, &ApplySince};
inline constexpr TOptionSpec kTextOrJsonFormatOption{"--format", TOptionSpec::TKind::Value, &ApplyTextOrJsonFormat};

// Reads a --checks list: comma-separated check names, each with "+" (add to the default checks) or "-"
// (take away) before it, or bare (then only the bare ones and those added are run). Throws EUsage.
TCheckSet ParseCheckList(std::string_view list);

// Reads a language argument: decimal (1031) or hexadecimal behind 0x or 0X (0x0407) is a language
// identifier; any other text is a file name. Throws EUsage for a number beyond 16 bits.
TLanguageArgument ParseLanguageArgument(std::string_view option, std::string_view text);

// Reads the arguments that follow the program name. Throws EUsage.
TCliOptions ParseArguments(std::span<const std::string> args);

// The text of --help.
std::string HelpText();

// The text of --version.
std::string VersionText();

}  // namespace quorvale::cli
