#include "exchange/ImportPlan.h"

#include "core/checks/TextChecks.h"
#include "core/platform/LanguageTags.h"

#include <algorithm>
#include <map>

namespace quorvale {

namespace {

bool IsBlank(char16_t unit) { return unit <= 0x20; }

std::u16string TrimRight(std::u16string text)
{
    while (!text.empty() && IsBlank(text.back()))
        text.pop_back();
    return text;
}

}  // namespace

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
            if (named)
                index = static_cast<int>(k);
        } else if (ExchangeLanguageMatches(file.TargetLanguage, list[k].LangID) && (index < 0 || named)) {
            // A tool may write the reference's name as the original: the language decides.
            index = static_cast<int>(k);
        }
    }
    return index;
}

TImportPlan PlanImport(const TLngDocument& reference, const TLngDocument& comparison,
                       const std::vector<TTransferUnit>& units, bool force)
{
    TImportPlan plan;
    // Each unit's entry in the reference: by its key, or by the reference line it came from.
    std::map<uint32_t, const TLngDocument::TEntry*> byLine;
    for (const TLngDocument::TEntry& entry : reference.Entries())
        byLine[entry.Line] = &entry;
    std::vector<const TLngDocument::TEntry*> found(units.size(), nullptr);
    std::map<TEntryKey, size_t> count;
    for (size_t k = 0; k < units.size(); ++k) {
        const TTransferUnit& unit = units[k];
        if (unit.Key.Module >= 0) {
            found[k] = reference.Find(unit.Key);
            ++count[unit.Key];
        } else if (const auto at = byLine.find(unit.ReferenceLine); at != byLine.end()) {
            found[k] = at->second;
            ++count[at->second->Key];
        }
    }
    std::map<TEntryKey, bool> refusedTwice;

    for (size_t k = 0; k < units.size(); ++k) {
        const TTransferUnit& unit = units[k];
        const TLngDocument::TEntry* english = found[k];
        const TEntryKey key = english != nullptr ? english->Key : unit.Key;
        const auto refuse = [&](std::string reason) {
            plan.Refused.push_back({key, std::move(reason), unit.ReferenceLine});
        };
        if (english == nullptr) {
            refuse(unit.Key.Module >= 0
                       ? "the reference has no such entry"
                       : "line " + std::to_string(unit.ReferenceLine) + " of the reference holds no entry");
            continue;
        }
        if (count[key] > 1) {
            if (!refusedTwice[key])
                refuse("two units for one key");
            refusedTwice[key] = true;
            continue;
        }
        const auto englishText = reference.ValueUtf8(*english);
        if (!englishText || *englishText != unit.Source) {
            refuse("the English changed since the export");
            continue;
        }
        if (unit.Target.empty() || unit.Unfinished) {
            ++plan.Skipped;
            continue;
        }
        if (unit.Target.find_first_of("\r\n") != std::string::npos) {
            refuse("a line break cannot stand in a .lng entry");
            continue;
        }
        const auto target = Utf8ToUtf16(unit.Target);
        if (!target) {
            refuse("the translation is no valid UTF-8");
            continue;
        }
        const std::u16string value = TrimRight(*target);
        if (english->Type == 1) {
            try {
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
            const auto error = std::find_if(issues.begin(), issues.end(),
                                            [](const TIssue& i) { return i.Severity == TSeverity::Error; });
            if (error != issues.end()) {
                refuse(error->Message);
                continue;
            }
        }
        const TLngDocument::TEntry* existing = comparison.Find(key);
        if (existing != nullptr) {
            if (existing->Type != english->Type) {
                refuse("the comparison file holds this key with another type");
                continue;
            }
            if (!existing->Regular) {
                refuse("the entry's line is not in the usual form (MMMM-SSSS-PPPP-T:)");
                continue;
            }
            if (existing->Value == value) {
                ++plan.Unchanged;
                continue;
            }
            ++plan.Updated;
        } else {
            ++plan.Added;
        }
        plan.Edits.push_back({key, english->Type, value});
    }
    plan.NewBytes = plan.Edits.empty() ? comparison.Bytes() : comparison.Apply(plan.Edits);
    return plan;
}

std::string ImportSummary(const std::string& fileName, const TImportPlan& plan)
{
    std::string text =
        fileName + ": " + std::to_string(plan.Added) + " added, " + std::to_string(plan.Updated) + " updated, ";
    if (plan.Unchanged > 0)
        text += std::to_string(plan.Unchanged) + " unchanged, ";
    text += std::to_string(plan.Skipped) + " skipped (unfinished), " + std::to_string(plan.Refused.size()) + " refused";
    if (!plan.Refused.empty()) {
        text += " (";
        for (size_t k = 0; k < plan.Refused.size(); ++k)
            text += (k > 0 ? "; " : "") +
                    (plan.Refused[k].Key.Module >= 0 ? EntryKeyText(plan.Refused[k].Key)
                                                     : "line " + std::to_string(plan.Refused[k].ReferenceLine)) +
                    ": " + plan.Refused[k].Reason;
        text += ")";
    }
    return text;
}

}  // namespace quorvale
