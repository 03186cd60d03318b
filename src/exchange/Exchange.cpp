/*
 * Chooses the reader for an exchange file and runs the steps that come before parsing. Each read
 * checks the size first, then decodes the bytes to UTF-8, and only then hands the text to the
 * XLIFF or PO reader. The choice rests on the decoded content or on the function called; the file
 * name serves for messages and, separately, for guessing a format.
 */
#include "exchange/Exchange.h"

#include "exchange/ExchangeText.h"

namespace quorvale {

std::optional<TExchangeFormat> ExchangeFormatFromFileName(std::string_view name)
{
    std::string lower(name);
    // Only ASCII letters are folded, so the result does not depend on the locale: "Menu.XLIFF" is
    // Xliff, "menu.po.bak" is none.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (lower.ends_with(".xlf") || lower.ends_with(".xliff"))
        return TExchangeFormat::Xliff;
    if (lower.ends_with(".po"))
        return TExchangeFormat::Po;
    return std::nullopt;
}

namespace {

constexpr std::string_view kAdvice = " (an exchange file is read in UTF-8 or UTF-16)";
constexpr std::string_view kPoAdvice = " (PO files are read in UTF-8; msgconv -t UTF-8 converts them)";

}  // namespace

TTransferFile ReadExchangeFile(std::string_view bytes, const std::string& fileName)
{
    return ReadExchangeBytes(std::string(bytes), fileName);
}

TTransferFile ReadExchangeBytes(std::string bytes, const std::string& fileName)
{
    CheckExchangeSize(bytes.size(), fileName);
    // The advice for bytes that are no UTF-8 follows what the file looks like: a PO file is 8-bit text.
    const size_t firstByte = bytes.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    // This picks only the wording of an error, and must run before the bytes are moved away below.
    const bool looksLikePo = firstByte != std::string_view::npos && bytes[firstByte] != '<' &&
                             bytes[firstByte] != '\0' && static_cast<unsigned char>(bytes[firstByte]) < 0x80;
    std::string text = DecodeExchangeBytes(std::move(bytes), fileName, looksLikePo ? kPoAdvice : kAdvice);
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Text that is empty or all blanks also goes to the PO reader.
    if (first != std::string::npos && text[first] == '<')
        return ReadXliffText(std::move(text), fileName);
    return ReadPoText(text, fileName);
}

TTransferFile ReadXliff(std::string_view bytes, const std::string& fileName)
{
    CheckExchangeSize(bytes.size(), fileName);
    return ReadXliffText(DecodeExchangeBytes(std::string(bytes), fileName, kAdvice), fileName);
}

TTransferFile ReadPo(std::string_view bytes, const std::string& fileName)
{
    CheckExchangeSize(bytes.size(), fileName);
    return ReadPoText(DecodeExchangeBytes(std::string(bytes), fileName, kPoAdvice), fileName);
}

}  // namespace quorvale
