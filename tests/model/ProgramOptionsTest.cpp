// The window program's options: a first argument --help, -h or --version prints and ends; every other
// argument opens the window on it.
#include "model/ProgramOptions.h"

#include "QuorvaleVersion.h"

#include <gtest/gtest.h>

using quorvale::model::ProgramOptionText;

namespace {

TEST(ProgramOptions, HelpAndVersionAsTheFirstArgumentPrintAndEnd)
{
    EXPECT_EQ(ProgramOptionText({"--version"}), std::string("quorvale ") + QUORVALE_VERSION + "\n");
    EXPECT_EQ(ProgramOptionText({"--version", "ignored"}), ProgramOptionText({"--version"}));
    for (const char* help : {"--help", "-h"}) {
        const std::optional<std::string> text = ProgramOptionText({help});
        ASSERT_TRUE(text.has_value()) << help;
        EXPECT_EQ(text->rfind("Usage: quorvale [DIR|FILE]\n", 0), 0u) << *text;
        EXPECT_NE(text->find("--version"), std::string::npos);
        EXPECT_EQ(text->back(), '\n');
    }
}

TEST(ProgramOptions, AnyOtherArgumentsOpenTheWindow)
{
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {}, {"lang"}, {"lang", "--help"}, {"--helpme"}, {"-v"}, {"--"}, {"german.lng"}})
        EXPECT_EQ(ProgramOptionText(arguments), std::nullopt) << (arguments.empty() ? "" : arguments.front());
}

}  // namespace
