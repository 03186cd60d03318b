// Checks beyond the two lists: each key that both files hold is looked at for what a translation commonly
// breaks (a format conversion, an access key, a blank text, a lost ending), and the two lists, the files that
// fail to load and two files of one language become findings too. Every check is one function on the two
// texts; TPairChecks runs the chosen ones on the keys of the pair's walk (core/PairWalk.h), and both faces
// use it.
#pragma once

#include "core/Localization.h"
#include "core/PairWalk.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

// In rising order, so that "at or above" is a comparison.
enum class TSeverity : uint8_t { Info, Warning, Error };

// "info", "warning", "error".
std::string_view SeverityName(TSeverity severity);

// The checks, in the order of their table.
enum class TCheck : uint8_t {
    Placeholder,
    Accelerator,
    Blank,
    Whitespace,
    Ending,
    Type,
    Untranslated,
    DuplicateLanguage,
    Missing,
    Unnecessary,
    Format,
    Outdated,  // run by the faces that read history (history/OutdatedSource.h), not by CheckPair
};
inline constexpr size_t kCheckCount = 12;

struct TCheckInfo {
    TCheck Check;
    const char* Name;    // stable: used on the command line, in ignore files and as the SARIF rule id
    TSeverity Severity;  // the highest severity the check gives
    bool OnByDefault;
    const char* Summary;   // one sentence, for help texts and SARIF
    const char* RuleName;  // a friendly name in Pascal case, other than Name: the SARIF rule's name
    // What the check finds, in full: the SARIF rule's description and help, and the man page's CHECKS
    // (a test holds the two to one text). Plain ASCII.
    const char* Description = nullptr;
};

// The description of a check: its Description, else its Summary.
std::string_view CheckDescription(const TCheckInfo& info);

// Every check, in the order of TCheck.
std::span<const TCheckInfo> CheckTable();
const TCheckInfo& CheckInfo(TCheck check);
std::optional<TCheck> FindCheck(std::string_view name);

// A set of checks.
class TCheckSet {
public:
    static TCheckSet Defaults();
    static TCheckSet All();
    bool Has(TCheck check) const { return (FBits >> static_cast<unsigned>(check)) & 1u; }
    TCheckSet& Add(TCheck check);
    TCheckSet& Remove(TCheck check);
    bool operator==(const TCheckSet&) const = default;

private:
    uint32_t FBits = 0;
};

// What one check says about one pair of texts.
struct TIssue {
    TCheck Check;
    TSeverity Severity;
    std::string Message;  // UTF-8
};

// ---------------------------------------------------------------------------------------------------------
// Format conversions

// One argument that a format text reads. A `*` width or precision reads an int of its own.
struct TFormatArgument {
    uint32_t Number = 0;        // 1-based argument position
    std::string_view Size;      // "", "hh", "h", "ll", "l", "L", "I64", "I32", "I", "j", "z", "t" or "w"
    char Class = 0;             // 'i' int, 'u' unsigned int, 'c' char, 'C' wide char, 'f' float, 's' string,
                                // 'S' wide string, 'p' pointer, 'n' count
    std::string_view Spelling;  // the whole conversion, "%-5.2ld", as it stands in the text
    bool Star = false;          // the int of a "*" width or precision of that conversion

    bool SameType(const TFormatArgument& other) const { return Size == other.Size && Class == other.Class; }
};

struct TFormatArguments {
    size_t Conversions = 0;                  // conversions found, "%%" not counted
    std::vector<TFormatArgument> Arguments;  // by Number, each number once (unless Malformed)
    std::string Problem;                     // why the text is malformed; empty when it is not
    std::string_view FirstConversion;        // the spelling of the first conversion
    size_t Steps = 0;                        // characters examined: at most a small multiple of the length
};

// Reads the conversions of a printf-style text: "%", then an optional argument number "N$" (N from 1),
// flags from "-+ #0", a width (digits or "*"), a precision ("." then digits or "*"), a size and a letter
// from "diouxXcCeEfFgGaAsSpn". "%%" is a literal percent; a "%" that starts no conversion is literal.
// Numbered conversions take their argument by number; a text that mixes numbered and unnumbered
// conversions, gives one number two types, or uses "*" in a numbered conversion is malformed.
TFormatArguments ParseFormatArguments(std::string_view text);

// ---------------------------------------------------------------------------------------------------------
// Access keys

// The accelerator markers of a text, counted left to right: "&&" is a literal "&"; "&" before a space or at
// the end is literal; any other "&" is a marker and takes the character after it.
size_t CountAccelerators(std::string_view text, size_t* steps = nullptr);

// The text without its markers' "&" (the marked character stays; literal ampersands stay as they are).
std::string RemoveAcceleratorMarkers(std::string_view text);

// ---------------------------------------------------------------------------------------------------------
// The checks on one key that both files hold. Texts are the loaded ones: right-trimmed, in the program's
// code page. Each appends what it finds to `out`.

void CheckPlaceholder(std::string_view reference, std::string_view comparison, std::vector<TIssue>& out);
void CheckAccelerator(std::string_view reference, std::string_view comparison, std::vector<TIssue>& out);
void CheckBlank(std::string_view reference, std::string_view comparison, std::vector<TIssue>& out);
void CheckWhitespace(std::string_view reference, std::string_view comparison, std::vector<TIssue>& out);

// The spellings, in the program's code page, of the two endings beyond ASCII; empty when the code page
// cannot write the character.
struct TEndingMarks {
    std::string Ellipsis;        // U+2026
    std::string FullwidthColon;  // U+FF1A
    static TEndingMarks ForActiveCodePage();
};
void CheckEnding(std::string_view reference, std::string_view comparison, const TEndingMarks& marks,
                 std::vector<TIssue>& out);

// `referenceType` and `comparisonType` are PropType values (0 text, 1 integer).
void CheckType(uint8_t referenceType, uint8_t comparisonType, std::vector<TIssue>& out);

// The two language identifiers decide whether equal texts can be a translation at all: within one primary
// language (low ten bits) they can.
void CheckUntranslated(std::string_view reference, std::string_view comparison, uint16_t referenceLangID,
                       uint16_t comparisonLangID, std::vector<TIssue>& out);

// ---------------------------------------------------------------------------------------------------------
// Findings of a pair of files

enum class TSide : uint8_t { Reference, Comparison };

struct TFinding {
    TCheck Check = TCheck::Format;
    TSeverity Severity = TSeverity::Error;
    TSide Side = TSide::Comparison;  // the file it points at
    bool HasKey = false;             // false for a finding about a whole file
    int32_t Module = 0;
    int32_t Submodule = 0;
    int32_t Prop = 0;
    uint32_t Line = 0;    // 1-based line in that file; 0 when not known
    std::string Message;  // UTF-8
};

// The key as "MMMM-SSSS-PPPP".
std::string FindingKeyText(const TFinding& finding);

// The chosen checks on the keys of the walk of one pair: missing and unnecessary text entries, and the
// checks on each key that both hold. The file-level checks (format, duplicate-language) are not run here.
class TPairChecks {
public:
    TPairChecks(const TLocalization& reference, const TLocalization& comparison, const TCheckSet& checks,
                const TEndingMarks& marks);
    // Appends to `out` what the checks find on one key of the walk of the two trees.
    void Check(const TPairEntry& entry, std::vector<TFinding>& out);

private:
    const TLocalization& FReference;
    const TLocalization& FComparison;
    TCheckSet FChecks;
    const TEndingMarks& FMarks;
    std::string FMissingMessage;
    std::string FUnnecessaryMessage;
    std::vector<TIssue> FIssues;
};

// Walks both trees once with TPairChecks. Findings come in key order.
std::vector<TFinding> CheckPair(const TLocalization& reference, const TLocalization& comparison,
                                const TCheckSet& checks, const TEndingMarks& marks = TEndingMarks::ForActiveCodePage());

// Two catalogued files of one LangID: for each file after the first of its language, the position of that
// first file and its own (FindLocalizationByLangID takes the first).
struct TDuplicateLanguage {
    size_t First;
    size_t Duplicate;
};
std::vector<TDuplicateLanguage> FindDuplicateLanguages(const TAvailableLocalizationList& list);

}  // namespace quorvale
