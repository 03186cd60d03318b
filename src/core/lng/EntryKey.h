// The address of an entry, module, submodule and property number, and its one text form "MMMM-SSSS-PPPP".
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvale {

// The address of an entry: module, submodule and property number. Keys order as the entries of a file do.
struct TEntryKey {
    int32_t Module = 0;
    int32_t Submodule = 0;
    int32_t Prop = 0;
    auto operator<=>(const TEntryKey&) const = default;
};

// Appends "MMMM-SSSS-PPPP": each number as its last four digits, zeros in front.
void AppendEntryKeyText(std::string& out, const TEntryKey& key);

// "MMMM-SSSS-PPPP", as AppendEntryKeyText writes it.
std::string EntryKeyText(const TEntryKey& key);

// Reads "MMMM-SSSS-PPPP" (exactly four decimal digits each); none for anything else.
std::optional<TEntryKey> ParseEntryKey(std::string_view text);

}  // namespace quorvale
