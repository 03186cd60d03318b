// The catalogue: the usable localization files of a directory, read only as far as their headers, and the
// look-ups on it.
#include "core/lng/Localization.h"

#include "core/lng/FormatRules.h"
#include "core/lng/Scanner.h"
#include "core/platform/Parallel.h"
#include "core/text/CodePage.h"

#include <algorithm>

namespace quorvale {

using namespace format;

bool ReadLocalizationHeader(TWideReader& reader, TAvailableLocalization& entry)
{
    try {
        unsigned char mark[2];
        if (reader.ReadBytes(mark, 2) < 2 || mark[0] != 0xFF || mark[1] != 0xFE)
            return false;

        // Line 1 is exactly the header text; a longer line is given up as soon as it is longer.
        constexpr size_t kHeaderLength = sizeof kHeaderLine - 1;
        const auto headerLine = reader.ReadAnsiLine(kHeaderLength + 1, TWideReader::TLongLine::Stop);
        if (!headerLine.Ended || headerLine.Text != kHeaderLine)
            return false;

        // Lines 2 to 4: a key, then a value of which at most 1000 characters count. Only the part that
        // counts is kept; the rest of lines 2 and 3 is passed over to reach the next line.
        std::string value;
        auto readEntry = [&](const char* key, bool last) {
            const auto line = reader.ReadAnsiLine(kEntryKeyLength + kHeaderValueLength, TWideReader::TLongLine::Stop);
            if (line.Text.substr(0, kEntryKeyLength) != key)
                return false;
            value.assign(line.Text.substr(kEntryKeyLength));
            if (!line.Ended && !last) {
                std::u16string rest;
                reader.ReadWideLine(rest, 0);
            }
            return true;
        };
        if (!readEntry("0000-0000-0000-0:", false))
            return false;
        const std::string name = value;
        if (!readEntry("0000-0000-0001-1:", false))
            return false;
        const int32_t langNumber = StrToNumber(value);
        // The header is complete with line 4; line 5, the optional header entry 0003, adds nothing.
        if (!readEntry("0000-0000-0002-1:", true))
            return false;
        entry.HeaderNumber = StrToNumber(value);
        entry.LangName = name;
        entry.LangID = static_cast<uint16_t>(static_cast<uint32_t>(langNumber) & 0xFFFF);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::unique_ptr<TAvailableLocalizationList> GetAvailableLocalizations(const std::string& directory)
{
    auto list = std::make_unique<TAvailableLocalizationList>();
    const std::string folder = NormalizeDirectory(directory);
    const std::vector<std::string> names = FindLocalizationFiles(folder);
    // Reading a header is mostly waiting on the system, so large directories are read on every processor,
    // in pieces that each fill their own places; the list is then built in the directory's order, as if
    // the files had been read one after the other.
    constexpr size_t kFilesPerPiece = 64;
    std::vector<TAvailableLocalization> entries(names.size());
    std::vector<char> usable(names.size(), 0);
    const auto failures = RunInParallel((names.size() + kFilesPerPiece - 1) / kFilesPerPiece, [&](size_t piece) {
        const size_t end = std::min(names.size(), (piece + 1) * kFilesPerPiece);
        for (size_t k = piece * kFilesPerPiece; k < end; ++k) {
            try {
                TFileStream file(folder + names[k]);
                TWideReader reader(file, file.Size(), kHeaderBufferSize);
                usable[k] = ReadLocalizationHeader(reader, entries[k]);
            } catch (const std::exception&) {
                // a file that cannot be opened is no usable file
            }
        }
    });
    // Only what is no std::exception gets here, and goes on to the caller as it did without threads.
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    for (size_t k = 0; k < names.size(); ++k) {
        if (!usable[k])
            continue;
        entries[k].FileName = folder + names[k];
        list->push_back(std::move(entries[k]));
    }
    std::sort(list->begin(), list->end(), [](const TAvailableLocalization& a, const TAvailableLocalization& b) {
        return a.LangName < b.LangName;  // std::string compares bytes as unsigned values
    });
    return list;
}

std::vector<std::string> FindUncataloguedFiles(const std::string& directory, const TAvailableLocalizationList& list)
{
    const std::string folder = NormalizeDirectory(directory);
    std::vector<std::string> catalogued;
    for (const TAvailableLocalization& entry : list)
        catalogued.push_back(entry.FileName);
    std::sort(catalogued.begin(), catalogued.end());
    std::vector<std::string> left;
    for (const std::string& name : FindLocalizationFiles(folder))
        if (!std::binary_search(catalogued.begin(), catalogued.end(), folder + name))
            left.push_back(folder + name);
    return left;
}

void FreeAvailableLocalizations(std::unique_ptr<TAvailableLocalizationList>& list) { list.reset(); }

const TAvailableLocalization* FindLocalizationByLangID(const TAvailableLocalizationList& list, uint16_t langID)
{
    if (langID == 0)
        langID = GetUserDefaultLangID();
    auto first = [&](auto matches) -> const TAvailableLocalization* {
        const auto it = std::find_if(list.begin(), list.end(), matches);
        return it != list.end() ? &*it : nullptr;
    };
    if (const auto* exact = first([&](const TAvailableLocalization& e) { return e.LangID == langID; }))
        return exact;
    constexpr uint16_t kPrimaryMask = 0x3FF;
    if (const auto* primary = first(
            [&](const TAvailableLocalization& e) { return (e.LangID & kPrimaryMask) == (langID & kPrimaryMask); }))
        return primary;
    return first([](const TAvailableLocalization& e) { return e.LangID == kEnglishUnitedStates; });
}

int IndexOfLocalization(const TAvailableLocalizationList& list, const TAvailableLocalization* entry)
{
    if (entry == nullptr || list.empty() || entry < list.data() || entry >= list.data() + list.size())
        return -1;
    return static_cast<int>(entry - list.data());
}

std::string LangIDText(uint16_t langID)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 12; shift >= 0; shift -= 4)
        text += kHex[(langID >> shift) & 0xF];
    return text;
}

std::string CatalogueDisplayText(const TAvailableLocalization& entry)
{
    std::string text = ActiveCodePage().ToUtf8(entry.LangName);
    text += " (" + LangIDText(entry.LangID) + ", ";
    text += PathForDisplay(ExtractFileName(entry.FileName));
    text += ')';
    return text;
}

}  // namespace quorvale
