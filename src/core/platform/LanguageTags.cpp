// The one table of language tags and Windows language identifiers.
#include "core/platform/LanguageTags.h"

#include <algorithm>
#include <iterator>

namespace quorvale {

namespace {

// Row order is part of the data: lookups by identifier and by tag scan from the top and stop at
// the first match, so moving rows can change results. 0x0414, for example, writes nb-NO because
// that row stands before no-NO.
struct TTagRow {
    uint16_t LangID;
    std::string_view Tag;
    bool Default;  // the identifier that the bare language subtag stands for
};

// An identifier's first row gives its tag; later rows of the same identifier are other spellings that
// lead to it (sr-RS, as a locale without @latin names Serbian in Cyrillic). Where two identifiers share a
// tag, the first row wins a lookup by tag: es-ES is Spanish with the modern sort (0x0C0A), while the
// language's default identifier (0x040A, the traditional sort) still writes es-ES.
// clang-format off
constexpr TTagRow kTags[] = {
    {0x0436, "af-ZA", true}, {0x045E, "am-ET", true}, {0x0401, "ar-SA", true}, {0x3801, "ar-AE", false},
    {0x3C01, "ar-BH", false}, {0x1401, "ar-DZ", false}, {0x0C01, "ar-EG", false}, {0x0801, "ar-IQ", false},
    {0x2C01, "ar-JO", false}, {0x3401, "ar-KW", false}, {0x3001, "ar-LB", false}, {0x1001, "ar-LY", false},
    {0x1801, "ar-MA", false}, {0x2001, "ar-OM", false}, {0x4001, "ar-QA", false}, {0x2801, "ar-SY", false},
    {0x1C01, "ar-TN", false}, {0x2401, "ar-YE", false}, {0x044D, "as-IN", true}, {0x042C, "az-Latn-AZ", true},
    {0x042C, "az-AZ", false}, {0x082C, "az-Cyrl-AZ", false}, {0x0423, "be-BY", true}, {0x0402, "bg-BG", true},
    {0x0445, "bn-IN", true}, {0x0845, "bn-BD", false}, {0x0451, "bo-CN", true}, {0x047E, "br-FR", true},
    {0x141A, "bs-Latn-BA", true}, {0x141A, "bs-BA", false}, {0x201A, "bs-Cyrl-BA", false},
    {0x0403, "ca-ES", true}, {0x0405, "cs-CZ", true}, {0x0452, "cy-GB", true}, {0x0406, "da-DK", true},
    {0x0407, "de-DE", true}, {0x0C07, "de-AT", false}, {0x0807, "de-CH", false}, {0x1407, "de-LI", false},
    {0x1007, "de-LU", false}, {0x0408, "el-GR", true}, {0x0409, "en-US", true}, {0x0C09, "en-AU", false},
    {0x2809, "en-BZ", false}, {0x1009, "en-CA", false}, {0x0809, "en-GB", false}, {0x1809, "en-IE", false},
    {0x4009, "en-IN", false}, {0x2009, "en-JM", false}, {0x4409, "en-MY", false}, {0x1409, "en-NZ", false},
    {0x3409, "en-PH", false}, {0x4809, "en-SG", false}, {0x2C09, "en-TT", false}, {0x1C09, "en-ZA", false},
    {0x3009, "en-ZW", false}, {0x0C0A, "es-ES", false}, {0x040A, "es-ES", true}, {0x2C0A, "es-AR", false},
    {0x400A, "es-BO", false}, {0x340A, "es-CL", false}, {0x240A, "es-CO", false}, {0x140A, "es-CR", false},
    {0x1C0A, "es-DO", false}, {0x300A, "es-EC", false}, {0x100A, "es-GT", false}, {0x480A, "es-HN", false},
    {0x080A, "es-MX", false}, {0x4C0A, "es-NI", false}, {0x180A, "es-PA", false}, {0x280A, "es-PE", false},
    {0x500A, "es-PR", false}, {0x3C0A, "es-PY", false}, {0x440A, "es-SV", false}, {0x540A, "es-US", false},
    {0x380A, "es-UY", false}, {0x200A, "es-VE", false}, {0x0425, "et-EE", true}, {0x042D, "eu-ES", true},
    {0x0429, "fa-IR", true}, {0x040B, "fi-FI", true}, {0x0464, "fil-PH", true}, {0x0438, "fo-FO", true},
    {0x040C, "fr-FR", true}, {0x080C, "fr-BE", false}, {0x0C0C, "fr-CA", false}, {0x100C, "fr-CH", false},
    {0x140C, "fr-LU", false}, {0x180C, "fr-MC", false}, {0x0462, "fy-NL", true}, {0x083C, "ga-IE", true},
    {0x0491, "gd-GB", true}, {0x0456, "gl-ES", true}, {0x0447, "gu-IN", true}, {0x0468, "ha-Latn-NG", true},
    {0x0468, "ha-NG", false}, {0x040D, "he-IL", true}, {0x0439, "hi-IN", true}, {0x041A, "hr-HR", true},
    {0x101A, "hr-BA", false}, {0x042E, "hsb-DE", true}, {0x040E, "hu-HU", true}, {0x042B, "hy-AM", true},
    {0x0421, "id-ID", true}, {0x0470, "ig-NG", true}, {0x040F, "is-IS", true}, {0x0410, "it-IT", true},
    {0x0810, "it-CH", false}, {0x045D, "iu-Cans-CA", true}, {0x045D, "iu-CA", false},
    {0x085D, "iu-Latn-CA", false}, {0x0411, "ja-JP", true}, {0x0437, "ka-GE", true}, {0x043F, "kk-KZ", true},
    {0x046F, "kl-GL", true}, {0x0453, "km-KH", true}, {0x044B, "kn-IN", true}, {0x0412, "ko-KR", true},
    {0x0457, "kok-IN", true}, {0x0440, "ky-KG", true}, {0x046E, "lb-LU", true}, {0x0454, "lo-LA", true},
    {0x0427, "lt-LT", true}, {0x0426, "lv-LV", true}, {0x0481, "mi-NZ", true}, {0x042F, "mk-MK", true},
    {0x044C, "ml-IN", true}, {0x0450, "mn-MN", true}, {0x044E, "mr-IN", true}, {0x043E, "ms-MY", true},
    {0x083E, "ms-BN", false}, {0x043A, "mt-MT", true}, {0x0414, "nb-NO", true}, {0x0414, "no-NO", true},
    {0x0461, "ne-NP", true}, {0x0413, "nl-NL", true}, {0x0813, "nl-BE", false}, {0x0814, "nn-NO", true},
    {0x0482, "oc-FR", true}, {0x0448, "or-IN", true}, {0x0446, "pa-IN", true}, {0x0415, "pl-PL", true},
    {0x0463, "ps-AF", true}, {0x0416, "pt-BR", true}, {0x0816, "pt-PT", false}, {0x0417, "rm-CH", true},
    {0x0418, "ro-RO", true}, {0x0818, "ro-MD", false}, {0x0419, "ru-RU", true}, {0x0819, "ru-MD", false},
    {0x0487, "rw-RW", true}, {0x044F, "sa-IN", true}, {0x043B, "se-NO", true}, {0x045B, "si-LK", true},
    {0x041B, "sk-SK", true}, {0x0424, "sl-SI", true}, {0x041C, "sq-AL", true}, {0x0C1A, "sr-Cyrl-CS", true},
    {0x0C1A, "sr-CS", false}, {0x081A, "sr-Latn-CS", false}, {0x281A, "sr-Cyrl-RS", false},
    {0x281A, "sr-RS", false}, {0x241A, "sr-Latn-RS", false}, {0x301A, "sr-Cyrl-ME", false},
    {0x301A, "sr-ME", false}, {0x2C1A, "sr-Latn-ME", false}, {0x1C1A, "sr-Cyrl-BA", false},
    {0x1C1A, "sr-BA", false}, {0x181A, "sr-Latn-BA", false}, {0x041D, "sv-SE", true}, {0x081D, "sv-FI", false},
    {0x0441, "sw-KE", true}, {0x0449, "ta-IN", true}, {0x044A, "te-IN", true}, {0x0428, "tg-Cyrl-TJ", true},
    {0x0428, "tg-TJ", false}, {0x041E, "th-TH", true}, {0x0442, "tk-TM", true}, {0x0432, "tn-ZA", true},
    {0x041F, "tr-TR", true}, {0x0444, "tt-RU", true}, {0x0480, "ug-CN", true}, {0x0422, "uk-UA", true},
    {0x0420, "ur-PK", true}, {0x0443, "uz-Latn-UZ", true}, {0x0443, "uz-UZ", false},
    {0x0843, "uz-Cyrl-UZ", false}, {0x042A, "vi-VN", true}, {0x0488, "wo-SN", true}, {0x0434, "xh-ZA", true},
    {0x046A, "yo-NG", true}, {0x0804, "zh-CN", true}, {0x0404, "zh-TW", false}, {0x0C04, "zh-HK", false},
    {0x1404, "zh-MO", false}, {0x1004, "zh-SG", false}, {0x0435, "zu-ZA", true},
};
// clang-format on

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Ignores the case of ASCII letters and treats "_" as "-", so "DE_de" equals "de-DE". Only whole
// tags match: "de" is not "de-DE".
bool SameTag(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k) {
        const char x = a[k] == '_' ? '-' : Lower(a[k]);
        const char y = b[k] == '_' ? '-' : Lower(b[k]);
        if (x != y)
            return false;
    }
    return true;
}

// Cuts at the first separator of either kind. find gives npos for an absent one, so the smaller
// position wins and a tag with neither comes back whole: "sr_Latn-RS" gives "sr".
std::string_view LanguageSubtag(std::string_view tag) { return tag.substr(0, std::min(tag.find('-'), tag.find('_'))); }

// The subtags of a tag: the language, a script (four letters) where one follows, and the rest.
struct TSubtags {
    // All three are views into the tag given to SplitTag and stay valid only as long as its
    // characters do.
    std::string_view Language;
    std::string_view Script;
    std::string_view Rest;  // the region and anything after it
};

// Peels the tag from the left: "sr-Latn-RS" gives "sr", "Latn" and "RS"; "de-DE" gives "de", no
// script and "DE"; "de" leaves the last two empty. Letter case is kept as given.
TSubtags SplitTag(std::string_view tag)
{
    TSubtags parts;
    parts.Language = LanguageSubtag(tag);
    // Steps over the separator as well. The clamp matters for a bare language: "de" would start at
    // 3 in a text of length 2, where substr throws std::out_of_range; at 2 it gives an empty rest.
    std::string_view rest = tag.substr(std::min(parts.Language.size() + 1, tag.size()));
    const std::string_view next = rest.substr(0, std::min(rest.find('-'), rest.find('_')));
    // Length alone decides: "Latn" is taken as a script, while regions such as "RS" or "419" stay
    // in Rest.
    if (next.size() == 4) {
        parts.Script = next;
        rest = rest.substr(std::min(next.size() + 1, rest.size()));
    }
    parts.Rest = rest;
    return parts;
}

// The result points into the constant table and so stays valid; null means that no row has this
// tag.
const TTagRow* FindTag(std::string_view tag)
{
    const auto row =
        std::find_if(std::begin(kTags), std::end(kTags), [&](const TTagRow& r) { return SameTag(r.Tag, tag); });
    return row != std::end(kTags) ? row : nullptr;
}

// Ignores region and script and looks only at rows marked Default: "es" passes over the 0x0C0A row
// and ends at 0x040A.
const TTagRow* FindDefault(std::string_view language)
{
    const auto row = std::find_if(std::begin(kTags), std::end(kTags), [&](const TTagRow& r) {
        return r.Default && SameTag(LanguageSubtag(r.Tag), language);
    });
    return row != std::end(kTags) ? row : nullptr;
}

}  // namespace

// Exact identifiers get a pass of their own, so that one further down is preferred to an earlier
// row of the same language: 0x0C07 gives de-AT although de-DE comes first.
std::string LanguageTagFromLangID(uint16_t langID)
{
    for (const TTagRow& row : kTags)
        if (row.LangID == langID)
            return std::string(row.Tag);
    // The low ten bits of a Windows language identifier are the primary language, the upper six
    // the sublanguage. 0x4407 and 0x0407 both leave 0x007, so the first German row supplies "de".
    for (const TTagRow& row : kTags)
        if ((row.LangID & 0x3FF) == (langID & 0x3FF))
            return std::string(LanguageSubtag(row.Tag));
    return "und";
}

std::optional<uint16_t> LangIDFromLanguageTag(std::string_view tag)
{
    // The exact match has to come before the script is dropped: uz-Cyrl-UZ is 0x0843, but without
    // its script it would meet uz-UZ, which is 0x0443.
    if (const TTagRow* row = FindTag(tag))
        return row->LangID;
    const TSubtags parts = SplitTag(tag);
    // Turns "zh-Hant-TW" into "zh-TW" and finds 0x0404. With no script the tag was tried above
    // already; with no rest, as in "zh-Hans", the rebuilt tag would end in "-" and match nothing,
    // so the language's default decides.
    if (!parts.Script.empty() && !parts.Rest.empty())
        if (const TTagRow* row = FindTag(std::string(parts.Language) + "-" + std::string(parts.Rest)))
            return row->LangID;
    // An empty tag gets here with an empty language, which no row has, and so gives none.
    if (const TTagRow* row = FindDefault(parts.Language))
        return row->LangID;
    return std::nullopt;
}

// Moves the script from the middle to the end, as a modifier. A script other than the two below is
// dropped: "iu-Cans-CA" gives "iu_CA".
std::string LocaleNameFromLanguageTag(std::string_view tag)
{
    const TSubtags parts = SplitTag(tag);
    std::string name(parts.Language);
    // Only the first subtag of the rest is the territory; "AT-1996" contributes "_AT".
    if (!parts.Rest.empty())
        name += "_" + std::string(parts.Rest.substr(0, std::min(parts.Rest.find('-'), parts.Rest.size())));
    if (SameTag(parts.Script, "Latn"))
        name += "@latin";
    else if (SameTag(parts.Script, "Cyrl"))
        name += "@cyrillic";
    return name;
}

// Takes the name apart from the right and rebuilds it with the script in the middle. "C.UTF-8"
// comes out as "C", which LangIdFromLocaleName checks for.
std::string LanguageTagFromLocaleName(std::string_view name)
{
    std::string_view modifier;
    // The modifier follows the codeset, so it is taken first; cutting at the dot before that would
    // lose "@latin" from "sr_RS.UTF-8@latin".
    if (const auto at = name.find('@'); at != std::string_view::npos) {
        modifier = name.substr(at + 1);
        name = name.substr(0, at);
    }
    if (const auto dot = name.find('.'); dot != std::string_view::npos)
        name = name.substr(0, dot);
    const auto underscore = name.find('_');
    std::string tag(name.substr(0, underscore));
    // Any other modifier is left out: "de_DE@euro" gives "de-DE".
    if (modifier == "latin")
        tag += "-Latn";
    else if (modifier == "cyrillic")
        tag += "-Cyrl";
    if (underscore != std::string_view::npos)
        tag += "-" + std::string(name.substr(underscore + 1));
    return tag;
}

}  // namespace quorvale
