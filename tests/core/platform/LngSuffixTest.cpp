// The one test of a localization file's name: it ends in ".lng", in any letter case.
#include "core/platform/Platform.h"

#include <gtest/gtest.h>

namespace quorvale {
namespace {

TEST(HasLngSuffix, TakesAnyLetterCaseOfTheLastFourCharacters)
{
    struct TCase {
        const char* Name;
        bool Lng;
    };
    const TCase cases[] = {
        {"german.lng", true}, {"GERMAN.LNG", true}, {"x.LnG", true}, {".lng", true},
        {"lang/x.lng", true}, {"lng", false},       {"x.ln", false}, {"x.lngx", false},
        {"x.lng/", false},    {"x_lng", false},     {"", false},     {"x.l\xCE\x9DG", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasLngSuffix(c.Name), c.Lng) << c.Name;
}

}  // namespace
}  // namespace quorvale
