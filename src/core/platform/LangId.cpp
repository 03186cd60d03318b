// POSIX locale names to Windows language identifiers, for GetUserDefaultLangID off Windows.
#include "core/platform/LanguageTags.h"
#include "core/platform/Platform.h"

namespace quorvale {

// The locale name is read as a language tag and looked up in the one table of tags (LanguageTags.cpp).
uint16_t LangIdFromLocaleName(const std::string& name)
{
    const std::string tag = LanguageTagFromLocaleName(name);
    if (tag.empty() || tag == "C" || tag == "POSIX")
        return kEnglishUnitedStates;
    return LangIDFromLanguageTag(tag).value_or(kEnglishUnitedStates);
}

}  // namespace quorvale
