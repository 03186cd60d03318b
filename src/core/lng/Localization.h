// A loaded localization file: the tree of its modules, submodules and properties, and the loader that
// reads one file into it.
#pragma once

#include "core/lng/Catalogue.h"
#include "core/lng/LineReader.h"
#include "core/lng/Numbers.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvale {

// One entry of a loaded file, 16 bytes: a file of a million entries is a million of these. The text lives
// in the tree that holds the property. A property number has four digits (0 to 9999) and a text at most
// 99,999 bytes, so the number, the type and the text's length share one 32-bit word.
class TProp {
public:
    uint32_t Number : 14 = 0;
    uint32_t PropType : 1 = 0;  // 0 text, 1 integer

    // The value of an integer property; none for a text property.
    std::optional<int32_t> IntValue() const { return PropType == 1 ? std::optional<int32_t>(FInt) : std::nullopt; }
    // The value of a text property, right-trimmed; empty for an integer property.
    std::string_view Text() const { return PropType == 0 ? std::string_view(FText, FTextLength) : std::string_view(); }

private:
    friend class TLocalizationBuilder;
    uint32_t FTextLength : 17 = 0;  // a value holds at most 99999 bytes

public:
    uint32_t Line = 0;  // the entry's line in its file, from 1, counted as the loader's messages count it

private:
    union {
        const char* FText = "";
        int32_t FInt;
    };
};

class TSubmodule {
public:
    int32_t Number = 0;
    std::span<const TProp> Props;
};

class TModule {
public:
    int32_t Number = 0;
    std::span<const TSubmodule> Submodules;
};

// A loaded file: the catalogue entry's data and its modules in file order. The tree owns everything in it;
// it is not copied or moved once built.
class TLocalization : public TAvailableLocalization {
public:
    TLocalization() = default;
    TLocalization(const TLocalization&) = delete;
    TLocalization& operator=(const TLocalization&) = delete;

    std::span<const TModule> Modules;

    // The bytes that the tree holds, its blocks and its lists together.
    size_t StorageBytes() const;

    // A block of storage for properties and texts; freed blocks are kept for the next tree (see
    // BlockStorage.cpp), so that comparing again does not pay for fresh memory each time.
    class TBlock {
    public:
        static constexpr size_t kSize = 4 << 20;
        TBlock();
        ~TBlock();
        TBlock(TBlock&& other) noexcept : FData(std::exchange(other.FData, nullptr)) {}
        TBlock& operator=(TBlock&&) = delete;
        TBlock(const TBlock&) = delete;
        TBlock& operator=(const TBlock&) = delete;
        void* Data() const { return FData; }

    private:
        void* FData;
    };

private:
    friend class TLocalizationBuilder;
    std::vector<TModule> FModules;
    std::vector<TSubmodule> FSubmodules;
    std::vector<TBlock> FBlocks;
};

// Loads the file that `entry` names; nullptr when no entry is given. Throws ELocalization, EConvertError or
// EFOpenError; after a throw the file is closed and nothing of the tree is left.
std::unique_ptr<TLocalization> LoadLocalization(const TAvailableLocalization* entry);

// Loads from bytes already open (the file's data from its first byte).
std::unique_ptr<TLocalization> LoadLocalization(const TAvailableLocalization& entry, TByteSource& source,
                                                uint64_t size);

// Frees a tree; given none, does nothing.
void FreeLocalization(std::unique_ptr<TLocalization>& tree);

// The number of text entries (PropType 0) of a loaded file.
size_t CountTextEntries(const TLocalization& tree);

}  // namespace quorvale
