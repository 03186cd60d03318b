// The languages a command works on: the catalogue of DIR, and the files in it that --ref, --cmp and --lang
// name. Every command finds its languages here, through one look-up, so a language is found alike, and a
// directory or a language that is not there is said alike, everywhere.
#pragma once

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "core/lng/Localization.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale::cli {

class TReporter;

// The name of an entry's file without its directory.
std::string EntryFileName(const TAvailableLocalization& entry);

// How a language argument found its file.
enum class TLanguageMatch {
    None,         // no file
    Exact,        // the file of that name, or of that identifier
    SamePrimary,  // no file of the identifier: the first of the same primary language
    English,      // neither: English (United States), the catalogue's last resort
};

struct TLanguageFound {
    int Index = -1;  // the position in the list; -1 with TLanguageMatch::None
    TLanguageMatch Match = TLanguageMatch::None;
    uint16_t LangID = 0;  // the identifier looked up (0 taken as the user's language); 0 for a file name
};

// The one look-up of a language: an identifier as FindLocalizationByLangID takes it (the first file of it,
// else of its primary language, else English (United States)); a file name must equal an entry's file name
// exactly.
TLanguageFound LookUpLanguage(const TAvailableLocalizationList& list, const TLanguageArgument& language);

// The position in `list` of the language that `language` names, or -1.
int FindLanguage(const TAvailableLocalizationList& list, const TLanguageArgument& language);

// The catalogue of `directory`; none after saying so when there is no such directory.
std::unique_ptr<TAvailableLocalizationList> Catalogue(TReporter& reporter, const std::string& directory);

// Which languages a command takes besides the reference.
enum class TLanguageChoice {
    ReferenceOnly,
    Comparison,  // the one that --cmp names
    Others,      // those that --lang names, else every language of the catalogue but the reference
};

// The catalogue with the positions of the chosen languages in it.
struct TChosenLanguages {
    std::unique_ptr<TAvailableLocalizationList> List;
    int Reference = -1;
    int Comparison = -1;         // with TLanguageChoice::Comparison
    std::vector<size_t> Others;  // with TLanguageChoice::Others: in the order given, each once
};

// Reads the catalogue of options.Directory and looks up --ref, then what `choice` asks for. A language
// found by a fallback is a warning; none after an error (the run then ends with kExitTrouble): the directory
// or a language is not there, a --lang would take English (United States) for want of its own language, or
// names the reference.
std::optional<TChosenLanguages> ChooseLanguages(TReporter& reporter, const TCliOptions& options,
                                                TLanguageChoice choice);
// The same, for a command whose messages go to standard error only.
std::optional<TChosenLanguages> ChooseLanguages(const TConsole& console, const TCliOptions& options,
                                                TLanguageChoice choice);

// When --ref and --cmp took one file, says that a file compared with itself shows nothing, and returns
// true (the run then ends with kExitTrouble).
bool RefuseSameFile(TReporter& reporter, const TChosenLanguages& chosen);
bool RefuseSameFile(const TConsole& console, const TChosenLanguages& chosen);

}  // namespace quorvale::cli
