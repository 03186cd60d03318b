// The stored values of a file and the loader read a file through the same scanner: on lines that end in
// every way the format allows, they find the same entries at the same lines, and refuse the same files
// with the same message (a value beyond ASCII aside: the loader reads it in the program's code page).
#include "core/outdated/OutdatedResult.h"
#include "core/outdated/StoredEntries.h"

#include "TestFiles.h"
#include "core/compare/Comparison.h"
#include "core/lng/Localization.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvale {
namespace {

using test::Utf16;
using test::Utf16LeBytes;

std::unique_ptr<TLocalization> Load(const std::string& bytes, const std::string& fileName)
{
    TAvailableLocalization entry;
    entry.FileName = fileName;
    TMemorySource source(bytes.data(), bytes.size());
    return LoadLocalization(entry, source, bytes.size());
}

// What the loader read: "key type line value" per entry.
std::vector<std::string> Loaded(const TLocalization& tree)
{
    std::vector<std::string> out;
    for (const TModule& module : tree.Modules)
        for (const TSubmodule& submodule : module.Submodules)
            for (const TProp& prop : submodule.Props)
                out.push_back(
                    std::to_string(ItemKey(module.Number, submodule.Number, static_cast<int32_t>(prop.Number))) + " " +
                    std::to_string(prop.PropType) + " " + std::to_string(prop.Line) + " " +
                    (prop.PropType == 0 ? std::string(prop.Text()) : std::to_string(*prop.IntValue())));
    return out;
}

// The same of the stored values, each value trimmed as the loader trims it (and an integer read).
std::vector<std::string> Stored(const TStoredEntries& entries)
{
    std::vector<std::string> out;
    for (const auto& entry : entries.Entries()) {
        std::u16string value(entries.Value(entry));
        while (!value.empty() && value.back() <= 0x20)
            value.pop_back();
        const std::string text = Utf8Text(value);
        out.push_back(std::to_string(entry.Key) + " " + std::to_string(entry.Type) + " " + std::to_string(entry.Line) +
                      " " + (entry.Type == 0 ? text : std::to_string(StrToNumber(text))));
    }
    return out;
}

TEST(StoredValues, FindTheEntriesTheLoaderFindsWhateverEndsTheLines)
{
    const std::u16string text = u"Localization[V1.0]\r\n"
                                u"0000-0000-0000-0:Deutsch\r"
                                u"0000-0000-0001-1:0x0407\r\n\n"  // an LF behind CR LF starts the next line
                                u"0000-0000-0002-1:1\r\n"
                                u"; 0001-0000-0000-0:comment\r\n"
                                u"\n\r"                           // a line of an LF alone is blank
                                u"0001-0000-0000-0:Ja\nwohl  \r"  // an LF inside a line is dropped
                                u"  \t\r\n"
                                u"   1-   0- 0x1-1:  $1F \r\n"  // the numbers by the general rules
                                u"0001-0002-0000-0:\r"
                                u"0002-0000-0007-0:last";
    const std::string bytes = Utf16LeBytes(text) + "\x41";  // and an odd byte at the end
    const auto tree = Load(bytes, "german.lng");
    const auto stored = TStoredEntries::Parse(bytes, "german.lng");
    const std::vector<std::string> expected = {
        "2 1 4 1",
        std::to_string(ItemKey(1, 0, 0)) + " 0 7 Jawohl",
        std::to_string(ItemKey(1, 0, 1)) + " 1 9 31",
        std::to_string(ItemKey(1, 2, 0)) + " 0 10 ",
        std::to_string(ItemKey(2, 0, 7)) + " 0 11 last",
    };
    EXPECT_EQ(Loaded(*tree), expected);
    EXPECT_EQ(Stored(stored), expected);
    // The stored value is the whole value as the line holds it, LF left out.
    EXPECT_EQ(stored.Value(*stored.Find(ItemKey(1, 0, 0))), u"Ja"
                                                            u"wohl  ");
    EXPECT_EQ(stored.Value(*stored.Find(ItemKey(1, 0, 1))), u"  $1F ");
}

TEST(StoredValues, RefuseTheFilesTheLoaderRefusesWithItsMessage)
{
    const std::vector<std::u16string> entries[] = {
        {u"0001-0000-0001-0:a", u"0001-0000-0001-0:b"},
        {u"0001-0001-0000-0:a", u"0001-0000-0001-0:b"},
        {u"0001-0000-0000-0:a", u"0000-0000-0003-0:b"},
        {u"x"},
        {u"0001-0000-0000-1:"},
    };
    for (const auto& lines : entries) {
        std::u16string text = u"Localization[V1.0]\r\n0000-0000-0000-0:Deutsch\r\n0000-0000-0001-1:0x0407";
        for (const auto& line : lines)
            text += u"\r\n" + line;
        const std::string bytes = Utf16LeBytes(text);
        std::string loaderMessage = "(nothing)";
        uint64_t loaderLine = 0;
        try {
            Load(bytes, "german.lng");
        } catch (const EFileError& error) {
            loaderMessage = error.what();
            loaderLine = error.Line;
        }
        std::string storedMessage = "(nothing)";
        uint64_t storedLine = 0;
        try {
            TStoredEntries::Parse(bytes, "german.lng");
        } catch (const EFileError& error) {
            storedMessage = error.what();
            storedLine = error.Line;
        }
        EXPECT_NE(loaderMessage, "(nothing)") << Utf8Text(lines.back());
        EXPECT_EQ(storedMessage, loaderMessage) << Utf8Text(lines.back());
        EXPECT_EQ(storedLine, loaderLine) << Utf8Text(lines.back());
    }
}

}  // namespace
}  // namespace quorvale
