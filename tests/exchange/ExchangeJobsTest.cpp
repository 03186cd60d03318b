// The export and import jobs that the command line and the windows share, where a caller sees more than the
// command line shows: the plan kept from one read of the file until it is written, and an export's output
// that cannot be written.
#include "ExpectThrow.h"
#include "TestFiles.h"
#include "XliffSchema.h"
#include "exchange/ExportJob.h"
#include "exchange/ImportJob.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quorvale {
namespace {

using test::LngBytes;
using test::LngLines;
using test::ReadAll;
using test::WriteBytes;
using test::WriteLng;

// Only these three fields are set. Base, Line, Kind and the rest keep their defaults, so these
// units stand for an exchange file that carries no base record.
TTransferUnit Unit(TEntryKey key, std::string source, std::string target)
{
    TTransferUnit unit;
    unit.Key = key;
    unit.Source = std::move(source);
    unit.Target = std::move(target);
    return unit;
}

class ExchangeJobTest : public testing::Test {
protected:
    // English gets three entries and German one, which leaves exactly two missing in German:
    // 0001-0000-0001 and 0002-0000-0000. The counts in the tests below rest on this, so an entry
    // added here changes the size that the export test expects. Tests that need another German
    // file write over it before they build their job.
    ExchangeJobTest()
    {
        English.FileName = Dir.File("english.lng");
        English.LangID = 0x0409;
        English.LangName = "English";
        German.FileName = Dir.File("german.lng");
        German.LangID = 0x0407;
        German.LangName = "Deutsch";
        WriteLng(English.FileName, "English", 0x0409,
                 {"0001-0000-0000-0:&File", "0001-0000-0001-0:Open", "0002-0000-0000-0:Help"});
        WriteLng(German.FileName, "Deutsch", 0x0407, {"0001-0000-0000-0:&Datei"});
    }

    test::TempDir Dir;
    TAvailableLocalization English;
    TAvailableLocalization German;
};

TTransferFile FileOf(std::vector<TTransferUnit> units)
{
    TTransferFile file;
    file.TargetLanguage = "de-DE";
    file.Languages = {{"de-DE", 3, "<file>"}};
    file.Units = std::move(units);
    return file;
}

TEST_F(ExchangeJobTest, AnImportWritesBesideAChangeMadeSinceItsPlanButNotOverIt)
{
    // The key is 0001-0000-0001, which German lacks, so the unit is an addition. The literal is
    // split after \x96 because a hex escape takes all the hex digits that follow, and the "ff" of
    // "ffnen" would become part of it.
    const TTransferFile file = FileOf({Unit({1, 0, 1}, "Open",
                                            "\xC3\x96"
                                            "ffnen")});
    // The constructor makes the plan from the file as it is now. Nothing is written until Write,
    // and that gap is what this test uses.
    const TImportJob planned(English, German, file, "de.po", false);
    EXPECT_EQ(planned.Plan().Added, 1u);
    // The comparison still holds the very bytes the plan was made from, so a caller can show them
    // without reading the file again.
    EXPECT_EQ(planned.Comparison().Bytes(), ReadAll(German.FileName));

    // Someone else saves the file between the plan and the write with an entry of their own: it stays, and
    // the import's entry goes in beside it.
    WriteBytes(German.FileName,
               LngBytes(LngLines("Deutsch", 0x0407, {"0001-0000-0000-0:&Datei", "0002-0000-0000-0:Hilfe"})));
    // Write takes the file as it stands now, not the bytes it was planned on. Otherwise the other
    // person's 0002-0000-0000 would be lost. The new entry goes in by key order, between the two
    // that are there.
    planned.Write();
    EXPECT_EQ(ReadAll(German.FileName), LngBytes(LngLines("Deutsch", 0x0407,
                                                          {"0001-0000-0000-0:&Datei",
                                                           "0001-0000-0001-0:\xC3\x96"
                                                           "ffnen",
                                                           "0002-0000-0000-0:Hilfe"})));

    // Someone fills the very entry between the plan and the write: nothing is written.
    WriteLng(German.FileName, "Deutsch", 0x0407, {"0001-0000-0000-0:&Datei"});
    // This plan is made while 0001-0000-0001 is still missing, so the entry has to be filled after
    // this line for the conflict to arise.
    const TImportJob stale(English, German, file, "de.po", false);
    const std::string theirs =
        LngBytes(LngLines("Deutsch", 0x0407, {"0001-0000-0000-0:&Datei", "0001-0000-0001-0:Auf"}));
    WriteBytes(German.FileName, theirs);
    EXPECT_THROW_MSG(stale.Write(), EFileChanged,
                     "german.lng was changed at 0001-0000-0001 (line 6) while the import ran; nothing was written; run "
                     "the import again");
    EXPECT_EQ(ReadAll(German.FileName), theirs);
}

TEST_F(ExchangeJobTest, AnImportThatChangesNothingTouchesNoFileNotEvenTheBackup)
{
    const std::string before = ReadAll(German.FileName);
    // The first unit brings the translation that the file already has and counts as unchanged. The
    // second has an empty target and counts as skipped, so an empty translation never clears or
    // creates an entry here.
    const TImportJob job(English, German, FileOf({Unit({1, 0, 0}, "&File", "&Datei"), Unit({1, 0, 1}, "Open", "")}),
                         "de.po", false);
    EXPECT_EQ(job.Plan().Unchanged, 1u);
    EXPECT_EQ(job.Plan().Skipped, 1u);
    // With no change planned, even Write(true) leaves the bytes alone and puts no .bak beside
    // them.
    job.Write(true);
    EXPECT_EQ(ReadAll(German.FileName), before);
    EXPECT_FALSE(std::filesystem::exists(German.FileName + ".bak"));
}

TEST_F(ExchangeJobTest, AnImportRefusesAnExchangeFileThatNamesAnotherLanguageAnywhere)
{
    TTransferFile file = FileOf({Unit({1, 0, 1}, "Open", "Otkryt")});
    // The first language and TargetLanguage both fit German, and only this later one does not. The
    // check therefore has to go through the whole list.
    file.Languages.push_back({"ru-RU", 40, "<file>"});
    // The constructor itself throws, so a job for the wrong language never exists and cannot be
    // written.
    EXPECT_THROW_MSG(TImportJob(English, German, file, "de.xlf", false), EExchangeFormat,
                     "this <file> is for ru-RU, but german.lng is de-DE (0x0407): one exchange file goes into the "
                     "file of its one language");
    // The exception is kept as an object here because its file name and line are fields that the
    // message does not show. The ASSERT guards the two accesses that follow it.
    const auto error = THROWN(EExchangeFormat, TImportJob(English, German, file, "de.xlf", false));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->FileName, "de.xlf");
    // The line is that of the ru-RU entry, 40, and not the 3 of the fitting language before it.
    EXPECT_EQ(error->Line, 40u);
}

TEST_F(ExchangeJobTest, ImportRefusesAnExchangeFileOverTheLimitBeforeReadingIt)
{
    const std::string path = Dir.File("huge.po");
    // The file has to exist before resize_file can extend it. One byte over the limit is the
    // smallest size that must be refused.
    WriteBytes(path, "");
    std::filesystem::resize_file(path, kMaxExchangeBytes + 1);  // sparse: no disk is spent on it
    EXPECT_THROW_MSG(ReadImportFile(path), EExchangeFormat,
                     "the file is larger than 1024 MiB, more than any export holds");
}

// Output and Written together give three outcomes: a name that is written, no name at all, where
// only the text is returned, and a name that cannot be written, where WriteFailed is expected.
struct TExportCase {
    const char* Name;
    TExchangeFormat Format;
    std::string Output;  // in the test's directory; empty for none
    const char* Begins;  // how the text begins
    bool Written;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second testing::Test
// base beside the one of ExchangeJobTest.
class ExportJobTest : public ExchangeJobTest, public testing::WithParamInterface<TExportCase> {};

TEST_P(ExportJobTest, GivesTheTextAndWritesItWhereItCan)
{
    const TExportCase& c = GetParam();
    TExportJob job;
    job.Format = c.Format;
    // An empty name stays empty instead of going through Dir.File, since that is how a job asks
    // for no file.
    job.OutputFile = c.Output.empty() ? "" : Dir.File(c.Output);
    const TExportResult result = RunExportJob(English, German, job);

    ASSERT_EQ(result.File.Units.size(), 2u);  // the two missing items
    EXPECT_EQ(result.File.TargetLanguage, "de-DE");
    EXPECT_TRUE(result.Text.starts_with(c.Begins)) << result.Text.substr(0, 40);
    if (c.Format == TExchangeFormat::Xliff) {
        EXPECT_TRUE(test::IsValidXliff(result.Text));
    }
    EXPECT_NE(result.Text.find("0002-0000-0000"), std::string::npos);
    // A file that cannot be written is reported by this flag and not by an exception, so the
    // caller still has the text and the units. For "missing/de.xlf" it is true; for the empty name
    // it is false, as nothing was tried.
    EXPECT_EQ(result.WriteFailed, !c.Output.empty() && !c.Written);
    if (c.Written) {
        EXPECT_EQ(ReadAll(job.OutputFile), result.Text);
    } else if (!c.Output.empty()) {
        EXPECT_FALSE(std::filesystem::exists(job.OutputFile));
    }
}

// The last argument names each test after its case. GoogleTest takes only letters, digits and
// underscores there, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(Cases, ExportJobTest,
                         testing::Values(TExportCase{"XliffWritten", TExchangeFormat::Xliff, "de.xlf", "<?xml", true},
                                         TExportCase{"PoWritten", TExchangeFormat::Po, "de.po", "# ", true},
                                         TExportCase{"OnlyReturned", TExchangeFormat::Po, "", "# ", false},
                                         TExportCase{"IntoAMissingDirectory", TExchangeFormat::Xliff, "missing/de.xlf",
                                                     "<?xml", false}),
                         [](const testing::TestParamInfo<TExportCase>& param) { return param.param.Name; });

TEST_F(ExchangeJobTest, ExportOfAFileThatDoesNotLoadWritesNothing)
{
    // The last field of the key is 7, which the loader refuses. Unlike an output that cannot be
    // written, this ends the job with an exception, and the output file is never created.
    WriteLng(German.FileName, "Deutsch", 0x0407, {"0001-0000-0000-7:&Datei"});
    TExportJob job;
    job.OutputFile = Dir.File("de.xlf");
    EXPECT_THROW(RunExportJob(English, German, job), ELocalization);
    EXPECT_FALSE(std::filesystem::exists(job.OutputFile));
}

TEST_F(ExchangeJobTest, ExportsTheOutdatedItemsWithTheEnglishThatWasTranslated)
{
    // German now has 0001-0000-0001 but still lacks 0002-0000-0000. With Missing switched off
    // below, the lacking entry must stay out, which leaves one unit.
    WriteLng(German.FileName, "Deutsch", 0x0407, {"0001-0000-0000-0:&Datei", "0001-0000-0001-0:Auf"});
    // The middle part of the key is left at its default and is expected as 0 in the key {1, 0, 1}.
    TOutdatedItem item;
    item.Module = 1;
    item.Prop = 1;
    item.Was = u"Op\u00E9n";
    TExportJob job;
    job.Items.Missing = false;
    job.Items.Outdated = true;
    job.Items.OutdatedItems = OutdatedExportItems({item});
    const TExportResult result = RunExportJob(English, German, job);

    ASSERT_EQ(result.File.Units.size(), 1u);
    const TTransferUnit& unit = result.File.Units[0];
    EXPECT_EQ(unit.Key, (TEntryKey{1, 0, 1}));
    EXPECT_EQ(unit.Kind, TItemKind::Outdated);
    // The three texts come from three places: Source from the English file of today, OldSource
    // from the item's Was, converted from UTF-16 to UTF-8, and Target from the German file.
    EXPECT_EQ(unit.Source, "Open");
    EXPECT_EQ(unit.OldSource, "Op\xC3\xA9n");
    EXPECT_EQ(unit.Target, "Auf");
    EXPECT_TRUE(unit.Unfinished);
}

}  // namespace
}  // namespace quorvale
