// What the XLIFF and PO readers share: an exchange file's bytes decoded by their content (UTF-8 with or
// without its mark, UTF-16 in either byte order) into UTF-8, the line of a byte offset found from one pass
// over the text, and the check of a translation against what a .lng text can carry.
#pragma once

#include "exchange/Exchange.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

// The text of an exchange file as UTF-8 without a byte-order mark; UTF-8 stays where it is, so that a large
// file is held once. UTF-16 is known by its mark, or without one by the zero bytes of its first character.
// Throws EExchangeFormat at the line of the first byte that is no valid UTF-8 (or UTF-16); `advice` ends
// that message.
std::string DecodeExchangeBytes(std::string bytes, const std::string& fileName, std::string_view advice);

// Lines of a text, counted from 1: the offsets of its line feeds, found once.
class TLineIndex {
public:
    explicit TLineIndex(std::string_view text);
    uint32_t LineOf(size_t offset) const;

private:
    std::vector<size_t> FFeeds;
};

// Throws EExchangeFormat at `line` when the translation of a unit holds a character that a .lng text
// cannot carry; `unit` names the unit in the message ("the translation of 0001-0000-0004").
void CheckTranslationText(std::string_view target, const std::string& unit, const std::string& fileName, uint32_t line);

// Throws EExchangeFormat("the file is larger than ...") when `size` is beyond kMaxExchangeBytes.
void CheckExchangeSize(uint64_t size, const std::string& fileName);

// The readers of decoded text (Xliff.cpp, Po.cpp). The XLIFF reader parses `text` in place.
TTransferFile ReadXliffText(std::string text, const std::string& fileName);
TTransferFile ReadPoText(std::string_view text, const std::string& fileName);

}  // namespace quorvale
