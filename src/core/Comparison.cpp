/*
 * Finds the text entries that only one of two localization trees has by walking both at once in
 * merge order. CompareLanguages loads the pair and hands non-empty trees to CompareTrees, which
 * compares 64-bit keys, moves its cursors through NextItem and has AddItemLine format the entries
 * without a partner. Both trees must already be in ascending key order, since nothing here sorts
 * them. Tree positions go through a checked lookup, so a cursor outside its tree throws instead of
 * reading past a list.
 */
#include "core/Comparison.h"

#include "core/Parallel.h"

#include <stdexcept>

namespace quorvale {

namespace {

template <typename T>
const T& At(std::span<const T> list, int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return list[static_cast<size_t>(index)];
}

// "000" before the decimal text, of which the last four characters are taken.
void AppendFourDigits(std::string& out, int32_t number)
{
    // Three zeros plus at least one digit give four characters or more, so the subtraction below
    // cannot wrap: 7 becomes "0007", while 12345 is cut to "2345".
    const std::string text = "000" + std::to_string(number);
    out.append(text, text.size() - 4, 4);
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
    // Held by reference, so the hooks must outlive the scope.
    const TComparisonHooks& FHooks;
};

}  // namespace

// Numbers from 0 to 9999 fill separate decimal fields, so keys sort by module, then submodule,
// then property: 12, 34, 56 gives 1200340056.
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
    AppendFourDigits(line, module);
    line += '-';
    AppendFourDigits(line, submodule);
    line += '-';
    AppendFourDigits(line, prop);
    line += '-';
    line += std::to_string(propType);
    line += ':';
    line += text;
    return line;
}

void AddItemLine(TStringList& list, const TLocalization& localization, int32_t m, int32_t s, int32_t p)
{
    const TModule& module = At(localization.Modules, m);
    const TSubmodule& submodule = At(module.Submodules, s);
    const TProp& prop = At(submodule.Props, p);
    // Entries of other types still take part in the walk but give no line.
    if (prop.PropType != 0)
        return;
    list.push_back(ItemLine(module.Number, submodule.Number, prop.Number, prop.PropType, prop.Text()));
}

// Works like an odometer: the property index runs fastest, and passing its end resets it and
// carries into the submodule, then the module.
bool NextItem(const TLocalization& localization, int32_t& m, int32_t& s, int32_t& p)
{
    const int32_t oldM = m, oldS = s, oldP = p;
    const TModule& module = At(localization.Modules, m);
    if (++p < static_cast<int64_t>(At(module.Submodules, s).Props.size()))
        return false;
    p = 0;
    if (++s < static_cast<int64_t>(module.Submodules.size()))
        return false;
    s = 0;
    if (++m < static_cast<int64_t>(localization.Modules.size()))
        return false;
    // The last position is put back so that CompareTrees can still take a key there after the end.
    m = oldM;
    s = oldS;
    p = oldP;
    return true;
}

void CompareTrees(const TLocalization& reference, const TLocalization& comparison, TStringList& missing,
                  TStringList& unnecessary)
{
    auto keyAt = [](const TLocalization& tree, int32_t m, int32_t s, int32_t p) {
        const TModule& module = At(tree.Modules, m);
        const TSubmodule& submodule = At(module.Submodules, s);
        return ItemKey(module.Number, submodule.Number, At(submodule.Props, p).Number);
    };
    int32_t rm = 0, rs = 0, rp = 0;
    int32_t cm = 0, cs = 0, cp = 0;
    bool referenceEnded = false;
    bool comparisonEnded = false;
    // The key under each cursor, taken again only when that cursor moves.
    int64_t r = keyAt(reference, rm, rs, rp);
    int64_t c = keyAt(comparison, cm, cs, cp);
    auto advanceReference = [&] {
        referenceEnded = NextItem(reference, rm, rs, rp);
        r = keyAt(reference, rm, rs, rp);
    };
    auto advanceComparison = [&] {
        comparisonEnded = NextItem(comparison, cm, cs, cp);
        c = keyAt(comparison, cm, cs, cp);
    };
    while (!referenceEnded || !comparisonEnded) {
        // An ended cursor keeps its last key, so the ended flags must outrank the key comparison.
        // With reference keys 1, 3 against 1, 2, the 1s pair up, 2 is unnecessary, the comparison
        // ends and 3 is missing.
        if (comparisonEnded || (r < c && !referenceEnded)) {
            AddItemLine(missing, reference, rm, rs, rp);
            advanceReference();
        } else if (referenceEnded || r > c) {
            AddItemLine(unnecessary, comparison, cm, cs, cp);
            advanceComparison();
        } else {
            // Equal keys count as present on both sides, even if text or type differs; a repeated
            // key needs one partner per occurrence.
            advanceReference();
            advanceComparison();
        }
    }
}

std::optional<TComparisonResult> CompareLanguages(const TAvailableLocalizationList& available, int referenceIndex,
                                                  int comparisonIndex, const TComparisonHooks& hooks)
{
    if (referenceIndex < 0 || comparisonIndex < 0)
        return std::nullopt;

    // Declared before the trees, so it ends after them, also when loading throws.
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
        CompareTrees(*reference, *comparison, result.Missing, result.Unnecessary);
    // Runs for empty trees too, and must come before they are freed.
    if (hooks.Loaded)
        hooks.Loaded(*reference, *comparison);
    FreeLocalization(reference);
    FreeLocalization(comparison);
    return result;
}

}  // namespace quorvale
