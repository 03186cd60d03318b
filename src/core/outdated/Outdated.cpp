// Outdated items: the values of a file as stored, and the two rules (over history, against a baseline).
#include "core/outdated/Outdated.h"

#include "core/compare/Comparison.h"
#include "core/lng/EntryKey.h"
#include "core/lng/Scanner.h"
#include "core/platform/Platform.h"
#include "core/text/Unicode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

namespace quorvale {

namespace {

// Days since 1970-01-01 to a civil date.
void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day)
{
    // Counts from 0000-03-01, which puts the leap day at the end of a year. Day 0 becomes 719468:
    // era 4, day 135080 of it, year 369, day 306 of that, month 10, so 1 January 1970.
    days += 719468;
    // An era is 400 years or 146097 days. Division truncates toward zero, so negative days are
    // lowered first to round down: -1 gives era -1 and day 146096 of it.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);
    // Takes out the leap days before dividing by 365. The last term matters on day 146096 alone,
    // which would otherwise give year 400 instead of 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Five months from March on have 153 days together, so one division finds the month, 0 for
    // March up to 11 for February.
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close a year counted from March but belong to the next civil year.
    year = static_cast<int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Values as stored

TStoredEntries TStoredEntries::Parse(std::string_view bytes, const std::string& fileName)
{
    // The name as given: a path in a repository is shown as it stands.
    CheckByteOrderMark(bytes, fileName, fileName);

    // The text gets its full size at once: without the two bytes of the mark, 202 bytes make 100
    // units. The views taken of it below stay valid because it is not resized until the last line
    // is read.
    TStoredEntries result;
    // The lines one after the other without their LFs; a value lies in them as its line holds it.
    result.FText.resize((bytes.size() - 2) / 2);
    size_t used = 0;
    TEntryOrder order(fileName);
    uint64_t lineNumber = 0;
    ForEachLine(bytes, [&](const TLineBytes& where) {
        const size_t lineStart = used;
        used += CopyUnitsWithoutLF(result.FText.data() + used, bytes, where.Begin, where.End);
        const std::u16string_view line(result.FText.data() + lineStart, used - lineStart);
        // The header line and header entries 0000 and 0001 are passed over, as the loader does.
        if (++lineNumber <= 3 || IsBlankLine(line) || IsCommentLine(line))
            return;

        const TEntryFields fields = ReadEntryFields(line);
        order.Next(fields, lineNumber);
        const std::u16string_view value = EntryValue(line);
        if (fields.Type == 1)
            (void)EntryInteger(value, fileName, lineNumber);  // an integer must read as one, as the loader reads it
        TEntry entry;
        entry.Key = ItemKey(fields.Module, fields.Submodule, fields.Prop);
        // The value is the tail of its line, so its start follows from the lengths: a line at 40
        // with 30 units and a value of 12 gives 40 + 18 = 58.
        entry.Offset = static_cast<uint32_t>(lineStart + (line.size() - value.size()));
        entry.Length = static_cast<uint32_t>(value.size());
        entry.Line = static_cast<uint32_t>(std::min<uint64_t>(lineNumber, UINT32_MAX));
        entry.Type = static_cast<uint8_t>(fields.Type);
        // Entries stay in line order and are not sorted here, while Find and ForEachShared need
        // ascending keys.
        result.FEntries.push_back(entry);
    });
    result.FText.resize(used);
    return result;
}

TStoredEntries TStoredEntries::Read(const std::string& fileName)
{
    TFileStream file(fileName);
    std::string bytes(static_cast<size_t>(file.Size()), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        const size_t n = file.Read(bytes.data() + got, bytes.size() - got);
        if (n == 0)
            break;
        got += n;
    }
    // If the file ended before its stated size, the rest of the buffer is zero bytes, which Parse
    // would take for text.
    bytes.resize(got);
    return Parse(bytes, fileName);
}

TStoredEntries TStoredEntries::FromValues(std::span<const TValue> values)
{
    TStoredEntries result;
    // Counted from 4, the first line at which Parse takes entries. The numbers follow the order
    // given, not the key order that the sort makes.
    uint32_t line = 4;
    for (const TValue& value : values) {
        TEntry entry;
        entry.Key = value.Key;
        entry.Offset = static_cast<uint32_t>(result.FText.size());
        entry.Length = static_cast<uint32_t>(value.Value.size());
        entry.Line = line++;
        entry.Type = value.Type;
        result.FText += value.Value;
        result.FEntries.push_back(entry);
    }
    std::sort(result.FEntries.begin(), result.FEntries.end(),
              [](const TEntry& a, const TEntry& b) { return a.Key < b.Key; });
    return result;
}

// A binary search, which needs ascending keys. The pointer leads into FEntries and is valid only
// while that list stays unchanged.
const TStoredEntries::TEntry* TStoredEntries::Find(int64_t key) const
{
    const auto found = std::lower_bound(FEntries.begin(), FEntries.end(), key,
                                        [](const TEntry& entry, int64_t k) { return entry.Key < k; });
    return found != FEntries.end() && found->Key == key ? &*found : nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// What a result says

std::string TStateOrigin::ShortText() const
{
    switch (Kind) {
    case TKind::Commit: return Commit.substr(0, 7);
    case TKind::WorkingFiles: return "the files on disk";
    case TKind::Baseline: return Path;
    }
    return {};
}

std::string TStateOrigin::DateText() const
{
    if (Kind != TKind::Commit)
        return {};
    // Time is in seconds and Offset in minutes, so the date is the origin's local one: 84600 with
    // Offset 60 gives 88200, already 1970-01-02 and not 1970-01-01.
    const int64_t local = Time + static_cast<int64_t>(Offset) * 60;
    int64_t days = local / 86400;
    // Division truncates toward zero, so a time before 1970 that is not midnight needs one day
    // less: -1 gives 0, then -1, hence 1969-12-31.
    if (local % 86400 < 0)
        --days;
    int64_t year;
    unsigned month, day;
    CivilFromDays(days, year, month, day);
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u", static_cast<long long>(year), month, day);
    return text;
}

std::string OutdatedKeyText(const TOutdatedItem& item)
{
    return EntryKeyText(TEntryKey{item.Module, item.Submodule, item.Prop});
}

std::string Utf8Text(std::u16string_view text) { return Utf16ToUtf8Replacing(text); }

namespace {

void SplitKey(int64_t key, TOutdatedItem& item)
{
    // Prop and Submodule take four decimal digits each, Module the rest: 1200340056 comes apart
    // into 12, 34 and 56.
    item.Module = static_cast<int32_t>(key / 100000000);
    item.Submodule = static_cast<int32_t>(key / 10000 % 10000);
    item.Prop = static_cast<int32_t>(key % 10000);
}

// The item for key K as R and L hold it now.
TOutdatedItem NowItem(const TStoredEntries& referenceNow, const TStoredEntries::TEntry& reference,
                      const TStoredEntries& comparisonNow, const TStoredEntries::TEntry& comparison)
{
    TOutdatedItem item;
    SplitKey(reference.Key, item);
    item.Line = reference.Line;
    item.TranslationLine = comparison.Line;
    item.Type = reference.Type;
    item.Text = referenceNow.Value(reference);
    item.Translation = comparisonNow.Value(comparison);
    item.TranslationType = comparison.Type;
    return item;
}

// Calls `both` for each key that both lists hold, in key order.
template <typename F>
void ForEachShared(const TStoredEntries& a, const TStoredEntries& b, F both)
{
    const auto ea = a.Entries();
    const auto eb = b.Entries();
    size_t i = 0, j = 0;
    // The side with the smaller key moves on, so one pass is enough, provided both lists ascend.
    // Keys 1, 3, 5 against 3, 4, 5 call `both` for 3 and 5.
    while (i < ea.size() && j < eb.size()) {
        if (ea[i].Key < eb[j].Key)
            ++i;
        else if (eb[j].Key < ea[i].Key)
            ++j;
        else
            both(ea[i++], eb[j++]);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The rule over history

void TOutdatedRule::Record(int64_t key, const TOutdatedState& state, size_t origin)
{
    TBase base;
    base.Origin = origin;
    base.State = FStates;
    // Where the state has no reference, or the reference lacks the key, Value stays unset and
    // Finish passes the key over for want of earlier English.
    if (state.Reference != nullptr) {
        if (const auto* entry = state.Reference->Find(key)) {
            base.Value = std::u16string(state.Reference->Value(*entry));
            base.Type = entry->Type;
        }
    }
    FPending.emplace_back(key, std::move(base));
}

// States have to come oldest first, as each is compared only with the one before. A key's base is
// the reference value where its translation last changed, so a later change replaces it.
void TOutdatedRule::AddState(const TOutdatedState& state)
{
    const auto& now = state.Comparison;
    // The same object as before means no translation changed: no origin is added, yet the state is
    // counted. If states 0 and 1 share one file and 2 has another, state 2 has origin 1.
    if (now != nullptr && now != FLastComparison) {
        const size_t origin = FOrigins.size();
        FOrigins.push_back(state.Origin);
        if (FFirstComparisonState == SIZE_MAX)
            FFirstComparisonState = FStates;
        // The keys whose value in L differs from the state before, or that first appear in it. A key that
        // L drops needs nothing: should it come back, it appears anew.
        const auto current = now->Entries();
        if (FLastComparison == nullptr) {
            for (const auto& entry : current)
                Record(entry.Key, state, origin);
        } else {
            const TStoredEntries& before = *FLastComparison;
            const auto previous = before.Entries();
            size_t j = 0;
            // Both lists ascend, so j only moves forward. From 1:a, 2:b to 1:a, 2:c, 3:d this
            // records 2 and 3.
            for (const auto& entry : current) {
                while (j < previous.size() && previous[j].Key < entry.Key)
                    ++j;
                if (j == previous.size() || previous[j].Key != entry.Key || !now->SameValue(entry, before, previous[j]))
                    Record(entry.Key, state, origin);
            }
        }
        // Into the bases, which stay sorted by key: most states change a few keys in place.
        std::vector<std::pair<int64_t, TBase>> added;
        // Pending keys ascend, so `added` is sorted as the merge needs. With bases 10, 20, 40 and
        // pending 20, 30, the base of 20 is replaced and 30 is appended, then merged in before 40.
        for (auto& pending : FPending) {
            const auto found =
                std::lower_bound(FBases.begin(), FBases.end(), pending.first,
                                 [](const std::pair<int64_t, TBase>& base, int64_t key) { return base.first < key; });
            if (found != FBases.end() && found->first == pending.first)
                found->second = std::move(pending.second);
            else
                added.push_back(std::move(pending));
        }
        FPending.clear();
        if (!added.empty()) {
            const size_t middle = FBases.size();
            std::move(added.begin(), added.end(), std::back_inserter(FBases));
            std::inplace_merge(FBases.begin(), FBases.begin() + static_cast<std::ptrdiff_t>(middle), FBases.end(),
                               [](const auto& a, const auto& b) { return a.first < b.first; });
        }
    }
    // Must follow the walk, since `before` refers to the old object. Null after a state without
    // the file makes every key count as new later.
    FLastComparison = now;
    ++FStates;
}

TOutdatedResult TOutdatedRule::Finish(const TOutdatedState& now)
{
    // The present is the last state, so a translation changed just now gets the present English as
    // its base and is not listed.
    AddState(now);
    TOutdatedResult result;
    if (now.Reference == nullptr || now.Comparison == nullptr)
        return result;
    std::vector<size_t> originIndex(FOrigins.size(), SIZE_MAX);
    const TStoredEntries& referenceNow = *now.Reference;
    const TStoredEntries& comparisonNow = *now.Comparison;
    size_t b = 0;
    ForEachShared(referenceNow, comparisonNow, [&](const auto& reference, const auto& comparison) {
        while (b < FBases.size() && FBases[b].first < reference.Key)
            ++b;
        if (b == FBases.size() || FBases[b].first != reference.Key)
            return;
        const TBase& base = FBases[b].second;
        // A value already there in the first state that has the file may be older than that
        // commit. The test comes before the one for a change, so entries that are not outdated set
        // HistoryEnds too.
        if (base.State == FFirstComparisonState && FOrigins[base.Origin].Kind == TStateOrigin::TKind::Commit) {
            result.HistoryEnds = true;
            result.HistoryEnd = FOrigins[base.Origin];
        }
        // The type counts as well: the text "1" turned into the integer 1 is a change though the
        // characters agree.
        if (!base.Value || (base.Type == reference.Type && *base.Value == referenceNow.Value(reference)))
            return;
        TOutdatedItem item = NowItem(referenceNow, reference, comparisonNow, comparison);
        item.Was = *base.Value;
        item.WasType = base.Type;
        // Only origins that an item uses get into the result: items from origins 3, 1, 3 make the
        // list 3, 1 and the indices 0, 1, 0.
        if (originIndex[base.Origin] == SIZE_MAX) {
            originIndex[base.Origin] = result.Origins.size();
            result.Origins.push_back(FOrigins[base.Origin]);
        }
        item.Origin = originIndex[base.Origin];
        result.Items.push_back(std::move(item));
    });
    return result;
}

TOutdatedResult FindOutdatedInHistory(std::span<const TOutdatedState> states)
{
    TOutdatedRule rule;
    if (states.empty())
        return {};
    // Stops short of the last state, which Finish adds itself. A single state lists nothing, as
    // each base is then the present English.
    for (size_t k = 0; k + 1 < states.size(); ++k)
        rule.AddState(states[k]);
    return rule.Finish(states.back());
}

// ---------------------------------------------------------------------------------------------------------
// The rule against a baseline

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
        if (before == nullptr || referenceBefore.SameValue(*before, referenceNow, reference))
            return;
        if (comparisonBefore != nullptr) {
            const auto* translated = comparisonBefore->Find(comparison.Key);
            // A translation the baseline lacks or holds differently counts as made later. When
            // "Save" became "Save all", an unchanged "Sichern" is listed, but one that now reads
            // "Alles sichern" is not.
            if (translated == nullptr || !comparisonBefore->SameValue(*translated, comparisonNow, comparison))
                return;
        }
        TOutdatedItem item = NowItem(referenceNow, reference, comparisonNow, comparison);
        item.Was = referenceBefore.Value(*before);
        item.WasType = before->Type;
        item.Origin = 0;
        result.Items.push_back(std::move(item));
    });
    return result;
}

const TAvailableLocalization* FindSameLanguage(const TAvailableLocalizationList& list, uint16_t langID)
{
    // Two passes keep list order from deciding: asked for 0x0807, a list of 0x0407 and 0x0807
    // gives the second, and only without it the first.
    for (const auto& entry : list)
        if (entry.LangID == langID)
            return &entry;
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
    // The call gets a bare pointer into comparisonThen, which lives until it returns, or null
    // where the baseline has no such file.
    return FindOutdatedAgainstBaseline(referenceNow, comparisonNow, referenceThen,
                                       comparisonThen ? &*comparisonThen : nullptr, origin,
                                       CatalogueDisplayText(comparison));
}

}  // namespace quorvale
