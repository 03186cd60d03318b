// The languages a command works on: the catalogue of DIR, and the files in it that --ref, --cmp and --lang
// name. Every command finds its languages here, so the messages for a directory or a language that is not
// there read alike everywhere.
#pragma once

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "core/lng/Localization.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale::cli {

// The name of an entry's file without its directory.
std::string EntryFileName(const TAvailableLocalization& entry);

// The position in `list` of the language that `language` names, or -1: an identifier is looked up with
// FindLocalizationByLangID, a file name must equal an entry's file name exactly.
int FindLanguage(const TAvailableLocalizationList& list, const TLanguageArgument& language);

// The position of the language that an option names; when none matches, -1 after saying so and listing
// what the directory has.
int FindOrReport(const TConsole& console, const std::string& directory, std::string_view option,
                 const TLanguageArgument& language, const TAvailableLocalizationList& list);

// The catalogue of `directory`; none after saying so when there is no such directory.
std::unique_ptr<TAvailableLocalizationList> Catalogue(const TConsole& console, const std::string& directory);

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

// Reads the catalogue of options.Directory and looks up --ref, then what `choice` asks for; none after
// saying on standard error what is not there (the run then ends with kExitTrouble).
std::optional<TChosenLanguages> ChooseLanguages(const TConsole& console, const TCliOptions& options,
                                                TLanguageChoice choice);

}  // namespace quorvale::cli
