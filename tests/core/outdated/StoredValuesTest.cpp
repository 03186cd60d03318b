// The stored values of a file and the loader read a file through the same scanner: on lines that end in
// every way the format allows, they find the same entries at the same lines, and refuse the same files
// with the same message (a value beyond ASCII aside: the loader reads it in the program's code page). A
// version read after another finds what a whole read finds, parsing only the lines that differ.
#include "core/outdated/OutdatedResult.h"
#include "core/outdated/StoredEntries.h"

#include "TestFiles.h"
#include "core/compare/Comparison.h"
#include "core/lng/Localization.h"

#include <gtest/gtest.h>

#include <functional>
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

// The same of the stored values; `lines` leaves the lines out (a version read after another has none).
std::vector<std::string> Stored(const TStoredEntries& entries, bool lines = true)
{
    std::vector<std::string> out;
    for (const auto& entry : entries.Entries())
        out.push_back(std::to_string(entry.Key) + " " + std::to_string(entry.Type) + " " +
                      (lines ? std::to_string(entry.Line) + " " : std::string()) +
                      (entry.Type == 0 ? Utf8Text(entries.Value(entry)) : std::to_string(entry.Integer)));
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
    // The value as the loader reads it: LFs left out, trailing blanks trimmed, leading ones kept.
    EXPECT_EQ(stored.Value(*stored.Find(ItemKey(1, 0, 0))), u"Jawohl");
    EXPECT_EQ(stored.Value(*stored.Find(ItemKey(1, 0, 1))), u"  $1F");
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

// A version's text of entry lines (module 1, submodule 0) after the header, joined by CR LF.
std::string Version(const std::vector<std::u16string>& lines)
{
    std::u16string text = u"Localization[V1.0]\r\n0000-0000-0000-0:Deutsch\r\n0000-0000-0001-1:0x0407";
    for (const auto& line : lines)
        text += u"\r\n" + line;
    return Utf16LeBytes(text);
}

// What a read says: the entries without their lines, or the error's message and line.
std::string Outcome(const std::function<TStoredEntries()>& read)
{
    try {
        std::string out;
        for (const std::string& entry : Stored(read(), false))
            out += entry + "; ";
        return out;
    } catch (const EFileError& error) {
        return std::string(error.what()) + " @" + std::to_string(error.Line);
    }
}

TEST(StoredValues, AVersionReadAfterAnotherFindsWhatAWholeReadFinds)
{
    const std::string before = Version({u"0001-0000-0001-0:Open", u"; menu", u"0001-0000-0002-0:Save",
                                        u"0001-0000-0003-1:16", u"", u"0001-0000-0005-0:Help"});
    struct TCase {
        const char* Name;
        std::string After;
    };
    const TCase cases[] = {
        {"the same", before},
        {"a value changed, as long", Version({u"0001-0000-0001-0:Shut", u"; menu", u"0001-0000-0002-0:Save",
                                              u"0001-0000-0003-1:16", u"", u"0001-0000-0005-0:Help"})},
        {"values longer and shorter", Version({u"0001-0000-0001-0:Open a file", u"; menu", u"0001-0000-0002-0:S",
                                               u"0001-0000-0003-1:0x10", u"", u"0001-0000-0005-0:Help me"})},
        {"trailing blanks and an LF inside", Version({u"0001-0000-0001-0:Open  ", u"; menu", u"0001-0000-0002-0:Sa\nve",
                                                      u"0001-0000-0003-1:16 ", u"", u"0001-0000-0005-0:Help"})},
        {"entries added, removed and moved across a comment",
         Version({u"0001-0000-0000-0:New", u"0001-0000-0001-0:Open", u"0001-0000-0002-0:Save", u"; menu",
                  u"0001-0000-0004-0:Four", u"0001-0000-0005-0:Help", u"0002-0000-0000-0:Last"})},
        {"blank lines and comments only",
         Version({u"", u"0001-0000-0001-0:Open", u"; the menu", u"  ", u"0001-0000-0002-0:Save", u"0001-0000-0003-1:16",
                  u"0001-0000-0005-0:Help"})},
        {"line ends of another kind",
         Utf16LeBytes(u"Localization[V1.0]\r\n0000-0000-0000-0:Deutsch\r\n0000-0000-0001-1:0x0407\r"
                      u"0001-0000-0001-0:Open\r; menu\r\n\n0001-0000-0002-0:Save\r\n0001-0000-0003-1:16\r\n\r\n"
                      u"0001-0000-0005-0:Help\r")},
        {"the header changed", Utf16LeBytes(u"Localization[V1.0]\r\n0001-0000-0001-0:Open\r\n"
                                            u"0000-0000-0001-1:0x0407\r\n0001-0000-0002-0:Save")},
        {"cut short", Version({u"0001-0000-0001-0:Open", u"; menu", u"0001-0000-0002-0:Sa"})},
        {"the order broken", Version({u"0001-0000-0001-0:Open", u"; menu", u"0001-0000-0002-0:Save",
                                      u"0001-0000-0002-1:16", u"", u"0001-0000-0005-0:Help"})},
        {"the order broken where the unchanged lines resume",
         Version({u"0001-0000-0001-0:Open", u"; menu", u"0001-0000-0006-0:Save", u"0001-0000-0003-1:16", u"",
                  u"0001-0000-0005-0:Help"})},
        {"an integer no more", Version({u"0001-0000-0001-0:Open", u"; menu", u"0001-0000-0002-0:Save",
                                        u"0001-0000-0003-1:many", u"", u"0001-0000-0005-0:Help"})},
        {"no mark", before.substr(2)},
    };
    const TStoredEntries first = TStoredEntries::Parse(before, "german.lng");
    for (const auto& c : cases) {
        const std::string whole = Outcome([&] { return TStoredEntries::Parse(c.After, "german.lng"); });
        const std::string after = Outcome([&] { return TStoredEntries::ParseAfter(first, c.After, "german.lng"); });
        EXPECT_EQ(after, whole) << c.Name;
    }
}

TEST(StoredValues, AVersionReadAfterAnotherParsesOnlyTheLinesThatDiffer)
{
    std::vector<std::u16string> lines;
    for (int k = 0; k < 1000; ++k)
        lines.push_back(Utf16("0001-0000-" + std::to_string(10000 + k).substr(1) + "-0:Text " + std::to_string(k)));
    const TStoredEntries first = TStoredEntries::Parse(Version(lines), "german.lng");
    EXPECT_EQ(first.ParsedLines(), 1000u);
    lines[10] = u"0001-0000-0010-0:Changed, and longer";
    lines[500] = u"0001-0000-0500-0:";
    lines.insert(lines.begin() + 800, u"; a comment");
    const TStoredEntries second = TStoredEntries::ParseAfter(first, Version(lines), "german.lng");
    EXPECT_LE(second.ParsedLines(), 6u);
    EXPECT_EQ(Stored(second, false), Stored(TStoredEntries::Parse(Version(lines), "german.lng"), false));
    EXPECT_EQ(second.Value(*second.Find(ItemKey(1, 0, 999))), u"Text 999");
}

}  // namespace
}  // namespace quorvale
