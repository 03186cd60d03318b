#include "core/compare/Comparison.h"

#include "core/lng/EntryKey.h"
#include "core/platform/Parallel.h"

#include <stdexcept>

namespace quorvale {

namespace {

template <typename T>
const T& At(std::span<const T> list, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return list[static_cast<size_t>(index)];
}

// Restores the normal cursor however the comparison ends.
class TBusyScope {
public:
    explicit TBusyScope(const TComparisonHooks& hooks) : FHooks(hooks)
    {
        if (FHooks.BeginBusy)
            FHooks.BeginBusy();
    }
    ~TBusyScope()
    {
        if (FHooks.EndBusy)
            FHooks.EndBusy();
    }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;

private:
    const TComparisonHooks& FHooks;
};

}  // namespace

int64_t ItemKey(int32_t module, int32_t submodule, int32_t prop)
{
    // The submodule product is formed in 32 bits, as numbers up to 9999 allow; unsigned arithmetic keeps a
    // larger one defined (it wraps) instead of overflowing.
    const auto submoduleProduct = static_cast<int32_t>(static_cast<uint32_t>(submodule) * 10000u);
    return static_cast<int64_t>(module) * 100000000 + static_cast<int64_t>(submoduleProduct) + prop;
}

std::string ItemLine(int32_t module, int32_t submodule, int32_t prop, uint8_t propType, std::string_view text)
{
    std::string line;
    line.reserve(18 + text.size());
    AppendEntryKeyText(line, TEntryKey{module, submodule, prop});
    line += '-';
    line += std::to_string(propType);
    line += ':';
    line += text;
    return line;
}

static std::string EntryValue(const TProp& prop)
{
    return prop.PropType == 0 ? std::string(prop.Text()) : std::to_string(prop.IntValue().value_or(0));
}

std::string EntryItemLine(const TPairEntry& entry)
{
    const TProp& prop = entry.Entry();
    return ItemLine(entry.Module, entry.Submodule, entry.Prop(), prop.PropType, EntryValue(prop));
}

namespace {

// Whether the walk's entry is a text entry that one side lacks: an item of the page of its side.
bool IsItem(const TPairEntry& entry) { return entry.Place != TPairPlace::Common && entry.Entry().PropType == 0; }

// The item line of a text entry that one side lacks, in the list of its page.
void AddItemLine(const TPairEntry& entry, TStringList& missing, TStringList& unnecessary)
{
    if (!IsItem(entry))
        return;
    const TProp& prop = entry.Entry();
    (entry.Place == TPairPlace::Missing ? missing : unnecessary)
        .push_back(ItemLine(entry.Module, entry.Submodule, entry.Prop(), 0, prop.Text()));
}

// The item line with the line of its entry.
void AddItem(const TPairEntry& entry, TComparisonResult& result)
{
    if (!IsItem(entry))
        return;
    AddItemLine(entry, result.Missing, result.Unnecessary);
    (entry.Place == TPairPlace::Missing ? result.MissingLines : result.UnnecessaryLines).push_back(entry.Entry().Line);
}

}  // namespace

void CompareTrees(const TLocalization& reference, const TLocalization& comparison, TStringList& missing,
                  TStringList& unnecessary)
{
    WalkPair(reference, comparison, [&](const TPairEntry& entry) { AddItemLine(entry, missing, unnecessary); });
}

void CompareTrees(const TLocalization& reference, const TLocalization& comparison, const TCheckSet& checks,
                  const TEndingMarks& marks, TComparisonResult& result)
{
    if (checks == TCheckSet()) {
        WalkPair(reference, comparison, [&](const TPairEntry& entry) { AddItem(entry, result); });
        return;
    }
    TPairChecks pairChecks(reference, comparison, checks, marks);
    std::vector<TFinding> found;
    WalkPair(reference, comparison, [&](const TPairEntry& entry) {
        AddItem(entry, result);
        found.clear();
        pairChecks.Check(entry, found);
        for (TFinding& finding : found)
            result.Findings.push_back({std::move(finding), EntryItemLine(entry),
                                       entry.Reference != nullptr ? EntryValue(*entry.Reference) : std::string()});
    });
}

std::optional<TComparisonResult> CompareLanguages(const TAvailableLocalizationList& available, int referenceIndex,
                                                  int comparisonIndex, const TComparisonHooks& hooks,
                                                  const TCheckSet& checks)
{
    if (referenceIndex < 0 || comparisonIndex < 0)
        return std::nullopt;

    TBusyScope busy(hooks);
    const std::span<const TAvailableLocalization> entries(available);
    // Both files load at once; a failure is the one that loading them one after the other would meet.
    auto [reference, comparison] = LoadLocalizationPair(At(entries, referenceIndex), At(entries, comparisonIndex));

    TComparisonResult result;
    const auto warn = [&](const char* message) {
        result.Warnings.emplace_back(message);
        if (hooks.Warning)
            hooks.Warning(message);
    };
    if (reference->Modules.empty())
        warn(kReferenceEmptyWarning);
    else if (comparison->Modules.empty())
        warn(kComparisonEmptyWarning);
    else
        CompareTrees(*reference, *comparison, checks, TEndingMarks::ForActiveCodePage(), result);
    if (hooks.Loaded)
        hooks.Loaded(*reference, *comparison);
    FreeLocalization(reference);
    FreeLocalization(comparison);
    return result;
}

}  // namespace quorvale
