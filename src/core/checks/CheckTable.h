// The table of checks beyond the two lists: each key that both files hold is looked at for what a
// translation commonly breaks (a format conversion, an access key, a blank text, a lost ending), and the two
// lists, the files that fail to load and two files of one language become findings too. Every check is one
// function on the two texts (TextChecks.h); TPairChecks (PairChecks.h) runs the chosen ones on the keys of
// the pair's walk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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
}  // namespace quorvale
