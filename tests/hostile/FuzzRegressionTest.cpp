// Inputs the fuzz targets found, each reduced to the fault it showed.
#include "ScopedSettings.h"
#include "TestFiles.h"

#include "core/lng/Localization.h"
#include "core/text/CodePage.h"

#include <gtest/gtest.h>

namespace quorvale::test {
namespace {

const std::u16string kHeader = u"Localization[V1.0]\r0000-0000-0000-0:E\r0000-0000-0001-1:1033\r0000-0000-0002-1:1\r";

// A character outside the BMP with `between` standing between its two halves.
std::u16string SplitPair(std::u16string_view between)
{
    const std::u16string pair = u"\U0001F600";
    return pair.substr(0, 1) + std::u16string(between) + pair.substr(1);
}

// An LF is dropped wherever it stands, so a high surrogate, LFs and a low surrogate are still one
// surrogate pair: one character, converted as one.
TEST(FuzzRegression, LfsBetweenTheHalvesOfASurrogatePairAreDroppedBeforeConversion)
{
    TCodePageGuard westernEuropean(1252);
    const std::string pairAnsi = ActiveCodePage().ToAnsi(u"\U0001F600");
    for (const char16_t* between : {u"", u"\n", u"\n\n"}) {
        SCOPED_TRACE(std::u16string_view(between).size());
        const std::string bytes = Utf16LeBytes(kHeader + u"0001-0001-0001-0:a" + SplitPair(between) + u"b");
        TAvailableLocalization entry;
        entry.FileName = "regression.lng";
        TMemorySource source(bytes.data(), bytes.size());
        const auto tree = LoadLocalization(entry, source, bytes.size());
        ASSERT_EQ(tree->Modules.size(), 2u);
        EXPECT_EQ(tree->Modules[1].Submodules[0].Props[0].Text(), "a" + pairAnsi + "b");
    }
}

// The same where the halves fall on either side of the reader's buffer boundary: every alignment of a
// language name against a small buffer.
TEST(FuzzRegression, ASurrogatePairSplitByLfsAcrossTheBufferIsOneCharacter)
{
    TCodePageGuard westernEuropean(1252);
    const std::string pairAnsi = ActiveCodePage().ToAnsi(u"\U0001F600");
    for (const char16_t* between : {u"", u"\n", u"\n\n"}) {
        for (size_t padding = 0; padding < 40; ++padding) {
            SCOPED_TRACE(testing::Message()
                         << "LFs " << std::u16string_view(between).size() << ", padding " << padding);
            const std::u16string name = std::u16string(padding, u'a') + SplitPair(between) + u"b";
            const std::string bytes = Utf16LeBytes(u"Localization[V1.0]\r0000-0000-0000-0:" + name +
                                                   u"\r0000-0000-0001-1:1033\r0000-0000-0002-1:1\r");
            TMemorySource source(bytes.data(), bytes.size());
            TWideReader reader(source, bytes.size(), 64);
            TAvailableLocalization entry;
            ASSERT_TRUE(ReadLocalizationHeader(reader, entry));
            EXPECT_EQ(entry.LangName, std::string(padding, 'a') + pairAnsi + "b");
        }
    }
}

}  // namespace
}  // namespace quorvale::test
