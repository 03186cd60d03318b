// The loader: one localization file read in full into a tree of modules, submodules and properties.
#include "core/lng/Localization.h"

#include "core/lng/FormatRules.h"
#include "core/lng/Scanner.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

namespace quorvale {

using namespace format;

// Builds a tree line by line. Properties and texts go into large blocks, so that a file of a million
// entries costs a few dozen allocations rather than one per entry; a submodule's properties always lie
// together in one block, so its span can be laid over them.
class TLocalizationBuilder {
public:
    explicit TLocalizationBuilder(TLocalization& tree) : FTree(tree) {}

    void OpenModule(int32_t number)
    {
        CloseSubmodule();
        FTree.FModules.push_back(TModule{number, {}});
        FModuleFirst.push_back(FTree.FSubmodules.size());
    }

    void OpenSubmodule(int32_t number)
    {
        CloseSubmodule();
        FTree.FSubmodules.push_back(TSubmodule{number, {}});
        FSubmoduleProps = FNextProp;
        FSubmoduleCount = 0;
    }

    void AddText(int32_t number, uint64_t line, std::string_view text)
    {
        TProp& prop = NewProp(number, 0, line);
        prop.FText = Store(text);
        prop.FTextLength = static_cast<uint32_t>(text.size()) & 0x1FFFF;
    }

    void AddInteger(int32_t number, uint64_t line, int32_t value) { NewProp(number, 1, line).FInt = value; }

    void Finish()
    {
        CloseSubmodule();
        auto& t = FTree;
        for (size_t m = 0; m < t.FModules.size(); ++m) {
            const size_t end = m + 1 < t.FModules.size() ? FModuleFirst[m + 1] : t.FSubmodules.size();
            t.FModules[m].Submodules =
                std::span<const TSubmodule>(t.FSubmodules.data() + FModuleFirst[m], end - FModuleFirst[m]);
        }
        t.Modules = std::span<const TModule>(t.FModules.data(), t.FModules.size());
    }

private:
    static constexpr size_t kPropsPerBlock = TLocalization::TBlock::kSize / sizeof(TProp);

    void CloseSubmodule()
    {
        if (!FTree.FSubmodules.empty() && FSubmoduleProps != nullptr)
            FTree.FSubmodules.back().Props = std::span<const TProp>(FSubmoduleProps, FSubmoduleCount);
    }

    TProp& NewProp(int32_t number, uint32_t type, uint64_t line)
    {
        if (FPropsLeft == 0) {
            // A submodule holds at most 10,000 properties, far fewer than a block: move the ones it has
            // so far into the new block, where the rest will follow them.
            auto* props = static_cast<TProp*>(FTree.FBlocks.emplace_back().Data());
            for (size_t k = 0; k < FSubmoduleCount; ++k)
                new (props + k) TProp(FSubmoduleProps[k]);
            FSubmoduleProps = props;
            FNextProp = props + FSubmoduleCount;
            FPropsLeft = kPropsPerBlock - FSubmoduleCount;
        }
        TProp* prop = new (FNextProp++) TProp();
        --FPropsLeft;
        ++FSubmoduleCount;
        // The loader has checked the number (0 to 9999); a line beyond 32 bits (a file of over eight
        // gigabytes of blank lines) is kept as the largest line there is.
        prop->Number = static_cast<uint32_t>(number) & 0x3FFF;
        prop->PropType = type & 1;
        prop->Line = static_cast<uint32_t>(std::min<uint64_t>(line, UINT32_MAX));
        return *prop;
    }

    const char* Store(std::string_view text)
    {
        if (text.empty())
            return "";
        if (text.size() > FTextLeft) {
            FNextText = static_cast<char*>(FTree.FBlocks.emplace_back().Data());
            FTextLeft = TLocalization::TBlock::kSize;
        }
        char* stored = FNextText;
        std::memcpy(stored, text.data(), text.size());
        FNextText += text.size();
        FTextLeft -= text.size();
        return stored;
    }

    TLocalization& FTree;
    std::vector<size_t> FModuleFirst;
    TProp* FSubmoduleProps = nullptr;
    size_t FSubmoduleCount = 0;
    TProp* FNextProp = nullptr;
    size_t FPropsLeft = 0;
    char* FNextText = nullptr;
    size_t FTextLeft = 0;
};

static_assert(kPropValueLength < TLocalization::TBlock::kSize);
// A text pointer and two 32-bit words: 16 bytes in a 64-bit program, 12 in a 32-bit one.
static_assert(sizeof(TProp) == 8 + sizeof(const char*), "a million entries cost 16 MB of properties");
static_assert(std::is_trivially_copyable_v<TProp> && std::is_trivially_destructible_v<TProp>);

std::unique_ptr<TLocalization> LoadLocalization(const TAvailableLocalization& entry, TByteSource& source, uint64_t size)
{
    auto tree = std::make_unique<TLocalization>();
    tree->LangName = entry.LangName;
    tree->LangID = entry.LangID;
    tree->FileName = entry.FileName;

    TWideReader reader(source, size);
    CheckByteOrderMark(reader, entry.FileName);
    // The header line and header entries 0000 and 0001 are passed over unseen.
    std::u16string skipped;
    for (int k = 0; k < 3; ++k)
        reader.ReadWideLine(skipped, 0);

    TLocalizationBuilder builder(*tree);
    TEntryOrder order(entry.FileName);
    uint64_t lineNumber = 3;
    while (!reader.AtEnd()) {
        const auto read = reader.ReadAnsiLine(kEntryKeyLength + kPropValueLength, TWideReader::TLongLine::ReadOn);
        const std::string_view line = read.Text;
        ++lineNumber;
        if ((IsBlankLine(line) && !read.NonBlankBeyond) || IsCommentLine(line))
            continue;

        const TEntryFields fields = ReadEntryFields(line);
        const TEntryOrder::TStep step = order.Next(fields, lineNumber);
        if (step.NewModule)
            builder.OpenModule(fields.Module);
        if (step.NewSubmodule)
            builder.OpenSubmodule(fields.Submodule);

        const std::string_view value = TrimBlankEnd(EntryValue(line));
        if (fields.Type == 0)
            builder.AddText(fields.Prop, lineNumber, value);
        else
            builder.AddInteger(fields.Prop, lineNumber, EntryInteger(value, entry.FileName, lineNumber));
    }
    builder.Finish();
    return tree;
}

std::unique_ptr<TLocalization> LoadLocalization(const TAvailableLocalization* entry)
{
    if (entry == nullptr)
        return nullptr;
    TFileStream file(entry->FileName);
    return LoadLocalization(*entry, file, file.Size());
}

void FreeLocalization(std::unique_ptr<TLocalization>& tree) { tree.reset(); }

size_t CountTextEntries(const TLocalization& tree)
{
    size_t count = 0;
    for (const TModule& module : tree.Modules)
        for (const TSubmodule& submodule : module.Submodules)
            for (const TProp& prop : submodule.Props)
                if (prop.PropType == 0)
                    ++count;
    return count;
}

}  // namespace quorvale
