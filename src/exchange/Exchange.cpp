#include "exchange/Exchange.h"

namespace quorvale {

std::optional<TExchangeFormat> ExchangeFormatFromFileName(std::string_view name)
{
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (lower.ends_with(".xlf") || lower.ends_with(".xliff"))
        return TExchangeFormat::Xliff;
    if (lower.ends_with(".po"))
        return TExchangeFormat::Po;
    return std::nullopt;
}

TTransferFile ReadExchangeFile(std::string_view bytes, const std::string& fileName)
{
    if (bytes.size() > kMaxExchangeBytes)
        throw EExchangeFormat("the file is larger than " + std::to_string(kMaxExchangeBytes >> 20) + " MiB", fileName);
    std::string_view rest = bytes;
    if (rest.starts_with("\xEF\xBB\xBF"))
        rest.remove_prefix(3);
    const size_t first = rest.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && rest[first] == '<')
        return ReadXliff(bytes, fileName);
    return ReadPo(bytes, fileName);
}

}  // namespace quorvale
