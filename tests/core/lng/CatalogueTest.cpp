// The catalogue: which files of a directory are usable, what their headers give, their order, and the
// lookup by language identifier.
#include "ScopedSettings.h"
#include "TestFiles.h"
#include "core/lng/Localization.h"
#include "core/text/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace quorvale;
using namespace quorvale::test;

namespace {

// Exercises GetAvailableLocalizations on temporary directories, ReadLocalizationHeader on byte
// strings held in memory, and FindLocalizationByLangID on lists built by hand. The directory tests
// write small files with WriteLng or WriteBytes, ask for the list and compare language names or
// base file names. kGoodHeader is the accepted header from which WithLine derives variants,
// rejected or accepted, by replacing one line. Tests that expect non-ASCII names select a code
// page before they read the directory, because language names come back converted to the active
// one.
std::vector<std::string> Names(const TAvailableLocalizationList& list)
{
    std::vector<std::string> names;
    for (const auto& entry : list)
        names.push_back(entry.LangName);
    return names;
}

// Sorted by file name, so a comparison does not depend on the order of the list, which goes by
// language name and need not agree with it.
std::vector<std::string> BaseNames(const TAvailableLocalizationList& list)
{
    std::vector<std::string> names;
    for (const auto& entry : list)
        names.push_back(std::filesystem::path(entry.FileName).filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Catalogue, ReadsTheHeaderOfEachUsableFile)
{
    TempDir dir;
    WriteBytes(dir.File("german.lng"),
               LngBytes({"Localization[V1.0]", "0000-0000-0000-0:Deutsch", "0000-0000-0001-1:0x0407",
                         "0000-0000-0002-1:7", "0000-0000-0003-0:Beispiel", "0001-0000-0000-0:&Datei"}));
    const auto list = GetAvailableLocalizations(dir.Text());
    ASSERT_EQ(list->size(), 1u);
    const TAvailableLocalization& entry = list->front();
    EXPECT_EQ(entry.LangName, "Deutsch");
    EXPECT_EQ(entry.LangID, 0x0407);
    EXPECT_EQ(entry.HeaderNumber, 7);
    EXPECT_EQ(entry.FileName, dir.Text() + kPathDelimiter + "german.lng");
}

TEST(Catalogue, ATrailingDelimiterGivesTheSameFileNames)
{
    TempDir dir;
    WriteLng(dir.File("de.lng"), "Deutsch", 0x0407);
    const auto without = GetAvailableLocalizations(dir.Text());
    const auto with = GetAvailableLocalizations(dir.Text() + kPathDelimiter);
    ASSERT_EQ(without->size(), 1u);
    ASSERT_EQ(with->size(), 1u);
    EXPECT_EQ(without->front().FileName, with->front().FileName);
    // Searches for two delimiters in a row, which is what plain joining would leave once the
    // directory already ends in one.
    EXPECT_EQ(without->front().FileName.find(std::string(2, kPathDelimiter)), std::string::npos);
}

TEST(Catalogue, AMissingDirectoryGivesAnEmptyList)
{
    TempDir dir;
    const auto list = GetAvailableLocalizations(dir.File("nowhere"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->empty());
}

// Bytes is a std::string rather than a C string because UTF-16 text in ASCII characters has a zero
// in every second byte.
struct TRejectCase {
    const char* What;
    std::string Bytes;
};

class RejectedFileTest : public testing::TestWithParam<TRejectCase> {};

TEST_P(RejectedFileTest, IsLeftOut)
{
    TempDir dir;
    WriteBytes(dir.File("bad.lng"), GetParam().Bytes);
    // The usable neighbour shows that a rejected file neither ends the scan nor empties the list.
    WriteLng(dir.File("good.lng"), "English", 0x0409);
    const auto list = GetAvailableLocalizations(dir.Text());
    EXPECT_EQ(Names(*list), std::vector<std::string>{"English"}) << GetParam().What;
    // Left out, but not without a word for those who ask (lint does).
    EXPECT_EQ(FindUncataloguedFiles(dir.Text(), *list),
              std::vector<std::string>{dir.Text() + kPathDelimiter + "bad.lng"})
        << GetParam().What;
}

// By index: 0 is the format line, 1 the language name, 2 the language identifier, 3 the header
// number. The tables below rely on these positions when they call WithLine.
const std::vector<std::string> kGoodHeader = LngLines("English", 0x0409);

std::vector<std::string> WithLine(size_t index, const std::string& text)
{
    // Works on a copy, so kGoodHeader stays intact for the other cases. The index must be one of
    // the existing lines, as nothing checks it.
    auto lines = kGoodHeader;
    lines[index] = text;
    return lines;
}

// Most cases spoil one property of a usable file. Lines are split at CR and LFs are dropped, so
// with LF alone the whole header becomes a single line that is not the format line. A lone CR does
// the opposite: "Eng\rlish" ends the name line after "Eng", and "lish" then stands where the
// identifier line is expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, RejectedFileTest,
    testing::Values(TRejectCase{"empty", ""}, TRejectCase{"one byte", "\xFF"},
                    TRejectCase{"8-bit text", "Localization[V1.0]\r\n0000-0000-0000-0:English\r\n"},
                    TRejectCase{"big-endian mark", "\xFE\xFF" + Utf16LeBytes(Utf16("Localization[V1.0]"), false)},
                    TRejectCase{"header followed by a blank", LngBytes(WithLine(0, "Localization[V1.0] "))},
                    TRejectCase{"header in lower case", LngBytes(WithLine(0, "localization[V1.0]"))},
                    TRejectCase{"lines ending in LF alone", LngBytes(kGoodHeader, "\n")},
                    TRejectCase{"identifier line first", LngBytes({"Localization[V1.0]", "0000-0000-0001-1:0x0409",
                                                                   "0000-0000-0000-0:English", "0000-0000-0002-1:1"})},
                    TRejectCase{"empty identifier", LngBytes(WithLine(2, "0000-0000-0001-1:"))},
                    TRejectCase{"empty header number", LngBytes(WithLine(3, "0000-0000-0002-1:"))},
                    TRejectCase{"identifier not a number", LngBytes(WithLine(2, "0000-0000-0001-1:English"))},
                    TRejectCase{"blank line inside the header",
                                LngBytes({"Localization[V1.0]", "", "0000-0000-0000-0:English",
                                          "0000-0000-0001-1:0x0409", "0000-0000-0002-1:1"})},
                    TRejectCase{"only three header lines", LngBytes({"Localization[V1.0]", "0000-0000-0000-0:English",
                                                                     "0000-0000-0001-1:0x0409"})},
                    TRejectCase{"lone CR in the language name", LngBytes(WithLine(1, "0000-0000-0000-0:Eng\rlish"))},
                    TRejectCase{"key with another separator", LngBytes(WithLine(1, "0000-0000-0000-0=English"))}));

struct THeaderCase {
    const char* What;
    std::vector<std::string> Lines;
    std::string LangName;
    uint16_t LangID;
    int32_t HeaderNumber;
};

class AcceptedHeaderTest : public testing::TestWithParam<THeaderCase> {};

TEST_P(AcceptedHeaderTest, GivesItsFields)
{
    // The case with "Español" expects the single byte F1 for its ñ, which holds only while code
    // page 1252 is active.
    TCodePageGuard westernEuropean(1252);
    TempDir dir;
    WriteBytes(dir.File("x.lng"), LngBytes(GetParam().Lines));
    const auto list = GetAvailableLocalizations(dir.Text());
    ASSERT_EQ(list->size(), 1u) << GetParam().What;
    EXPECT_EQ(list->front().LangName, GetParam().LangName);
    EXPECT_EQ(list->front().LangID, GetParam().LangID);
    EXPECT_EQ(list->front().HeaderNumber, GetParam().HeaderNumber);
}

// The identifier keeps its low 16 bits: 0x10407 is 0x10000 + 0x0407 and gives 0x0407, and -1 gives
// 0xFFFF. Decimal 1031 is the same number as 0x0407. An empty language name is accepted, unlike an
// empty identifier or header number, and a name of 1200 characters is cut to 1000 instead of being
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptedHeaderTest,
    testing::Values(
        THeaderCase{"exactly four lines", kGoodHeader, "English", 0x0409, 1},
        THeaderCase{"empty name", WithLine(1, "0000-0000-0000-0:"), "", 0x0409, 1},
        THeaderCase{"long name cut", WithLine(1, "0000-0000-0000-0:" + std::string(1200, 'n')), std::string(1000, 'n'),
                    0x0409, 1},
        THeaderCase{"identifier beyond 16 bits", WithLine(2, "0000-0000-0001-1:0x10407"), "English", 0x0407, 1},
        THeaderCase{"identifier -1", WithLine(2, "0000-0000-0001-1:-1"), "English", 0xFFFF, 1},
        THeaderCase{"decimal identifier", WithLine(2, "0000-0000-0001-1:1031"), "English", 0x0407, 1},
        THeaderCase{"header number in hex", WithLine(3, "0000-0000-0002-1:$7FFFFFFF"), "English", 0x0409, INT32_MAX},
        THeaderCase{"name converted to the code page", WithLine(1, "0000-0000-0000-0:Espa\xC3\xB1ol"), "Espa\xF1ol",
                    0x0409, 1},
        THeaderCase{"garbage after the header",
                    [] {
                        // Only the first four lines decide. The fifth is no key line at all, and
                        // the sixth repeats the key of the language name, yet the name stays
                        // "English".
                        auto lines = kGoodHeader;
                        lines.push_back("garbage");
                        lines.push_back("0000-0000-0000-0:x");
                        return lines;
                    }(),
                    "English", 0x0409, 1}));

// The limit is 1000 bytes. After 999 letters one byte is left, but the euro sign takes three in
// UTF-8, so it is dropped whole. The "end" behind it must not move up into the free byte either,
// hence exactly 999 letters.
TEST(Catalogue, ANameCutAtItsLimitKeepsWholeUtf8Characters)
{
    TempDir dir;
    WriteLng(dir.File("a.lng"),
             std::string(999, 'n') + "\xE2\x82\xAC"
                                     "end",
             0x0409);
    TCodePageGuard utf8(65001);
    const auto list = GetAvailableLocalizations(dir.Text());
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front().LangName, std::string(999, 'n'));

    // The header line followed by a character of three bytes is no header line, though that character
    // does not fit in what the test keeps of the line.
    WriteBytes(dir.File("a.lng"), LngBytes({"Localization[V1.0]\xEC\x80\x8D", "0000-0000-0000-0:x",
                                            "0000-0000-0001-1:0x0409", "0000-0000-0002-1:1"}));
    SelectCodePage(65001);
    // The second write goes to the same a.lng, so the directory still holds one file and an empty
    // list can only mean that this file was rejected.
    const auto none = GetAvailableLocalizations(dir.Text());
    SelectCodePage(1252);
    EXPECT_TRUE(none->empty());
}

// Bytes compare as unsigned values: capitals come before small letters, so "español" (0x65)
// follows "English" (0x45), and Í, byte 0xCD in code page 1252, comes last. Compared as signed
// characters it would be negative and come first. "English" precedes "English (UK)" because it is
// a prefix of it.
TEST(Catalogue, SortsByNameComparingBytes)
{
    TCodePageGuard westernEuropean(1252);
    TempDir dir;
    WriteLng(dir.File("a.lng"), "espa\xC3\xB1ol", 0x0C0A);
    WriteLng(dir.File("b.lng"), "English", 0x0409);
    WriteLng(dir.File("c.lng"), "Deutsch", 0x0407);
    WriteLng(dir.File("d.lng"), "\xC3\x8Dslenska", 0x040F);
    WriteLng(dir.File("e.lng"), "English (UK)", 0x0809);
    const auto list = GetAvailableLocalizations(dir.Text());
    const std::vector<std::string> expected = {"Deutsch", "English", "English (UK)", "espa\xF1ol", "\xCDslenska"};
    EXPECT_EQ(Names(*list), expected);
}

// Equal names are not merged. BaseNames sorts the result, so the test does not fix which of the
// two comes first in the list.
TEST(Catalogue, ListsFilesWithEqualNamesBoth)
{
    TempDir dir;
    WriteLng(dir.File("de1.lng"), "Deutsch", 0x0407);
    WriteLng(dir.File("de2.lng"), "Deutsch", 0x0807);
    const auto list = GetAvailableLocalizations(dir.Text());
    EXPECT_EQ(BaseNames(*list), (std::vector<std::string>{"de1.lng", "de2.lng"}));
}

// A directory large enough to be read in several pieces at once gives each file its own header, and
// leaves out exactly the unusable ones.
TEST(Catalogue, ReadsEveryHeaderOfALargeDirectory)
{
    TempDir dir;
    std::vector<std::string> expectedFiles;
    for (int k = 0; k < 300; ++k) {
        const std::string file = "f" + std::to_string(k) + ".lng";
        // Makes 3, 10, 17 and so on up to 297 unusable: 43 files of the 300, spread evenly, which
        // leaves 257 to be listed.
        if (k % 7 == 3) {
            WriteBytes(dir.File(file), "not a localization file");
            continue;
        }
        // Name, identifier and file name all derive from k, so a header attached to the wrong file
        // shows up below. Starting at 1000 keeps the numbers at four digits, which makes byte
        // order the same as numeric order.
        WriteLng(dir.File(file), "L" + std::to_string(1000 + k), static_cast<unsigned>(0x0400 + k));
        expectedFiles.push_back(file);
    }
    const auto list = GetAvailableLocalizations(dir.Text());
    ASSERT_EQ(list->size(), expectedFiles.size());
    // As text "f10.lng" sorts before "f2.lng", so the names collected in numeric order need
    // sorting before they are compared with BaseNames.
    std::sort(expectedFiles.begin(), expectedFiles.end());
    EXPECT_EQ(BaseNames(*list), expectedFiles);
    for (size_t i = 0; i < list->size(); ++i) {
        const TAvailableLocalization& entry = (*list)[i];
        // Recovers k from the name: "L1042" gives 1042 - 1000 = 42, so identifier 0x042A and file
        // f42.lng are expected.
        const int k = std::stoi(entry.LangName.substr(1)) - 1000;
        EXPECT_EQ(entry.LangID, 0x0400 + k) << entry.LangName;
        EXPECT_EQ(entry.FileName, dir.File("f" + std::to_string(k) + ".lng")) << entry.LangName;
        if (i > 0) {
            // Strictly less, since no two files here share a language name.
            EXPECT_LT((*list)[i - 1].LangName, entry.LangName);
        }
    }
}

TEST(Catalogue, MatchesTheExtensionInAnyCaseAndNothingElse)
{
    TempDir dir;
    // The accepted names differ in more than case, so they remain three files on a file system
    // that ignores case. The last one, "lng", has the letters but no dot and thus no extension.
    for (const char* name : {"a.lng", "b.LNG", "c.Lng", "d.lngx", "e.lng.bak", "f.txt", "lng"})
        WriteLng(dir.File(name), name, 0x0409);
    EXPECT_EQ(BaseNames(*GetAvailableLocalizations(dir.Text())), (std::vector<std::string>{"a.lng", "b.LNG", "c.Lng"}));
}

#ifndef _WIN32

TEST(Catalogue, LeavesOutHiddenFilesDirectoriesAndSpecialFiles)
{
    TempDir dir;
    WriteLng(dir.File("shown.lng"), "Shown", 0x0409);
    WriteLng(dir.File(".hidden.lng"), "Hidden", 0x0409);
    std::filesystem::create_directory(dir.File("folder.lng"));
    ASSERT_EQ(::mkfifo(dir.File("f.lng").c_str(), 0600), 0);
    // The name matches, but the link leads to a device whose data never ends, so the target's type
    // has to be checked and not just the name.
    std::filesystem::create_symlink("/dev/zero", dir.File("z.lng"));
    // A link to a regular file counts as a file and is listed under the link's own name; the next
    // one, whose target does not exist, is left out.
    std::filesystem::create_symlink(dir.File("shown.lng"), dir.File("link.lng"));
    std::filesystem::create_symlink(dir.File("missing.lng.target"), dir.File("dangling.lng"));
    // The FIFO is never opened: opening it would block until a writer came.
    EXPECT_EQ(BaseNames(*GetAvailableLocalizations(dir.Text())), (std::vector<std::string>{"link.lng", "shown.lng"}));
}

TEST(Catalogue, ListsReadOnlyFiles)
{
    TempDir dir;
    WriteLng(dir.File("ro.lng"), "Readonly", 0x0409);
    // Takes away write permission, so listing must not depend on opening the file for writing.
    std::filesystem::permissions(dir.File("ro.lng"), std::filesystem::perms::owner_read);
    EXPECT_EQ(Names(*GetAvailableLocalizations(dir.Text())), std::vector<std::string>{"Readonly"});
}

#endif

// Counts what the reader asks of its source.
class TCountingSource final : public TByteSource {
public:
    explicit TCountingSource(const std::string& bytes) : FInner(bytes.data(), bytes.size()) {}
    size_t Read(void* buffer, size_t count) override
    {
        // Adds what the inner source delivered, not what was asked for, so a request that reaches
        // past the end does not inflate the count.
        const size_t got = FInner.Read(buffer, count);
        BytesRead += got;
        return got;
    }
    uint64_t BytesRead = 0;

private:
    TMemorySource FInner;
};

TEST(CatalogueHeader, StopsReadingWhenTheResultCanNoLongerChange)
{
    // A first line of eight million code units without a CR: rejected after the first few bytes.
    const std::string bytes = Utf16LeBytes(u"Localization[V1.0]" + std::u16string(8'000'000, u'x'));
    TCountingSource source(bytes);
    TWideReader reader(source, bytes.size());
    TAvailableLocalization entry;
    EXPECT_FALSE(ReadLocalizationHeader(reader, entry));
    // The data is about 16 million bytes. The limit is far below that, yet leaves room for a
    // reader that fetches a whole buffer at a time.
    EXPECT_LT(source.BytesRead, 1'000'000u);
}

// Each long line takes about 6 million bytes. The name line must be read to its end to reach the
// identifier behind it, although only 1000 characters are kept, while the line after the header
// must stay unread. Half the data plus a million bytes separates the two.
TEST(CatalogueHeader, ReadsPastALongNameButNotPastTheHeader)
{
    auto lines = kGoodHeader;
    lines[1] = "0000-0000-0000-0:" + std::string(3'000'000, 'n');
    lines.push_back("0000-0000-0003-0:" + std::string(3'000'000, 'c'));
    const std::string bytes = LngBytes(lines);
    TCountingSource source(bytes);
    TWideReader reader(source, bytes.size());
    TAvailableLocalization entry;
    ASSERT_TRUE(ReadLocalizationHeader(reader, entry));
    EXPECT_EQ(entry.LangName, std::string(1000, 'n'));
    EXPECT_EQ(entry.LangID, 0x0409);
    EXPECT_LT(source.BytesRead, bytes.size() / 2 + 1'000'000);
}

// The second line must carry the key 0000-0000-0000-0. Its start already shows 0009, so the four
// million letters after it cannot change the result and need not be read.
TEST(CatalogueHeader, AWrongKeyOnALongLineEndsTheReading)
{
    const std::string bytes = LngBytes({"Localization[V1.0]", "0000-0000-0009-0:" + std::string(4'000'000, 'n')});
    TCountingSource source(bytes);
    TWideReader reader(source, bytes.size());
    TAvailableLocalization entry;
    EXPECT_FALSE(ReadLocalizationHeader(reader, entry));
    EXPECT_LT(source.BytesRead, 1'000'000u);
}

// Three languages, two of them English: Deutsch (0x0407), English (0x0409), English (UK) (0x0809).
TAvailableLocalizationList LookupList()
{
    TAvailableLocalizationList list(3);
    list[0].LangName = "Deutsch";
    list[0].LangID = 0x0407;
    list[1].LangName = "English";
    list[1].LangID = 0x0409;
    list[2].LangName = "English (UK)";
    list[2].LangID = 0x0809;
    return list;
}

// Asked is the identifier looked up in LookupList, Found the language name of the entry expected.
struct TLookupCase {
    uint16_t Asked;
    const char* Found;  // nullptr for none
};

class LookupTest : public testing::TestWithParam<TLookupCase> {};

// The passes try the exact identifier, then the same primary language, then English (United
// States), 0x0409.
TEST_P(LookupTest, FindsThroughItsThreePasses)
{
    const auto list = LookupList();
    const TAvailableLocalization* found = FindLocalizationByLangID(list, GetParam().Asked);
    if (GetParam().Found == nullptr) {
        EXPECT_EQ(found, nullptr);
    } else {
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->LangName, GetParam().Found);
    }
}

// 0x0C07 is not in the list, but its low ten bits, 7, equal those of 0x0407, so Deutsch is found.
// 0x1009 shares the value 9 with both English entries and gets the first. 0x040C has no relative
// in the list and falls through to 0x0409.
INSTANTIATE_TEST_SUITE_P(Cases, LookupTest,
                         testing::Values(TLookupCase{0x0407, "Deutsch"}, TLookupCase{0x0809, "English (UK)"},
                                         TLookupCase{0x0C07, "Deutsch"}, TLookupCase{0x1009, "English"},
                                         TLookupCase{0x040C, "English"}));

// The last pass does not settle for another kind of English: with only 0x0809 present, a lookup
// for 0x040C finds nothing. An empty list gives nullptr as well.
TEST(Lookup, PassThreeNeedsEnglishUnitedStatesExactly)
{
    TAvailableLocalizationList list(1);
    list[0].LangName = "English (UK)";
    list[0].LangID = 0x0809;
    EXPECT_EQ(FindLocalizationByLangID(list, 0x040C), nullptr);
    EXPECT_EQ(FindLocalizationByLangID(TAvailableLocalizationList{}, 0x0409), nullptr);
}

// 0x0601 and 0x0201 agree in their low ten bits (both 0x201), while 0x0001 differs from them in
// bit 9. A mask of only eight or nine bits would wrongly match it. The result points into the list
// itself, so it is valid only as long as the list is.
TEST(Lookup, ThePrimaryLanguageIsTheLowTenBits)
{
    TAvailableLocalizationList list(1);
    list[0].LangID = 0x0201;
    EXPECT_EQ(FindLocalizationByLangID(list, 0x0601), &list[0]);
    EXPECT_EQ(FindLocalizationByLangID(list, 0x0001), nullptr);
}

#ifndef _WIN32
// The list has no entry for Austria, so de_AT reaches Deutsch through the primary language.
TEST(Lookup, ZeroStandsForTheUsersLanguage)
{
    const auto list = LookupList();
    ::setenv("LC_ALL", "de_AT.UTF-8", 1);
    EXPECT_EQ(FindLocalizationByLangID(list, 0), FindLocalizationByLangID(list, GetUserDefaultLangID()));
    EXPECT_EQ(FindLocalizationByLangID(list, 0)->LangName, "Deutsch");
    ::setenv("LC_ALL", "en_GB.UTF-8", 1);
    // The exact entry wins over the first English one, and the changed variable takes effect at
    // once, so the language found earlier is not remembered.
    EXPECT_EQ(FindLocalizationByLangID(list, 0)->LangName, "English (UK)");
    ::unsetenv("LC_ALL");
}
#endif

// The index is the entry's position, found from its address. A null pointer gives -1, so the
// result of a failed lookup can be passed straight on.
TEST(Lookup, IndexOfAnEntry)
{
    const auto list = LookupList();
    EXPECT_EQ(IndexOfLocalization(list, &list[2]), 2);
    EXPECT_EQ(IndexOfLocalization(list, nullptr), -1);
}

// The function takes the caller's pointer by reference and leaves it null, so a second call on the
// same pointer is harmless.
TEST(Catalogue, FreeingNothingDoesNothing)
{
    std::unique_ptr<TAvailableLocalizationList> none;
    FreeAvailableLocalizations(none);
    EXPECT_EQ(none, nullptr);
    auto some = std::make_unique<TAvailableLocalizationList>(LookupList());
    FreeAvailableLocalizations(some);
    EXPECT_EQ(some, nullptr);
}

// The identifier is shown as four upper-case hexadecimal digits with leading zeros (3082 is
// 0x0C0A), and the file without its directory. The text is UTF-8 whatever the code page: the byte
// F1 of the name becomes C3 B1.
TEST(CatalogueDisplayText, NamesLanguageIdentifierAndFile)
{
    TCodePageGuard westernEuropean(1252);
    TAvailableLocalization entry;
    entry.LangName = "Deutsch";
    entry.LangID = 1031;
    entry.FileName = std::string("lang") + kPathDelimiter + "german.lng";
    EXPECT_EQ(CatalogueDisplayText(entry), "Deutsch (0x0407, german.lng)");
    entry.LangName = "Espa\xF1ol";
    entry.LangID = 3082;
    EXPECT_EQ(CatalogueDisplayText(entry), "Espa\xC3\xB1ol (0x0C0A, german.lng)");
}

}  // namespace
