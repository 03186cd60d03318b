// Which code page the program asks for: QUORVALE_CODEPAGE, else the system's (Windows) or the locale's.
#include "core/text/CodePageConverters.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <clocale>
#include <langinfo.h>
#include <locale.h>
#endif

namespace quorvale {

namespace {

// The Windows code page of a character set named as locales name it, or 0. Names are compared by their
// letters and digits alone, without regard to case, so UTF-8, utf8 and UTF_8 are one name.
unsigned CodePageFromCharset(std::string_view charset)
{
    std::string key;
    for (const char c : charset) {
        if (c >= 'A' && c <= 'Z')
            key += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            key += c;
    }
    struct TCharset {
        std::string_view Key;
        unsigned CodePage;
    };
    static constexpr TCharset kCharsets[] = {
        {"utf8", 65001},    {"iso88591", 1252}, {"iso885915", 1252}, {"iso88592", 1250}, {"koi8r", 1251},
        {"iso88595", 1251}, {"cp1251", 1251},   {"iso88597", 1253},  {"iso88599", 1254}, {"eucjp", 932},
        {"ujis", 932},      {"shiftjis", 932},  {"sjis", 932},       {"gb2312", 936},    {"gbk", 936},
        {"gb18030", 936},   {"euckr", 949},     {"big5", 950},
    };
    for (const TCharset& known : kCharsets)
        if (known.Key == key)
            return known.CodePage;
    return 0;
}

}  // namespace

unsigned RequestedCodePageNumber()
{
    const char* text = std::getenv("QUORVALE_CODEPAGE");
    if (text != nullptr && *text != '\0') {
        char* end = nullptr;
        errno = 0;
        const unsigned long value = std::strtoul(text, &end, 10);
        if (*end != '\0' || errno != 0 || value == 0 || value > 65535 || text[0] == '-' || text[0] == '+')
            throw std::runtime_error(std::string("QUORVALE_CODEPAGE is not a code page number: ") + text);
        return static_cast<unsigned>(value);
    }
#ifdef _WIN32
    return GetACP();
#else
    return LocaleCodePageNumber();
#endif
}

unsigned CodePageFromLocaleName(std::string_view name)
{
    // language[_territory][.codeset][@modifier]
    name = name.substr(0, name.find('@'));
    const size_t dot = name.find('.');
    if (dot == std::string_view::npos)
        return 0;
    return CodePageFromCharset(name.substr(dot + 1));
}

#ifndef _WIN32

unsigned LocaleCodePageNumber()
{
    constexpr unsigned kFallback = 1252;
    std::string name;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            name = value;
            break;
        }
    }
    unsigned number = CodePageFromLocaleName(name);
    if (number == 0 && !name.empty() && name.find('.') == std::string::npos) {
        // A name without a character set has the one that the system's locale of that name was built
        // with (ru_RU is ISO-8859-5 where it exists); a name the system does not know names none.
        const locale_t locale = newlocale(LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(nullptr));
        if (locale != static_cast<locale_t>(nullptr)) {
            number = CodePageFromCharset(nl_langinfo_l(CODESET, locale));
            freelocale(locale);
        }
    }
    if (number == 0 || (number != 65001 && !codepage::IconvOffers(codepage::IconvCharset(number))))
        return kFallback;
    return number;
}

#endif

}  // namespace quorvale
