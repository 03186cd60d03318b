// Outdated items against a baseline.
#include "core/outdated/BaselineRule.h"

#include "core/lng/Numbers.h"
#include "core/platform/Platform.h"

#include <utility>

namespace quorvale {

// Lists the entries whose English differs from that of an older copy while the translation is
// still the one that copy holds. FindOutdatedAgainstDirectory picks the older files out of a
// directory with FindSameLanguage, reads them and the present files, and hands them to
// FindOutdatedAgainstBaseline, which compares values and builds the items. A directory that cannot
// serve as the baseline ends in EOutdatedSource, while a missing older translation only weakens
// the rule and adds a note.
TOutdatedResult FindOutdatedAgainstBaseline(const TStoredEntries& referenceNow, const TStoredEntries& comparisonNow,
                                            const TStoredEntries& referenceBefore,
                                            const TStoredEntries* comparisonBefore, const TStateOrigin& origin,
                                            const std::string& comparisonLanguage)
{
    TOutdatedResult result;
    result.Origins.push_back(origin);
    if (comparisonBefore == nullptr)
        result.Notes.push_back(origin.Path + " holds no file in the language of " + comparisonLanguage +
                               ": every entry whose English changed since then is listed.");
    ForEachShared(referenceNow, comparisonNow, [&](const auto& reference, const auto& comparison) {
        const auto* before = referenceBefore.Find(reference.Key);
        // A key the older reference lacks is new since then and has no earlier English to differ
        // from, so it is left out just like an unchanged one.
        if (before == nullptr || referenceBefore.SameValue(*before, referenceNow, reference))
            return;
        if (comparisonBefore != nullptr) {
            const auto* translated = comparisonBefore->Find(comparison.Key);
            // A translation that is new or differs from the older copy counts as made since then.
            // With "Open" then and "Open file" now, "Öffnen" in both copies is listed, but "Datei
            // öffnen" now is not.
            if (translated == nullptr || !comparisonBefore->SameValue(*translated, comparisonNow, comparison))
                return;
        }
        TOutdatedItem item = OutdatedItemNow(referenceNow, reference, comparisonNow, comparison);
        item.Was = referenceBefore.Value(*before);
        item.WasType = before->Type;
        // The only origin is the one pushed at the start, hence index 0.
        item.Origin = 0;
        result.Items.push_back(std::move(item));
    });
    return result;
}

const TAvailableLocalization* FindSameLanguage(const TAvailableLocalizationList& list, uint16_t langID)
{
    // The exact pass covers the whole list first, so a near match earlier in it cannot win.
    for (const auto& entry : list)
        if (entry.LangID == langID)
            return &entry;
    // The low ten bits of a Windows language identifier are the primary language: 0x0407 and
    // 0x0C07 both give 0x007 and match.
    for (const auto& entry : list)
        if ((entry.LangID & 0x3FF) == (langID & 0x3FF))
            return &entry;
    return nullptr;
}

TOutdatedResult FindOutdatedAgainstDirectory(const TAvailableLocalization& reference,
                                             const TAvailableLocalization& comparison, const std::string& directory)
{
    if (!DirectoryExists(directory))
        throw EOutdatedSource("The baseline " + PathForDisplay(directory) + " is no directory");
    const auto list = GetAvailableLocalizations(directory);
    // The pointers found lead into *list, which therefore has to live until the baseline's files
    // are read.
    const TAvailableLocalization* referenceBefore = FindSameLanguage(*list, reference.LangID);
    if (referenceBefore == nullptr)
        throw EOutdatedSource("The baseline " + PathForDisplay(directory) + " holds no file in the language of " +
                              CatalogueDisplayText(reference));
    const TAvailableLocalization* comparisonBefore = FindSameLanguage(*list, comparison.LangID);

    const TStoredEntries referenceNow = TStoredEntries::Read(reference.FileName);
    const TStoredEntries comparisonNow = TStoredEntries::Read(comparison.FileName);
    // A baseline's file that fails is the baseline's fault, not that of the files now.
    auto readBaseline = [](const TAvailableLocalization& entry) {
        try {
            return TStoredEntries::Read(entry.FileName);
        } catch (const EFileError& error) {
            throw EOutdatedSource("The baseline's " + PathForDisplay(entry.FileName) +
                                  " does not load: " + ErrorReportText(error.what()));
        }
    };
    const TStoredEntries referenceThen = readBaseline(*referenceBefore);
    std::optional<TStoredEntries> comparisonThen;
    if (comparisonBefore != nullptr)
        comparisonThen = readBaseline(*comparisonBefore);

    TStateOrigin origin;
    origin.Kind = TStateOrigin::TKind::Baseline;
    origin.Path = PathForDisplay(directory);
    return FindOutdatedAgainstBaseline(referenceNow, comparisonNow, referenceThen,
                                       comparisonThen ? &*comparisonThen : nullptr, origin,
                                       CatalogueDisplayText(comparison));
}

}  // namespace quorvale
