// What a rule of outdated items finds, as the faces show it.
#include "core/outdated/OutdatedResult.h"

#include "core/lng/EntryKey.h"
#include "core/text/Unicode.h"

#include <cstdio>

namespace quorvale {

namespace {

// Days since 1970-01-01 to a civil date.
void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day)
{
    // The shift puts day 0 on 0000-03-01, so that years start in March and a leap day comes last
    // in its year; 400 such years are 146097 days. For 1970-01-01 the sum is 719468: era 4, day
    // 135080 in it, year 369, day 306 of that year, which comes out as 1 January.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close a year that began in March, so they belong to the next civil
    // year: 1600 + 369 + 1 is 1970.
    year = static_cast<int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
}

}  // namespace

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
    const int64_t local = Time + static_cast<int64_t>(Offset) * 60;
    int64_t days = local / 86400;
    // Division rounds toward zero, so a moment before 1970 needs one day less: a local time of -1
    // gives day 0, then -1, which is 1969-12-31.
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
    // The key holds four decimal digits for the submodule, four for the property and the module
    // above them: 1200340005 splits into 12, 34 and 5.
    item.Module = static_cast<int32_t>(key / 100000000);
    item.Submodule = static_cast<int32_t>(key / 10000 % 10000);
    item.Prop = static_cast<int32_t>(key % 10000);
}

}  // namespace

// The key comes from `reference` alone, so both entries must have the same one. Was, WasType and
// Origin keep their defaults here. The values are copied, so the item does not depend on the two
// files afterwards.
TOutdatedItem OutdatedItemNow(const TStoredEntries& referenceNow, const TStoredEntries::TEntry& reference,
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

}  // namespace quorvale
