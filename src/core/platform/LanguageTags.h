// Language tags (BCP 47: de-DE, sr-Latn-RS) for Windows language identifiers, and back. One table serves
// every use: the tags of an exchange file, the PO Language header and the user's POSIX locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvale {

// The tag of a language identifier: "de-DE" for 0x0407. An identifier the table lacks gives the language
// subtag of its primary language where the table knows that language ("de" for 0x4407), else "und".
std::string LanguageTagFromLangID(uint16_t langID);

// The language identifier of a tag, in any letter case and with "_" for "-": first an exact match, then
// the tag without its script, then the default identifier of its language ("de-XX" gives 0x0407). None
// for a language the table lacks.
std::optional<uint16_t> LangIDFromLanguageTag(std::string_view tag);

// A tag as a POSIX locale name writes it, as the Language header of a PO file wants it: "de_DE",
// "sr_RS@latin" for sr-Latn-RS, "uz_UZ@cyrillic" for uz-Cyrl-UZ.
std::string LocaleNameFromLanguageTag(std::string_view tag);

// A POSIX locale name (language[_territory][.codeset][@modifier]) as a tag: "sr_RS.UTF-8@latin" gives
// sr-Latn-RS. The empty text for an empty name.
std::string LanguageTagFromLocaleName(std::string_view name);

}  // namespace quorvale
