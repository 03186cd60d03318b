// POSIX locale names to Windows language identifiers, for GetUserDefaultLangID off Windows.
#include "core/Platform.h"

#include <algorithm>
#include <string_view>

namespace quorvale {

namespace {

// Fallback row, used when no regional row matches. Codes are compared whole and case-sensitively,
// so "fi" cannot match "fil".
struct TLanguage {
    std::string_view Code;  // ISO 639 code as POSIX locales spell it
    // A Windows language identifier holds the primary language in its low ten bits and the
    // sublanguage in the upper six: 0x0814 is sublanguage 2 of language 0x14.
    uint16_t Default;       // the language with its default sublanguage
};

struct TRegional {
    // No row carries a codeset, because the lookup strips it before building its key; a modifier
    // keeps its '@', as it does in the key.
    std::string_view Name;  // language_REGION (with @modifier where it decides the script)
    uint16_t LangID;
};

// A language's default sublanguage is 1 (SUBLANG_DEFAULT), so its identifier is 0x0400 plus the primary
// language, except where Windows numbers the language's only variant otherwise (Irish, 0x083C).
// clang-format off
constexpr TLanguage kLanguages[] = {
    {"af", 0x0436}, {"am", 0x045E}, {"ar", 0x0401}, {"as", 0x044D}, {"az", 0x042C}, {"be", 0x0423},
    {"bg", 0x0402}, {"bn", 0x0445}, {"bo", 0x0451}, {"br", 0x047E}, {"bs", 0x141A}, {"ca", 0x0403},
    {"cs", 0x0405}, {"cy", 0x0452}, {"da", 0x0406}, {"de", 0x0407}, {"el", 0x0408}, {"en", 0x0409},
    {"es", 0x040A}, {"et", 0x0425}, {"eu", 0x042D}, {"fa", 0x0429}, {"fi", 0x040B}, {"fil", 0x0464},
    {"fo", 0x0438}, {"fr", 0x040C}, {"fy", 0x0462}, {"ga", 0x083C}, {"gd", 0x0491}, {"gl", 0x0456},
    {"gu", 0x0447}, {"ha", 0x0468}, {"he", 0x040D}, {"hi", 0x0439}, {"hr", 0x041A}, {"hsb", 0x042E},
    {"hu", 0x040E}, {"hy", 0x042B}, {"id", 0x0421}, {"ig", 0x0470}, {"is", 0x040F}, {"it", 0x0410},
    {"iu", 0x045D}, {"ja", 0x0411}, {"ka", 0x0437}, {"kk", 0x043F}, {"kl", 0x046F}, {"km", 0x0453},
    {"kn", 0x044B}, {"ko", 0x0412}, {"kok", 0x0457}, {"ky", 0x0440}, {"lb", 0x046E}, {"lo", 0x0454},
    {"lt", 0x0427}, {"lv", 0x0426}, {"mi", 0x0481}, {"mk", 0x042F}, {"ml", 0x044C}, {"mn", 0x0450},
    {"mr", 0x044E}, {"ms", 0x043E}, {"mt", 0x043A}, {"nb", 0x0414}, {"ne", 0x0461}, {"nl", 0x0413},
    {"nn", 0x0814}, {"no", 0x0414}, {"oc", 0x0482}, {"or", 0x0448}, {"pa", 0x0446}, {"pl", 0x0415},
    {"ps", 0x0463}, {"pt", 0x0416}, {"rm", 0x0417}, {"ro", 0x0418}, {"ru", 0x0419}, {"rw", 0x0487},
    {"sa", 0x044F}, {"se", 0x043B}, {"si", 0x045B}, {"sk", 0x041B}, {"sl", 0x0424}, {"sq", 0x041C},
    {"sr", 0x0C1A}, {"sv", 0x041D}, {"sw", 0x0441}, {"ta", 0x0449}, {"te", 0x044A}, {"tg", 0x0428},
    {"th", 0x041E}, {"tk", 0x0442}, {"tn", 0x0432}, {"tr", 0x041F}, {"tt", 0x0444}, {"ug", 0x0480},
    {"uk", 0x0422}, {"ur", 0x0420}, {"uz", 0x0443}, {"vi", 0x042A}, {"wo", 0x0488}, {"xh", 0x0434},
    {"yo", 0x046A}, {"zh", 0x0804}, {"zu", 0x0435},
};

// Regions whose identifier is not the language's default one.
constexpr TRegional kRegions[] = {
    {"ar_AE", 0x3801}, {"ar_BH", 0x3C01}, {"ar_DZ", 0x1401}, {"ar_EG", 0x0C01}, {"ar_IQ", 0x0801},
    {"ar_JO", 0x2C01}, {"ar_KW", 0x3401}, {"ar_LB", 0x3001}, {"ar_LY", 0x1001}, {"ar_MA", 0x1801},
    {"ar_OM", 0x2001}, {"ar_QA", 0x4001}, {"ar_SA", 0x0401}, {"ar_SY", 0x2801}, {"ar_TN", 0x1C01},
    {"ar_YE", 0x2401}, {"bn_BD", 0x0845}, {"de_AT", 0x0C07}, {"de_CH", 0x0807}, {"de_LI", 0x1407},
    {"de_LU", 0x1007}, {"en_AU", 0x0C09}, {"en_BZ", 0x2809}, {"en_CA", 0x1009}, {"en_GB", 0x0809},
    {"en_IE", 0x1809}, {"en_IN", 0x4009}, {"en_JM", 0x2009}, {"en_MY", 0x4409}, {"en_NZ", 0x1409},
    {"en_PH", 0x3409}, {"en_SG", 0x4809}, {"en_TT", 0x2C09}, {"en_ZA", 0x1C09}, {"en_ZW", 0x3009},
    {"es_AR", 0x2C0A}, {"es_BO", 0x400A}, {"es_CL", 0x340A}, {"es_CO", 0x240A}, {"es_CR", 0x140A},
    {"es_DO", 0x1C0A}, {"es_EC", 0x300A}, {"es_ES", 0x0C0A}, {"es_GT", 0x100A}, {"es_HN", 0x480A},
    {"es_MX", 0x080A}, {"es_NI", 0x4C0A}, {"es_PA", 0x180A}, {"es_PE", 0x280A}, {"es_PR", 0x500A},
    {"es_PY", 0x3C0A}, {"es_SV", 0x440A}, {"es_US", 0x540A}, {"es_UY", 0x380A}, {"es_VE", 0x200A},
    {"fr_BE", 0x080C}, {"fr_CA", 0x0C0C}, {"fr_CH", 0x100C}, {"fr_LU", 0x140C}, {"fr_MC", 0x180C},
    {"hr_BA", 0x101A}, {"it_CH", 0x0810}, {"ms_BN", 0x083E}, {"nl_BE", 0x0813}, {"pt_BR", 0x0416},
    {"pt_PT", 0x0816}, {"ro_MD", 0x0818}, {"ru_MD", 0x0819}, {"sr_BA", 0x1C1A}, {"sr_ME", 0x301A},
    {"sr_ME@latin", 0x2C1A}, {"sr_RS", 0x281A}, {"sr_RS@latin", 0x241A}, {"sv_FI", 0x081D},
    {"uz_UZ@cyrillic", 0x0843}, {"zh_CN", 0x0804}, {"zh_HK", 0x0C04}, {"zh_MO", 0x1404},
    {"zh_SG", 0x1004}, {"zh_TW", 0x0404},
};
// clang-format on

}  // namespace

// Strips the name from the back, then tries less and less specific matches: region with modifier,
// region alone, language, and finally US English. "sr_RS.UTF-8@latin" matches at once as
// "sr_RS@latin" and gives 0x241A; "de_DE.UTF-8" has no regional row and falls to "de", 0x0407.
uint16_t LangIdFromLocaleName(const std::string& name)
{
    // language[_territory][.codeset][@modifier]
    std::string_view text = name;
    std::string_view modifier;
    if (const auto at = text.find('@'); at != std::string_view::npos) {
        // The modifier must be taken before the codeset is cut, because it follows the codeset and
        // would be lost with it.
        modifier = text.substr(at);
        text = text.substr(0, at);
    }
    if (const auto dot = text.find('.'); dot != std::string_view::npos)
        text = text.substr(0, dot);
    // Tested after the cuts, so "C.UTF-8" counts as "C", and a name with only a codeset or
    // modifier counts as empty.
    if (text.empty() || text == "C" || text == "POSIX")
        return kEnglishUnitedStates;

    // Without an underscore, find returns npos and substr takes the whole text, so "de" is its own
    // language.
    const std::string_view language = text.substr(0, text.find('_'));
    // The key with the modifier goes first because it can select another identifier:
    // "uz_UZ@cyrillic" gives 0x0843, while plain "uz_UZ" ends at 0x0443. A modifier without a row,
    // as in "de_AT@euro", is dropped on the second pass, which finds 0x0C07.
    for (const std::string& key : {std::string(text) + std::string(modifier), std::string(text)}) {
        const auto regional =
            std::find_if(std::begin(kRegions), std::end(kRegions), [&](const TRegional& r) { return r.Name == key; });
        if (regional != std::end(kRegions))
            return regional->LangID;
    }
    // Regions that share the language's default, such as "en_US", are resolved here, as are
    // unlisted ones. "es_ES" needs its own row because 0x0C0A differs from the 0x040A of "es".
    const auto known = std::find_if(std::begin(kLanguages), std::end(kLanguages),
                                    [&](const TLanguage& l) { return l.Code == language; });
    // An unknown language gives the same result as the "C" locale, so callers get an identifier
    // for every name.
    return known != std::end(kLanguages) ? known->Default : kEnglishUnitedStates;
}

}  // namespace quorvale
