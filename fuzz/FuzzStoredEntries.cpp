// Two versions of one file, as history reads them. The input is a 16-bit little-endian length, the version
// before of that many bytes (or fewer, when the input ends first), then the version after. When the version
// before loads, the version after read after it must give what a whole read of it gives: the same entries,
// keys, types, values and integers, at the same lines' starts, or the same error with the same message and
// line.
#include "FuzzCommon.h"
#include "core/outdated/StoredEntries.h"

using namespace quorvale;
using namespace quorvale::fuzz;

namespace {

std::string Describe(const TStoredEntries& entries)
{
    std::string out;
    for (const auto& entry : entries.Entries()) {
        out += std::to_string(entry.Key) + ' ' + std::to_string(entry.Type) + ' ' + std::to_string(entry.Integer) +
               ' ' + std::to_string(entry.LineBegin) + ' ';
        const std::u16string_view value = entries.Value(entry);
        out.append(reinterpret_cast<const char*>(value.data()), value.size() * sizeof(char16_t));
        out += '\n';
    }
    return out;
}

template <typename F>
std::string Outcome(F read)
{
    try {
        return Describe(read());
    } catch (const ELocalization& error) {
        return std::string("ELocalization ") + error.what() + " @" + std::to_string(error.Line);
    } catch (const EConvertError& error) {
        return std::string("EConvertError ") + error.what() + " @" + std::to_string(error.Line);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t length = std::min<size_t>(data[0] | (data[1] << 8), size - 2);
    const std::string_view first(reinterpret_cast<const char*>(data) + 2, length);
    const std::string_view second(reinterpret_cast<const char*>(data) + 2 + length, size - 2 - length);
    const std::string name = "german.lng";
    std::optional<TStoredEntries> before;
    try {
        before = TStoredEntries::Parse(first, name);
    } catch (const EFileError&) {
        return 0;
    }
    const std::string whole = Outcome([&] { return TStoredEntries::Parse(second, name); });
    const std::string after = Outcome([&] { return TStoredEntries::ParseAfter(*before, second, name); });
    if (whole != after) {
        std::fprintf(stderr, "whole read:\n%s\nread after the version before:\n%s\n", whole.c_str(), after.c_str());
        FUZZ_CHECK(whole == after);
    }
    return 0;
}
