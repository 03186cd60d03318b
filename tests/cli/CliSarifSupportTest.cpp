// The file URIs, relative paths and text hash that lint's SARIF log is made of.
#include "cli/CliSarifSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorvale::cli {
namespace {

TEST(CliSarifSupport, FileUriEncodesAllButTheUnreservedCharacters)
{
    struct TCase {
        const char* Path;
        const char* Uri;
    };
    const TCase cases[] = {
        {"examples/german.lng", "examples/german.lng"},
        {"dir\\sub\\a b.lng", "dir/sub/a%20b.lng"},  // backslashes become slashes, a space is encoded
        {"/home/u/x.lng", "file:///home/u/x.lng"},
        {"C:\\lang\\de.lng", "file:///C:/lang/de.lng"},  // the drive's colon stays
        {"ab:c.lng", "ab%3Ac.lng"},                      // any other colon is encoded
        {"100%.lng", "100%25.lng"},
        {"\xC3\xBC-_.~.lng", "%C3%BC-_.~.lng"},                   // UTF-8 bytes one by one, in capitals
        {"\\\\host\\share\\de.lng", "file://host/share/de.lng"},  // a Windows share: the host is the authority
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FileUri(c.Path), c.Uri) << c.Path;
}

TEST(CliSarifSupport, RelativePathIsInsideTheWorkingDirectoryOrNone)
{
    struct TCase {
        const char* Path;
        const char* WorkingDirectory;
        std::optional<std::string> Relative;
    };
    const TCase cases[] = {
        {"examples/x.lng", "/w", "examples/x.lng"},  // relative already
        {"././sub\\x.lng", "", "sub/x.lng"},         // no "./" in front, "/" between the parts
        {"/w/p/x.lng", "/w/p", "x.lng"},
        {"/w/p/x.lng", "/w/p//", "x.lng"},      // the directory's trailing separators do not count
        {"/w/px/x.lng", "/w/p", std::nullopt},  // a longer name is another directory
        {"/w/p", "/w/p", std::nullopt},         // the directory itself
        {"/x.lng", "", std::nullopt},           // nothing to compare with
        {"C:\\w\\x.lng", "C:\\w", "x.lng"},
        {"D:\\w\\x.lng", "C:\\w", std::nullopt},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(RelativePath(c.Path, c.WorkingDirectory), c.Relative) << c.Path << " in " << c.WorkingDirectory;
}

// The README beside the program as each install lays it out: the Windows zip's one folder, wherever it was
// unpacked, and Linux's share/doc beside bin, whatever the prefix.
TEST(CliSarifSupport, TheInstalledReadmeIsFoundFromTheProgramsPlace)
{
    struct TCase {
        const char* Program;
        const char* DocsFromPrograms;
        const char* Uri;
    };
    const TCase cases[] = {
        {"C:\\Users\\Ana\\Downloads\\quorvale-1.1.0-win64\\quorvale-cli.exe", "",
         "file:///C:/Users/Ana/Downloads/quorvale-1.1.0-win64/README.md"},
        {"D:\\Werkzeuge \xC3\xBC\\quorvale-cli.exe", ".", "file:///D:/Werkzeuge%20%C3%BC/README.md"},
        {"\\\\host\\tools\\quorvale-cli.exe", "", "file://host/tools/README.md"},
        {"/usr/bin/quorvale-cli", "../share/doc/quorvale", "file:///usr/share/doc/quorvale/README.md"},
        {"/opt/q/bin/quorvale-cli", "../share/doc/quorvale", "file:///opt/q/share/doc/quorvale/README.md"},
        {"/bin/quorvale-cli", "../share/doc/quorvale", "file:///share/doc/quorvale/README.md"},
        {"quorvale-cli", "", ""},  // no folder: nothing to name
        {"", "../share/doc/quorvale", ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(InstalledReadmeUri(c.Program, c.DocsFromPrograms), c.Uri) << c.Program;
}

// The published FNV-1a 64-bit values.
TEST(CliSarifSupport, TextHashIsFnv1a)
{
    EXPECT_EQ(TextHash(""), "cbf29ce484222325");
    EXPECT_EQ(TextHash("a"), "af63dc4c8601ec8c");
    EXPECT_EQ(TextHash("foobar"), "85944171f73967e8");
}

}  // namespace
}  // namespace quorvale::cli
