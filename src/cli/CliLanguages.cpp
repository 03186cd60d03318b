/*
 * Turns language arguments into positions in a directory's catalogue. ChooseLanguages loads the
 * catalogue, finds the reference and then the comparison or the other languages, each through
 * FindOrReport, which adds warnings and errors to the silent LookUpLanguage. Failures go to the
 * reporter first and then come back as -1, null or nullopt, so a caller has only to stop. The
 * positions are indexes into the list that TChosenLanguages owns and mean nothing without it.
 */
#include "cli/CliLanguages.h"

#include "cli/CliRun.h"
#include "cli/CliText.h"
#include "core/platform/Platform.h"

#include <algorithm>

namespace quorvale::cli {

namespace {

// The low ten bits of a language identifier hold the primary language: 0x0407 and 0x0C07 both give
// 0x007.
constexpr uint16_t kPrimaryLanguageMask = 0x3FF;

// The option and its value as the user gave them, with the identifier that 0 stands for: "--cmp 0 (your
// language, 0x0C07)".
std::string OptionText(std::string_view option, const TLanguageArgument& language, const TLanguageFound& found)
{
    std::string text = std::string(option) + " " + language.Text;
    // A file name has no LangID and is shown as typed. LookUpLanguage fills in found.LangID before
    // it searches, so the identifier can be named even when no file matched.
    if (language.LangID && *language.LangID == 0)
        text += " (your language, " + LangIDText(found.LangID) + ")";
    return text;
}

// No file matches: said with what the directory has.
void FailNoLanguage(TReporter& reporter, const std::string& directory, std::string_view option,
                    const TLanguageArgument& language, const TLanguageFound& found,
                    const TAvailableLocalizationList& list)
{
    TRunMessage message{kNoLanguage, "no language file matches " + OptionText(option, language, found) + " in " +
                                         PathForDisplay(directory)};
    if (list.empty()) {
        message.Message += ", which holds no usable .lng file";
        // An empty catalogue does not mean an empty directory: files left out of it are counted
        // here, so that the user learns they are there.
        if (const size_t left = FindUncataloguedFiles(directory, list).size(); left > 0)
            message.Message += left == 1 ? " (its one .lng file is not catalogued: quorvale-cli list says why)"
                                         : " (its " + std::to_string(left) +
                                               " .lng files are not catalogued: quorvale-cli list says why)";
        reporter.Fail(std::move(message));
        return;
    }
    std::vector<std::string> entries;
    for (const TAvailableLocalization& entry : list)
        entries.push_back(CatalogueDisplayText(entry));
    reporter.Fail(std::move(message), "; it has:", entries);
}

// The position of the language that an option names, with a warning where a fallback found it; -1 after
// saying that none matches. `english` tells whether English (United States) may stand in.
int FindOrReport(TReporter& reporter, const std::string& directory, std::string_view option,
                 const TLanguageArgument& language, const TAvailableLocalizationList& list, bool english)
{
    const TLanguageFound found = LookUpLanguage(list, language);
    // With `english` false, a match by the last resort counts as none, although found.Index then
    // holds a valid position; the caller gets -1 instead.
    if (found.Match == TLanguageMatch::None || (found.Match == TLanguageMatch::English && !english)) {
        FailNoLanguage(reporter, directory, option, language, found, list);
        return -1;
    }
    // A fallback still succeeds: with 0x0407 in the catalogue but not 0x0C07, "--cmp 0x0C07" warns
    // and returns the position of a 0x0407 file.
    if (found.Match != TLanguageMatch::Exact) {
        const TAvailableLocalization& taken = list[static_cast<size_t>(found.Index)];
        reporter.Warn(
            {kLanguageFallback, OptionText(option, language, found) + ": " + PathForDisplay(directory) +
                                    " has no file of that language; taking " + CatalogueDisplayText(taken) +
                                    (found.Match == TLanguageMatch::SamePrimary ? ", of the same primary language"
                                                                                : ", the last resort")});
    }
    return found.Index;
}

}  // namespace

std::string EntryFileName(const TAvailableLocalization& entry) { return ExtractFileName(entry.FileName); }

TLanguageFound LookUpLanguage(const TAvailableLocalizationList& list, const TLanguageArgument& language)
{
    TLanguageFound found;
    // Without an identifier the text is a file name, compared with case and taken at the first
    // equal entry. It has no fallback, so an unknown name stays None.
    if (!language.LangID) {
        for (size_t k = 0; k < list.size(); ++k)
            if (EntryFileName(list[k]) == language.Text)
                return {static_cast<int>(k), TLanguageMatch::Exact, 0};
        return found;
    }
    // 0 is replaced before the search, so that the match below is judged against the user's real
    // language and not against 0.
    found.LangID = *language.LangID == 0 ? GetUserDefaultLangID() : *language.LangID;
    found.Index = IndexOfLocalization(list, FindLocalizationByLangID(list, found.LangID));
    if (found.Index < 0)
        return found;
    const uint16_t taken = list[static_cast<size_t>(found.Index)].LangID;
    // The catalogue returns only an entry, so the kind of match is worked out from its identifier.
    // For 0x0C07, an entry 0x0407 shares primary 0x007 and is SamePrimary, while 0x0409 has 0x009
    // and is English. For 0x0809, however, 0x0409 is SamePrimary, so --lang accepts it with a
    // warning.
    found.Match = taken == found.LangID ? TLanguageMatch::Exact
                  : (taken & kPrimaryLanguageMask) == (found.LangID & kPrimaryLanguageMask)
                      ? TLanguageMatch::SamePrimary
                      : TLanguageMatch::English;
    return found;
}

int FindLanguage(const TAvailableLocalizationList& list, const TLanguageArgument& language)
{
    // Drops the kind of match, so the caller cannot tell a fallback from an exact find.
    return LookUpLanguage(list, language).Index;
}

std::unique_ptr<TAvailableLocalizationList> Catalogue(TReporter& reporter, const std::string& directory)
{
    // Tested first, so that a missing directory is reported as such and not as one without
    // language files.
    if (!DirectoryExists(directory)) {
        reporter.Fail({kNoDirectory, "no such directory: " + PathForDisplay(directory)});
        return nullptr;
    }
    return GetAvailableLocalizations(directory);
}

std::optional<TChosenLanguages> ChooseLanguages(TReporter& reporter, const TCliOptions& options, TLanguageChoice choice)
{
    TChosenLanguages chosen;
    chosen.List = Catalogue(reporter, options.Directory);
    if (!chosen.List)
        return std::nullopt;
    const TAvailableLocalizationList& list = *chosen.List;
    // The reference comes first because the choice of the others leaves it out and compares
    // against it.
    chosen.Reference = FindOrReport(reporter, options.Directory, "--ref", options.Reference, list, true);
    if (chosen.Reference < 0)
        return std::nullopt;
    const TAvailableLocalization& reference = list[static_cast<size_t>(chosen.Reference)];
    switch (choice) {
    case TLanguageChoice::ReferenceOnly: break;
    case TLanguageChoice::Comparison:
        // The comparison may turn out to be the reference's own file; that is not refused here but
        // by RefuseSameFile, which the command calls itself.
        chosen.Comparison = FindOrReport(reporter, options.Directory, "--cmp", options.Comparison, list, true);
        if (chosen.Comparison < 0)
            return std::nullopt;
        break;
    case TLanguageChoice::Others:
        // Without --lang, catalogue order is kept, and a catalogue holding only the reference
        // leaves Others empty without an error.
        if (options.Languages.empty()) {
            for (size_t k = 0; k < list.size(); ++k)
                if (static_cast<int>(k) != chosen.Reference)
                    chosen.Others.push_back(k);
            break;
        }
        // Each --lang names a language to check: English (United States) stands in for none.
        for (const TLanguageArgument& language : options.Languages) {
            const int index = FindOrReport(reporter, options.Directory, "--lang", language, list, false);
            if (index < 0)
                return std::nullopt;
            // A fallback can land here too: with a 0x0407 reference and no 0x0C07 file, "--lang
            // 0x0C07" may take the reference, which ends the run instead of being skipped.
            if (index == chosen.Reference) {
                reporter.Fail({kSameFile, "--lang " + language.Text + " takes the reference itself, " +
                                              CatalogueDisplayText(reference)});
                return std::nullopt;
            }
            const auto position = static_cast<size_t>(index);
            // Different arguments can take one file, such as 0x0407 and, by fallback, 0x0C07; it
            // is kept once, at its first place.
            if (std::find(chosen.Others.begin(), chosen.Others.end(), position) == chosen.Others.end())
                chosen.Others.push_back(position);
        }
        break;
    }
    return chosen;
}

bool RefuseSameFile(TReporter& reporter, const TChosenLanguages& chosen)
{
    // Both positions are -1 when nothing was chosen; the second test keeps that from passing as
    // one file and indexing the list with -1.
    if (chosen.Comparison != chosen.Reference || chosen.Reference < 0)
        return false;
    reporter.Fail({kSameFile, "the reference and the comparison are one file, " +
                                  CatalogueDisplayText((*chosen.List)[static_cast<size_t>(chosen.Reference)]) +
                                  "; name another language with --cmp"});
    return true;
}

bool RefuseSameFile(const TConsole& console, const TChosenLanguages& chosen)
{
    TReporter reporter(console);
    return RefuseSameFile(reporter, chosen);
}

std::optional<TChosenLanguages> ChooseLanguages(const TConsole& console, const TCliOptions& options,
                                                TLanguageChoice choice)
{
    // This reporter ends with the call, so a command that puts the messages into its output, as
    // RunLint does, passes its own reporter to the other overload.
    TReporter reporter(console);
    return ChooseLanguages(reporter, options, choice);
}

}  // namespace quorvale::cli
