// The walk over two fuzzed files. The input is a 16-bit little-endian length, the reference file of that
// many bytes (or fewer, when the input ends first), then the comparison file. When both load and hold
// entries, the walk must list exactly the text properties of each side whose key the other side lacks, in
// strictly ascending key order, each with its own item line, and no key on both lists.
#include "FuzzCommon.h"
#include "core/compare/Comparison.h"

#include <map>
#include <set>

using namespace quorvale;
using namespace quorvale::fuzz;

namespace {

std::unique_ptr<TLocalization> Load(const uint8_t* data, size_t size, const char* name)
{
    TAvailableLocalization entry;
    entry.FileName = name;
    TMemorySource source(data, size);
    try {
        return LoadLocalization(entry, source, size);
    } catch (const ELocalization&) {
    } catch (const EConvertError&) {
    }
    return nullptr;
}

// Every property by key, and the item line each text property would give.
struct TKeys {
    std::set<int64_t> All;
    std::map<int64_t, std::string> TextLines;
};

TKeys KeysOf(const TLocalization& tree)
{
    TKeys keys;
    for (const TPlainProp& p : FlattenTree(tree)) {
        const int64_t key = ItemKey(p.Module, p.Submodule, p.Number);
        keys.All.insert(key);
        if (p.PropType == 0)
            keys.TextLines[key] = ItemLine(p.Module, p.Submodule, p.Number, 0, p.Text);
    }
    return keys;
}

// The key an item line stands for: its three four-digit numbers (exact, as every number is below 10000).
int64_t KeyOfLine(const std::string& line)
{
    FUZZ_CHECK(line.size() >= 17 && line[4] == '-' && line[9] == '-' && line[14] == '-' &&
               line.compare(15, 2, "0:") == 0);
    const auto part = [&](size_t at) {
        const auto value = ParseInteger(std::string_view(line).substr(at, 4));
        FUZZ_CHECK(value.has_value());
        return *value;
    };
    return ItemKey(part(0), part(5), part(10));
}

// Checks one result list against the side it comes from and the side that lacks its keys; returns its keys.
std::set<int64_t> CheckList(const std::vector<std::string>& list, const TKeys& from, const TKeys& other)
{
    std::set<int64_t> keys;
    int64_t previous = -1;
    for (const std::string& line : list) {
        const int64_t key = KeyOfLine(line);
        FUZZ_CHECK(key > previous);
        previous = key;
        const auto it = from.TextLines.find(key);
        FUZZ_CHECK(it != from.TextLines.end());
        FUZZ_CHECK(it->second == line);
        FUZZ_CHECK(!other.All.contains(key));
        keys.insert(key);
    }
    // And nothing is left out: every text key of `from` that `other` lacks is listed.
    for (const auto& [key, line] : from.TextLines)
        FUZZ_CHECK(other.All.contains(key) || keys.contains(key));
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectFuzzCodePage(65001);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t split = std::min<size_t>(data[0] | (data[1] << 8), size - 2);
    const auto reference = Load(data + 2, split, "/fuzz/reference.lng");
    const auto comparison = Load(data + 2 + split, size - 2 - split, "/fuzz/comparison.lng");
    if (!reference || !comparison || reference->Modules.empty() || comparison->Modules.empty())
        return 0;

    TStringList missing{"left from before"};
    TStringList unnecessary;
    CompareTrees(*reference, *comparison, missing, unnecessary);
    FUZZ_CHECK(!missing.empty() && missing.front() == "left from before");  // the walk appends
    missing.erase(missing.begin());

    const TKeys referenceKeys = KeysOf(*reference);
    const TKeys comparisonKeys = KeysOf(*comparison);
    const std::set<int64_t> missingKeys = CheckList(missing, referenceKeys, comparisonKeys);
    const std::set<int64_t> unnecessaryKeys = CheckList(unnecessary, comparisonKeys, referenceKeys);
    for (const int64_t key : missingKeys)
        FUZZ_CHECK(!unnecessaryKeys.contains(key));
    return 0;
}
