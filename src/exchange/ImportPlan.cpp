/*
 * Decides what becomes of each unit of an exchange file and puts the outcome into words.
 * PlanImport first finds the entry of every unit and counts the units per entry, then takes the
 * units one by one through a row of tests, where the first that applies settles the unit as
 * refused, skipped, unchanged or in conflict. What passes them all becomes an edit holding the old
 * and the new value. Nothing is written here; the plan is plain data that the text functions read.
 */
#include "exchange/ImportPlan.h"

#include "core/checks/TextChecks.h"
#include "core/platform/LanguageTags.h"
#include "exchange/Exchange.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>

namespace quorvale {

namespace {

// Counts every unit up to the space as blank, tabs and other control characters included; a
// no-break space (U+00A0) is not.
bool IsBlank(char16_t unit) { return unit <= 0x20; }

// TLngDocument trims the end of the values it reads, so a translation must lose its trailing
// blanks too before the two are compared. Leading blanks stay.
std::u16string TrimRight(std::u16string text)
{
    while (!text.empty() && IsBlank(text.back()))
        text.pop_back();
    return text;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string LangIDHex(uint16_t langID)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", langID);
    return text;
}

}  // namespace

// Compares in three steps: the same identifier, two identifiers with the same tag, and, for a tag
// without a region or script, the same primary language in the low ten bits. So "de" agrees with
// 0x0407 and 0x0807, both 7 in those bits, while "de-DE" does not agree with 0x0807. A tag that
// gives no identifier agrees with nothing.
bool ExchangeLanguageMatches(const std::string& tag, uint16_t langID)
{
    const auto fileLangID = LangIDFromLanguageTag(tag);
    if (!fileLangID)
        return false;
    if (*fileLangID == langID || LanguageTagFromLangID(*fileLangID) == LanguageTagFromLangID(langID))
        return true;
    return tag.find_first_of("-_") == std::string::npos && (*fileLangID & 0x3FF) == (langID & 0x3FF);
}

int FindExchangeTarget(const TAvailableLocalizationList& list, const TTransferFile& file)
{
    int index = -1;
    for (size_t k = 0; k < list.size(); ++k) {
        const bool named = !file.Original.empty() && ExtractFileName(list[k].FileName) == file.Original;
        if (file.TargetLanguage.empty()) {
            // The loop does not stop at a match, so of several files with that name the last is
            // taken.
            if (named)
                index = static_cast<int>(k);
        } else if (ExchangeLanguageMatches(file.TargetLanguage, list[k].LangID) && (index < 0 || named)) {
            // A tool may write the reference's name as the original: the language decides.
            index = static_cast<int>(k);
        }
    }
    return index;
}

void CheckExchangeLanguages(const std::string& exchangeFile, const TTransferFile& file,
                            const TAvailableLocalization& comparison)
{
    for (const TLanguageMention& mention : file.Languages) {
        if (ExchangeLanguageMatches(mention.Tag, comparison.LangID))
            continue;
        throw EExchangeFormat((mention.Where == "the header" ? std::string("the header") : "this " + mention.Where) +
                                  " is for " + mention.Tag + ", but " + ExtractFileName(comparison.FileName) + " is " +
                                  LanguageTagFromLangID(comparison.LangID) + " (" + LangIDHex(comparison.LangID) +
                                  "): one exchange file goes into the file of its one language",
                              exchangeFile, mention.Line);
    }
}

// Runs in two passes because a duplicate can only be told once all units have their entry. `force`
// lifts the placeholder and access key checks and the conflict test; the other refusals stand
// regardless.
TImportPlan PlanImport(const TLngDocument& reference, const TLngDocument& comparison,
                       const std::vector<TTransferUnit>& units, bool force)
{
    TImportPlan plan;
    // A unit's entry: the one its keys name, or (without a key) the one at its reference line, where that
    // holds the unit's English and no other entry does.
    std::map<uint32_t, const TLngDocument::TEntry*> byLine;
    std::unordered_map<std::string, size_t> holding;  // English text: how many entries hold it
    // The two indexes are filled only when some unit names no key at all. Otherwise they stay
    // empty, which does no harm, as only such a unit looks into them.
    if (std::any_of(units.begin(), units.end(),
                    [](const TTransferUnit& u) { return u.Key.Module < 0 && !u.ReferenceKey && !u.Base; })) {
        for (const TLngDocument::TEntry& entry : reference.Entries()) {
            byLine[entry.Line] = &entry;
            if (const auto text = reference.ValueUtf8(entry))
                ++holding[*text];
        }
    }
    std::vector<const TLngDocument::TEntry*> found(units.size(), nullptr);
    std::vector<std::string> unplaced(units.size());
    std::map<TEntryKey, size_t> count;
    for (size_t k = 0; k < units.size(); ++k) {
        const TTransferUnit& unit = units[k];
        // The keys it names: one, or two that differ.
        std::optional<TEntryKey> first, second;
        // A negative module means that the unit has no key of its own. Two differing keys are
        // enough for a refusal, so a third is not kept.
        for (const std::optional<TEntryKey>& key :
             {unit.Key.Module >= 0 ? std::optional<TEntryKey>(unit.Key) : std::nullopt, unit.ReferenceKey,
              unit.Base ? std::optional<TEntryKey>(unit.Base->Key) : std::nullopt}) {
            if (key && !first)
                first = key;
            else if (key && *key != *first && !second)
                second = key;
        }
        if (second) {
            // The smaller key comes first, so the message does not depend on which place named
            // which key.
            unplaced[k] = "the unit names two entries, " + EntryKeyText(std::min(*first, *second)) + " and " +
                          EntryKeyText(std::max(*first, *second));
        } else if (first) {
            found[k] = reference.Find(*first);
            if (found[k] == nullptr)
                unplaced[k] = "the reference has no entry " + EntryKeyText(*first);
        } else if (const auto at = byLine.find(unit.ReferenceLine); at == byLine.end()) {
            unplaced[k] = "the unit names no key, and line " + std::to_string(unit.ReferenceLine) +
                          " of the reference holds no entry";
        } else if (const auto english = reference.ValueUtf8(*at->second); !english || *english != unit.Source) {
            unplaced[k] = "the unit names no key, and the English at line " + std::to_string(unit.ReferenceLine) +
                          " of the reference is now " + Quoted(english.value_or("")) + ", so it cannot be placed";
        } else if (const size_t n = holding[unit.Source]; n > 1) {
            // Even a match at the right line is refused when the text is not unique: with "Open"
            // in three entries, a line number could point to another of them after an edit of the
            // reference.
            unplaced[k] = "the unit names no key, and " + std::to_string(n) +
                          " entries of the reference hold its English; equal texts are not told apart by their place";
        } else {
            found[k] = at->second;
        }
        // Counted before any unit is judged, so that the first of two units for one entry is
        // refused as well as the second.
        if (found[k] != nullptr)
            ++count[found[k]->Key];
    }
    std::set<TEntryKey> refusedTwice;

    for (size_t k = 0; k < units.size(); ++k) {
        const TTransferUnit& unit = units[k];
        const TLngDocument::TEntry* english = found[k];
        const TEntryKey key = english != nullptr ? english->Key : unit.Key;
        const auto refuse = [&](std::string reason) {
            TRefusal refusal;
            refusal.Key = key;
            refusal.Reason = std::move(reason);
            refusal.Line = unit.Line;
            refusal.Source = unit.Source;
            plan.Refused.push_back(std::move(refusal));
        };
        if (english == nullptr) {
            refuse(unplaced[k]);
            continue;
        }
        if (count[key] > 1) {
            // Three units for one entry give one refusal, and none of the three is taken.
            if (refusedTwice.insert(key).second)
                refuse("two units for one entry");
            continue;
        }
        const auto englishText = reference.ValueUtf8(*english);
        if (!englishText || *englishText != unit.Source) {
            refuse("the English changed since the export; it is now " + Quoted(englishText.value_or("")));
            continue;
        }
        // Comes after the test of the English, so an unfinished unit whose English changed is
        // refused, not skipped.
        if (unit.Target.empty() || unit.Unfinished) {
            ++plan.Skipped;
            continue;
        }
        const auto target = Utf8ToUtf16(unit.Target);
        if (!target || CharacterALngTextCannotCarry(std::u16string_view(*target))) {
            // The readers refuse such a file; units made otherwise are refused here.
            refuse("the translation holds a character that a .lng text cannot carry");
            continue;
        }
        const std::u16string value = TrimRight(*target);
        if (english->Type == 1) {
            try {
                // Called only for its exception; the value that gets written is the trimmed text,
                // not the number.
                StrToNumber(unit.Target);
            } catch (const EConvertError&) {
                // Worded here: the conversion's own message takes the text for the program's code page.
                refuse("'" + unit.Target + "' is not a valid integer value");
                continue;
            }
        } else if (!force) {
            std::vector<TIssue> issues;
            CheckPlaceholder(unit.Source, unit.Target, issues);
            CheckAccelerator(unit.Source, unit.Target, issues);
            // Only issues of severity Error refuse the unit, and the first of them gives the
            // reason; lesser ones pass without a word.
            const auto error = std::find_if(issues.begin(), issues.end(),
                                            [](const TIssue& i) { return i.Severity == TSeverity::Error; });
            if (error != issues.end()) {
                refuse(error->Message);
                continue;
            }
        }
        const TLngDocument::TEntry* existing = comparison.Find(key);
        std::optional<TLngValue> now;
        if (existing != nullptr) {
            if (existing->Type != english->Type) {
                refuse("the comparison file holds this entry with another type");
                continue;
            }
            if (!existing->Regular) {
                refuse("the entry's line is not in the usual form (MMMM-SSSS-PPPP-T:)");
                continue;
            }
            // Stands before the conflict test: when someone has already entered the same
            // translation, the unit counts as unchanged, although the entry differs from what the
            // export saw.
            if (existing->Value == value) {
                ++plan.Unchanged;
                continue;
            }
            // `now` stays empty when the comparison lacks the entry, and the tests below read that
            // as absent.
            now = TLngValue{existing->Type, existing->Value};
        }
        // Three ways: the entry as the export saw it, as the file holds it now, and the translation. Only an
        // entry that stayed as it was takes the translation; where the unit records nothing, only an entry
        // that the file lacks.
        const bool unchangedSinceExport = unit.Base ? BaseRecordHolds(*unit.Base, now) : !now;
        if (!unchangedSinceExport && !force) {
            TRefusal refusal;
            refusal.Key = key;
            refusal.Line = unit.Line;
            refusal.Source = unit.Source;
            refusal.Conflict = true;
            refusal.Recorded = unit.Base.has_value();
            // A base record without a hash stands for an entry that was absent at the export.
            refusal.ExportedAbsent = unit.Base && !unit.Base->Hash;
            if (now)
                refusal.Now = Utf16ToUtf8(now->Text);
            refusal.NowLine = existing != nullptr ? existing->Line : 0;
            refusal.Yours = unit.Target;
            plan.Refused.push_back(std::move(refusal));
            ++plan.Conflicts;
            continue;
        }
        // Goes by what the file holds now, not at the export: with `force`, an entry removed since
        // then counts as added.
        ++(now ? plan.Updated : plan.Added);
        // The old value travels with the edit, so that a change made between planning and writing
        // can be noticed.
        plan.Edits.push_back({key, now, TLngValue{english->Type, value}});
    }
    return plan;
}

std::string ImportSummary(const std::string& fileName, const TImportPlan& plan)
{
    std::string text =
        fileName + ": " + std::to_string(plan.Added) + " added, " + std::to_string(plan.Updated) + " updated, ";
    if (plan.Unchanged > 0)
        text += std::to_string(plan.Unchanged) + " unchanged, ";
    // `Refused` holds the conflicts too, so they are taken off here and told apart: three refusals
    // with one conflict read "2 refused, 1 conflict".
    text += std::to_string(plan.Skipped) + " skipped (unfinished), " +
            std::to_string(plan.Refused.size() - plan.Conflicts) + " refused";
    if (plan.Conflicts > 0)
        text += ", " + std::to_string(plan.Conflicts) + (plan.Conflicts == 1 ? " conflict" : " conflicts");
    return text;
}

std::string RefusalText(const TRefusal& refusal, const std::string& exchangeFile, const std::string& comparisonFile)
{
    std::string text = exchangeFile;
    if (refusal.Line != 0)
        text += ":" + std::to_string(refusal.Line);
    text += refusal.Conflict ? ": conflict: " : ": refused: ";
    if (refusal.Key.Module >= 0)
        text += EntryKeyText(refusal.Key) + " ";
    // Cuts by bytes: a text of 60 stays whole, one of 61 becomes its first 57 and three dots.
    text += Quoted(refusal.Source.size() > 60 ? refusal.Source.substr(0, 57) + "..." : refusal.Source) + ": ";
    if (!refusal.Conflict)
        return text + refusal.Reason + "\n";
    // `Recorded` must be asked first, as without a base record `ExportedAbsent` is false and would
    // say nothing. The plan makes an unrecorded conflict only where the file holds the entry, so
    // the wording about a translation there now holds.
    if (!refusal.Recorded)
        text += exchangeFile + " does not say what " + comparisonFile + " held at the export, and " + comparisonFile +
                " holds a translation now";
    else if (refusal.ExportedAbsent)
        text += "someone translated it in " + comparisonFile + " after the export";
    else if (!refusal.Now)
        text += "someone removed its translation from " + comparisonFile + " after the export";
    else
        text += "someone changed its translation in " + comparisonFile + " after the export";
    text += "; yours was not taken\n";
    const std::string now = refusal.Now ? Quoted(*refusal.Now) : "no translation";
    const std::string where =
        refusal.NowLine != 0 ? comparisonFile + ":" + std::to_string(refusal.NowLine) : comparisonFile;
    text += "    now in " + where + ": " + now + "\n";
    // The padding sets both texts in one column: "    now in ", the place and ": " take 13
    // characters more than the place, and so do the 10 of "    yours:" with its blanks.
    text += "    yours:" + std::string(where.size() + 3, ' ') + Quoted(refusal.Yours) + "\n";
    return text;
}

std::string RefusalsText(const TImportPlan& plan, const std::string& exchangeFile, const std::string& comparisonFile)
{
    // Keeps the order of the units; each text ends its own line, so no separator is needed, and a
    // plan without refusals gives an empty text.
    std::string text;
    for (const TRefusal& refusal : plan.Refused)
        text += RefusalText(refusal, exchangeFile, comparisonFile);
    return text;
}

}  // namespace quorvale
