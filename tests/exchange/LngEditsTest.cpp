// The one write path of a .lng file: edits made where the entry holds what the caller read, conflicts where
// it does not, the newer content of a file that someone else changed kept, and nothing written on bad input,
// a kill or a full disk.
#include "exchange/LngEdits.h"
#include "ChildProcess.h"
#include "ExpectThrow.h"
#include "TestDocument.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quorvale {
namespace {

using test::LngBytes;
using test::LngLines;
using test::LoadDocument;
using test::ReadAll;
using test::Utf16;
using test::WriteBytes;

// Type 0 marks a text and type 1 an integer, so tests that need an integer or a foreign type build
// TLngValue themselves.
TLngValue Text(const char* utf8) { return TLngValue{0, Utf16(utf8)}; }

// In a file this key reads 0001-0000-0000, and a fourth number on the line gives the entry's type.
// The four keys ascend from kFile to kHelp, which decides where an inserted entry must land in the
// expected files.
const TEntryKey kFile{1, 0, 0};
const TEntryKey kOpen{1, 0, 1};
const TEntryKey kSave{1, 0, 2};
const TEntryKey kHelp{2, 0, 0};

std::vector<std::string> German(std::vector<std::string> entries) { return LngLines("Deutsch", 0x0407, entries); }

// One run of ApplyLngEdits against the fixed document in the test body. An edit ends up as made,
// already made or in conflict, or is held back because another edit conflicts; a held-back edit
// appears in none of the three results.
struct TApplyCase {
    const char* Name;
    std::vector<TLngEdit> Edits;
    // False lets a single conflict stop the whole batch; true makes the edits that have no
    // conflict of their own.
    bool WriteTheRest;
    std::vector<std::string> Expected;  // the entries after the edits
    // Compared as a vector, so the order of the reported keys matters as well as their number.
    std::vector<TEntryKey> Conflicts;
    size_t Made;
    // Counts edits whose entry already held the wanted value, or was already gone where removal
    // was wanted. They are neither made nor conflicts.
    size_t AlreadyMade;
};

class LngEditsApply : public testing::TestWithParam<TApplyCase> {};

TEST_P(LngEditsApply, MakesTheEditsWhoseEntryHoldsWhatTheCallerRead)
{
    const TApplyCase& c = GetParam();
    // The document has a comment, a blank line and an entry with two trailing blanks, and it lacks
    // kSave. That gives the cases something to preserve, something to compare loosely and
    // something to insert.
    const auto doc = LoadDocument(LngBytes(
        German({"; menu", "0001-0000-0000-0:&Datei", "0001-0000-0001-0:Offnen  ", "", "0002-0000-0000-0:Hilfe"})));
    const TLngEditResult result = ApplyLngEdits(*doc.Document, c.Edits, c.WriteTheRest);
    // Comparing whole files byte for byte also catches a lost comment, a moved blank line or
    // trimmed blanks in an entry that no edit touched.
    EXPECT_EQ(result.Bytes, LngBytes(German(c.Expected)));
    std::vector<TEntryKey> conflicts;
    for (const TLngConflict& conflict : result.Conflicts)
        conflicts.push_back(conflict.Key);
    EXPECT_EQ(conflicts, c.Conflicts);
    EXPECT_EQ(result.Made, c.Made);
    EXPECT_EQ(result.AlreadyMade, c.AlreadyMade);
    // ApplyLngEdits only builds the new bytes, so Written stays false even in the case that makes
    // three edits.
    EXPECT_FALSE(result.Written);
}

// Must stay equal to the document loaded in the test body, because the cases that make no edit
// expect exactly these lines back.
const std::vector<std::string> kUnchanged = {"; menu", "0001-0000-0000-0:&Datei", "0001-0000-0001-0:Offnen  ", "",
                                             "0002-0000-0000-0:Hilfe"};

// The first case reads "Offnen" where the file has "Offnen  ", still matches, and puts kSave
// before the blank line because it follows kOpen by key. The second and third share their edits:
// kFile was read as "Datei" but holds "&Datei", so without WriteTheRest nothing is made, and with
// it kSave alone is, giving Made 1. The literals are split after \x96 because the f that follows
// is a hex digit and would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, LngEditsApply,
    testing::Values(TApplyCase{"ReplaceInsertRemove",
                               {{kOpen, Text("Offnen"),
                                 Text("\xC3\x96"
                                      "ffnen")},
                                {kSave, std::nullopt, Text("Speichern")},
                                {kHelp, Text("Hilfe"), std::nullopt}},
                               false,
                               {"; menu", "0001-0000-0000-0:&Datei",
                                "0001-0000-0001-0:\xC3\x96"
                                "ffnen",
                                "0001-0000-0002-0:Speichern", ""},
                               {},
                               3,
                               0},
                    TApplyCase{"AnEntryThatChangedSinceItWasReadIsAConflictAndStopsEveryEdit",
                               {{kFile, Text("Datei"), Text("&Ablage")}, {kSave, std::nullopt, Text("Speichern")}},
                               false,
                               kUnchanged,
                               {kFile},
                               0,
                               0},
                    TApplyCase{"ThenTheRestOnRequest",
                               {{kFile, Text("Datei"), Text("&Ablage")}, {kSave, std::nullopt, Text("Speichern")}},
                               true,
                               {"; menu", "0001-0000-0000-0:&Datei", "0001-0000-0001-0:Offnen  ",
                                "0001-0000-0002-0:Speichern", "", "0002-0000-0000-0:Hilfe"},
                               {kFile},
                               1,
                               0},
                    TApplyCase{"AnEntryThatAppearedSinceIsAConflict",
                               {{kFile, std::nullopt, Text("&Ablage")}},
                               false,
                               kUnchanged,
                               {kFile},
                               0,
                               0},
                    TApplyCase{"AnEntryRemovedSinceIsAConflict",
                               {{kSave, Text("Sichern"), Text("Speichern")}},
                               false,
                               kUnchanged,
                               {kSave},
                               0,
                               0},
                    TApplyCase{"AnotherTypeIsAnotherValue",
                               {{kFile, TLngValue{1, u"&Datei"}, Text("&Ablage")}},
                               false,
                               kUnchanged,
                               {kFile},
                               0,
                               0},
                    TApplyCase{"WhatSomeoneElseAlreadyDidIsNoConflict",
                               {{kFile, std::nullopt, Text("&Datei")}, {kSave, Text("Sichern"), std::nullopt}},
                               false,
                               kUnchanged,
                               {},
                               0,
                               2},
                    TApplyCase{"TrailingBlanksAreNoDifference",
                               {{kOpen, Text("Offnen"), Text("Offnen  x")}},
                               false,
                               {"; menu", "0001-0000-0000-0:&Datei", "0001-0000-0001-0:Offnen  x", "",
                                "0002-0000-0000-0:Hilfe"},
                               {},
                               1,
                               0}),
    [](const testing::TestParamInfo<TApplyCase>& param) { return param.param.Name; });

// These edits are wrong in themselves, whatever the document holds, so they throw instead of
// coming back as conflicts.
TEST(LngEditsTest, AnEditNoFileCanTakeIsRefusedWithItsReason)
{
    const auto doc = LoadDocument(LngBytes(German({"0001-0000-0000-0:&Datei"})));
    const struct {
        std::vector<TLngEdit> Edits;
        const char* Message;
    } cases[] = {
        {{{kFile, std::nullopt, std::nullopt}},
         "the edit of 0001-0000-0000 changes nothing: it was absent and is to stay absent"},
        {{{kSave, std::nullopt, Text("a")}, {kSave, Text("a"), std::nullopt}}, "two edits of 0001-0000-0002"},
        {{{TEntryKey{10000, 0, 0}, std::nullopt, Text("a")}},
         "no entry has the key 10000-0-0 (each number runs from 0 to 9999)"},
        {{{kSave, std::nullopt, TLngValue{2, u"a"}}},
         "the edit of 0001-0000-0002 names the type 2 (0 is a text, 1 an integer)"},
        {{{kSave, std::nullopt, Text("a\tb\x07")}},
         "the new text of 0001-0000-0002 holds U+0007, which a .lng text cannot carry"},
        {{{kSave, std::nullopt, TLngValue{0, u"line\nbreak"}}},
         "the new text of 0001-0000-0002 holds U+000A, which a .lng text cannot carry"},
        {{{kSave, std::nullopt, TLngValue{0, u"\uFFFE"}}},
         "the new text of 0001-0000-0002 holds U+FFFE, which a .lng text cannot carry"},
        {{{kSave, std::nullopt, TLngValue{0, std::u16string(1, char16_t(0xD800))}}},
         "the new text of 0001-0000-0002 holds U+D800, which a .lng text cannot carry"},
    };
    for (const auto& c : cases)
        EXPECT_THROW_MSG(ApplyLngEdits(*doc.Document, c.Edits), ELngEdit, c.Message);
}

// Gives a test a directory that holds german.lng and nothing else, so counting the directory's
// entries afterwards shows whether a write left a temporary file or a backup behind.
class LngEditsWrite : public testing::Test {
protected:
    LngEditsWrite()
    {
        File.FileName = Dir.File("german.lng");
        File.LangID = 0x0407;
        // kOpen is missing on purpose: its key falls between the two entries, so inserting it also
        // shows on which side of the comment line it lands.
        WriteBytes(File.FileName, LngBytes(German({"0001-0000-0000-0:&Datei", "; keep", "0002-0000-0000-0:Hilfe"})));
    }

    test::TempDir Dir;
    TAvailableLocalization File;
};

TEST_F(LngEditsWrite, AColleaguesEditIsKeptAndTheirEntryIsNotOverwritten)
{
    // The caller read the file and means to change "&Datei" and add "Offnen"; meanwhile a colleague changed
    // "&Datei" and added an entry of their own.
    const auto read = LoadDocument(ReadAll(File.FileName));
    // Before comes from the document as it was read, not from the file at the time of writing.
    // That difference is what lets the write notice the colleague's change.
    const std::vector<TLngEdit> edits = {{kFile, LngValueOf(*read.Document, kFile), Text("&Ablage")},
                                         {kOpen, LngValueOf(*read.Document, kOpen), Text("Offnen")}};
    // Confirms the starting point: one edit replaces a text that was read, the other adds an entry
    // that was absent. If either were otherwise, the conflict below would prove something else.
    ASSERT_TRUE(SameLngValue(edits[0].Before, Text("&Datei")));
    ASSERT_FALSE(edits[1].Before);
    const std::string theirs =
        LngBytes(German({"0001-0000-0000-0:D&atei", "; keep", "0001-0005-0000-0:Neu", "0002-0000-0000-0:Hilfe"}));
    // Has to come after the read and before the write, or there is no stale value to detect.
    WriteBytes(File.FileName, theirs);

    // With default options the conflict on kFile also holds back kOpen, although nobody touched
    // that entry.
    TLngEditResult result = WriteLngEdits(File, edits);
    ASSERT_EQ(result.Conflicts.size(), 1u);
    const TLngConflict& conflict = result.Conflicts[0];
    EXPECT_EQ(conflict.Key, kFile);
    // The conflict carries three values: what the caller read, what the file holds now and what
    // the caller wanted. A caller can show all of them without reading the file again.
    EXPECT_TRUE(SameLngValue(conflict.Expected, Text("&Datei")));
    EXPECT_TRUE(SameLngValue(conflict.Found, Text("D&atei")));
    EXPECT_TRUE(SameLngValue(conflict.Wanted, Text("&Ablage")));
    // The line is counted in the colleague's file: four header lines, then the entry in question.
    EXPECT_EQ(conflict.Line, 5u);
    EXPECT_FALSE(result.Written);
    EXPECT_EQ(ReadAll(File.FileName), theirs);

    // Told to write the rest: the entry that did not change goes into their content, theirs stays.
    TLngWriteOptions options;
    options.WriteTheRest = true;
    // The same edits with their old Before values can be passed again, since the file is compared
    // afresh. kFile conflicts once more and kOpen is made.
    result = WriteLngEdits(File, edits, options);
    EXPECT_TRUE(result.Written);
    // A written file does not mean that every edit went in; the caller still has to look at
    // Conflicts.
    EXPECT_EQ(result.Conflicts.size(), 1u);
    // The new entry goes straight after its predecessor by key, ahead of the comment line, and the
    // colleague's two changes survive.
    EXPECT_EQ(ReadAll(File.FileName), LngBytes(German({"0001-0000-0000-0:D&atei", "0001-0000-0001-0:Offnen", "; keep",
                                                       "0001-0005-0000-0:Neu", "0002-0000-0000-0:Hilfe"})));
}

#ifndef _WIN32

// A change made by someone else while the edits are being written, once.
std::string gPath;
// The callback receives nothing but the step's name, so the path and the content to write reach it
// through globals. An empty string means there is nothing left to do.
std::string gTheirs;
void ChangeOnce(const char* step)
{
    // At "written" the new content is complete but the target has not been replaced, so a change
    // made now is one the writer did not read. Clearing gTheirs leaves the following attempt
    // undisturbed.
    if (std::string_view(step) == "written" && !gTheirs.empty()) {
        WriteBytes(gPath, gTheirs);
        gTheirs.clear();
    }
}

TEST_F(LngEditsWrite, AFileChangedWhileItIsWrittenGetsTheEditsInItsNewerContent)
{
    gPath = File.FileName;
    // The other person's version adds an entry and leaves the edited key alone, so the edit still
    // applies without a conflict.
    gTheirs =
        LngBytes(German({"0001-0000-0000-0:&Datei", "; keep", "0002-0000-0000-0:Hilfe", "0003-0000-0000-0:Mehr"}));
    SetWriteSeam(ChangeOnce);
    const TLngEditResult result = WriteLngEdits(File, {{kOpen, std::nullopt, Text("Offnen")}});
    // The seam stays set after the call, so it is taken out before another test writes.
    SetWriteSeam(nullptr);
    EXPECT_TRUE(result.Written);
    // Both changes must be there: 0003 shows that the newer content was used, and 0001-0000-0001
    // that the edit was made again on top of it.
    EXPECT_EQ(ReadAll(File.FileName), LngBytes(German({"0001-0000-0000-0:&Datei", "0001-0000-0001-0:Offnen", "; keep",
                                                       "0002-0000-0000-0:Hilfe", "0003-0000-0000-0:Mehr"})));
}

#endif

TEST_F(LngEditsWrite, NothingIsWrittenOnBadInput)
{
    const std::string before = ReadAll(File.FileName);
    // An integer that is none: the new content would not load.
    EXPECT_THROW_MSG(WriteLngEdits(File, {{kOpen, std::nullopt, TLngValue{1, u"five"}}}), ELngEdit,
                     "the edits would leave german.lng in a form that does not load ('five' is not a valid integer "
                     "value); nothing was written");
    // A carriage return would break the entry's line, so the text is refused like the line feed in
    // the test above.
    EXPECT_THROW(WriteLngEdits(File, {{kOpen, std::nullopt, TLngValue{0, u"a\rb"}}}), ELngEdit);
    EXPECT_EQ(ReadAll(File.FileName), before);
    // A file that does not load as it is now.
    const std::string broken = LngBytes(German({"0002-0000-0000-0:Hilfe", "0001-0000-0000-0:&Datei"}));
    // The keys now run from 0002 back to 0001, and a file whose keys do not ascend does not load.
    WriteBytes(File.FileName, broken);
    // The fault lies in the file and not in the edit, hence the other exception type. The file
    // must come through unrepaired.
    EXPECT_THROW(WriteLngEdits(File, {{kOpen, std::nullopt, Text("Offnen")}}), ELocalization);
    EXPECT_EQ(ReadAll(File.FileName), broken);
    // Nothing to change writes nothing, not even the backup.
    WriteBytes(File.FileName, before);
    TLngWriteOptions options;
    options.Backup = true;
    // The edit claims the entry was absent, yet the file already holds the wanted text. That
    // counts as already made, so there is no conflict and no reason to write, even with Backup
    // set.
    const TLngEditResult result = WriteLngEdits(File, {{kFile, std::nullopt, Text("&Datei")}}, options);
    EXPECT_EQ(result.AlreadyMade, 1u);
    EXPECT_FALSE(result.Written);
    EXPECT_FALSE(std::filesystem::exists(File.FileName + ".bak"));
    // The {} is the end iterator of the directory, so this counts its entries; 1 is german.lng
    // alone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path()), {}), 1);
}

#ifndef _WIN32

using test::InChild;

// A global because the lambda given to SetWriteSeam captures nothing. It is set before the child
// starts, so the child sees the step of the current round.
const char* gKillAt = nullptr;

TEST_F(LngEditsWrite, KilledAtAnyStepTheFileIsOldOrNewAndTheNextWriteClearsUp)
{
    // Large enough that the write takes more than one step.
    std::vector<std::string> entries;
    // Pads the number to four digits, so that 7 becomes 0001-0001-0007 and the keys ascend as
    // loading requires. With k below 5000 the padding length cannot drop below zero.
    for (int k = 0; k < 5000; ++k)
        entries.push_back("0001-0001-" + std::string(4 - std::to_string(k).size(), '0') + std::to_string(k) +
                          "-0:Eintrag " + std::to_string(k));
    const std::string old = LngBytes(German(entries));
    // One edit lands behind the 5000 entries and the other in front of them, and they are listed
    // against key order, so the result may not depend on the order of the edits.
    const std::vector<TLngEdit> edits = {{kHelp, std::nullopt, Text("Hilfe")}, {kFile, std::nullopt, Text("&Datei")}};
    // The steps stand in the order in which a write reaches them. Only after the last has the new
    // content taken the file's place.
    for (const char* step : {"temporary created", "half written", "written", "flushed", "renamed"}) {
        // The round before ended with a write that completed, so the old content has to be put
        // back first.
        WriteBytes(File.FileName, old);
        gKillAt = step;
        // The kill must hit a separate process or it would end the test run. The seam is set
        // inside the child too, so the parent's own write below runs without it.
        const int status = InChild([&] {
            SetWriteSeam([](const char* at) {
                if (std::string_view(at) == gKillAt)
                    ::raise(SIGKILL);
            });
            WriteLngEdits(File, edits);
        });
        // A child that never reached the named step would end normally, so a renamed or misspelled
        // step fails here instead of passing unnoticed.
        ASSERT_TRUE(WIFSIGNALED(status)) << step;
        const std::string now = ReadAll(File.FileName);
        const bool renamed = std::string_view(step) == "renamed";
        // Before the rename the bytes must be exactly the old ones; half-written content may exist
        // only in the temporary file.
        EXPECT_EQ(now == old, !renamed) << step;
        // The next write finds the file as it is, makes what is left to make, and removes the leftover.
        const TLngEditResult result = WriteLngEdits(File, edits);
        // Killed after the rename, the file already holds both entries, so both edits count as
        // already made. Killed earlier, it holds neither and both are made now.
        EXPECT_EQ(result.AlreadyMade, renamed ? 2u : 0u) << step;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path()), {}), 1) << step;
        // The first two bytes from LngBytes belong at the head of a file, so they are cut off to
        // let the entry match further in.
        EXPECT_NE(ReadAll(File.FileName).find(LngBytes({"0002-0000-0000-0:Hilfe"}).substr(2)), std::string::npos);
    }
}

// A limit on file size stands in for the full disk. It is set in a child process because a lowered
// hard limit cannot be raised again without privileges.
TEST_F(LngEditsWrite, AFullDiskLeavesTheFileAsItWas)
{
    const std::string before = ReadAll(File.FileName);
    const int status = InChild([&] {
        // Going over the limit normally raises a signal that ends the process. Ignored, it makes
        // the write fail with an error, which is the path under test.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{256, 256};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            // A text of 400 characters cannot fit into 256 bytes, so the write is bound to fail
            // partway.
            WriteLngEdits(File, {{kOpen, std::nullopt, TLngValue{0, std::u16string(400, u'x')}}});
        } catch (const EWriteError&) {
            ::_exit(3);
        }
    });
    ASSERT_TRUE(WIFEXITED(status));
    // Code 3 comes from the catch block alone, so this proves that EWriteError was thrown. _exit
    // leaves the child at once, without running the exit handlers it shares with the test program.
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(ReadAll(File.FileName), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path()), {}), 1);
}

#endif

}  // namespace
}  // namespace quorvale
