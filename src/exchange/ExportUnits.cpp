/*
 * Collects units in a map by key over three passes: missing entries, outdated ones, then those the
 * checks complain about. Each pass first builds the source side of a unit through `base` and,
 * where a translation may exist, adds it through `translation`; a text that cannot travel goes to
 * `leftOut` instead. The passes must run in this order, since the last one adds its note to a unit
 * that an earlier pass made. The map gives the result its key order.
 */
#include "exchange/ExportUnits.h"

#include "core/checks/PairChecks.h"

#include <algorithm>
#include <map>

namespace quorvale {

namespace {

// Why a text cannot go into an exchange file; empty when it can.
std::string CannotCarry(const std::optional<std::string>& utf8)
{
    // The absent text is tested first, because the next check dereferences it.
    if (!utf8)
        return "the text is no valid Unicode (a lone surrogate) or not in the usual form";
    if (!XmlCanCarry(*utf8))
        return "the text holds a control character that XML 1.0 cannot carry";
    return {};
}

}  // namespace

bool XmlCanCarry(std::string_view utf8)
{
    // Works on bytes without decoding: in UTF-8 the bytes of a multi-byte character are 0x80 or
    // above, so a byte below 0x20 is a control character by itself. The mask 0xFE drops the last
    // bit, so that BE and BF both match, while EF BF BD (U+FFFD) gives BC and passes.
    for (size_t k = 0; k < utf8.size(); ++k) {
        const auto b = static_cast<unsigned char>(utf8[k]);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r')
            return false;
        // U+FFFE and U+FFFF: EF BF BE, EF BF BF.
        if (b == 0xEF && k + 2 < utf8.size() && static_cast<unsigned char>(utf8[k + 1]) == 0xBF &&
            (static_cast<unsigned char>(utf8[k + 2]) & 0xFE) == 0xBE)
            return false;
    }
    return true;
}

TTransferFile CollectExportUnits(const TLngDocument& reference, const TAvailableLocalization& referenceEntry,
                                 const TLngDocument& comparison, const TAvailableLocalization& comparisonEntry,
                                 const TLocalization& referenceTree, const TLocalization& comparisonTree,
                                 const TExportRequest& request, std::vector<TLeftOut>& leftOut)
{
    TTransferFile file;
    file.Original = ExtractFileName(comparisonEntry.FileName);
    file.ReferenceFile = ExtractFileName(referenceEntry.FileName);

    std::map<TEntryKey, TTransferUnit> units;
    // Makes or refreshes the unit of a reference entry, or lists the entry and returns null. The
    // text is checked before `units[entry.Key]`, which would otherwise leave an empty unit behind.
    // The pointer stays valid while other units are added, as a std::map does not move its
    // elements.
    const auto base = [&](const TLngDocument::TEntry& entry, TItemKind kind) -> TTransferUnit* {
        const auto source = reference.ValueUtf8(entry);
        if (const std::string why = CannotCarry(source); !why.empty()) {
            leftOut.push_back({entry.Key, why});
            return nullptr;
        }
        TTransferUnit& unit = units[entry.Key];
        unit.Key = entry.Key;
        // What the comparison holds there now, for the import to tell a later change from the translator's.
        const TLngDocument::TEntry* held = comparison.Find(entry.Key);
        unit.Base = BaseRecordOf(
            entry.Key, held != nullptr ? std::optional<TLngValue>(TLngValue{held->Type, held->Value}) : std::nullopt);
        unit.Kind = kind;
        unit.Integer = entry.Type == 1;
        unit.Source = *source;
        unit.ReferenceLine = entry.Line;
        return &unit;
    };
    // The current translation of a unit, when it can travel; false (after listing the unit) when not.
    const auto translation = [&](TTransferUnit& unit) {
        // No entry in the comparison is no failure: the target stays empty and the unit goes on.
        const TLngDocument::TEntry* entry = comparison.Find(unit.Key);
        if (entry == nullptr)
            return true;
        const auto text = comparison.ValueUtf8(*entry);
        if (const std::string why = CannotCarry(text); !why.empty()) {
            leftOut.push_back({unit.Key, "the translation: " + why});
            // Takes out the unit that `base` has just put in, so `unit` and the caller's pointer
            // dangle from here on; after false a caller must go to its next item without touching
            // them.
            units.erase(unit.Key);
            return false;
        }
        unit.Target = *text;
        return true;
    };

    if (request.Missing) {
        for (const TLngDocument::TEntry& entry : reference.Entries()) {
            if ((entry.Type == 1 && !request.Integers) || comparison.Find(entry.Key) != nullptr)
                continue;
            if (TTransferUnit* unit = base(entry, TItemKind::Missing))
                unit->Note = "Missing in " + file.Original + ".";
        }
    }
    if (request.Outdated) {
        for (const TOutdatedInput& item : request.OutdatedItems) {
            const TLngDocument::TEntry* entry = reference.Find(item.Key);
            // A key that the reference does not hold is passed over without being listed in
            // `leftOut`.
            if (entry == nullptr || (entry->Type == 1 && !request.Integers))
                continue;
            // The former English is checked by itself and before `base`, as it goes into both
            // `OldSource` and the note and is no part of what `base` checks.
            if (!XmlCanCarry(item.Was)) {
                leftOut.push_back({item.Key, "the English that was translated holds a control character"});
                continue;
            }
            TTransferUnit* unit = base(*entry, TItemKind::Outdated);
            if (unit == nullptr || !translation(*unit))
                continue;
            // PlanImport skips a unit with this flag even when it has a target, so the old
            // translation is not taken back as if it were new.
            unit->Unfinished = true;
            unit->OldSource = item.Was;
            unit->Note = "The English changed since the translation. It was: " + item.Was;
        }
    }
    if (request.Suspicious) {
        TCheckSet checks = TCheckSet::Defaults();
        checks.Remove(TCheck::Missing).Remove(TCheck::Unnecessary).Remove(TCheck::Type);
        // Gathers the findings by key first, because one entry can have several: two of them give
        // one note, "name: message name: message", and one unit.
        std::map<TEntryKey, std::string> notes;
        for (const TFinding& finding : CheckPair(referenceTree, comparisonTree, checks)) {
            if (!finding.HasKey)
                continue;
            std::string& note = notes[TEntryKey{finding.Module, finding.Submodule, finding.Prop}];
            note += std::string(note.empty() ? "" : " ") + CheckInfo(finding.Check).Name + ": " + finding.Message;
        }
        for (const auto& [key, note] : notes) {
            const TLngDocument::TEntry* entry = reference.Find(key);
            if (entry == nullptr || (entry->Type == 1 && !request.Integers))
                continue;
            // The unit keeps its kind and its texts and only gains the note.
            if (const auto known = units.find(key); known != units.end()) {
                known->second.Note += " " + note;
                continue;
            }
            TTransferUnit* unit = base(*entry, TItemKind::Suspicious);
            if (unit == nullptr || !translation(*unit))
                continue;
            unit->Unfinished = true;
            unit->Note = note;
        }
    }
    for (auto& [key, unit] : units)
        file.Units.push_back(std::move(unit));
    // Sorts the whole list, with whatever the caller had in it before the call.
    std::sort(leftOut.begin(), leftOut.end(), [](const TLeftOut& a, const TLeftOut& b) { return a.Key < b.Key; });
    return file;
}

}  // namespace quorvale
