// Exchange files for translators' tools: XLIFF 1.2 (through pugixml) and PO (a reader and writer of our
// own, after GNU gettext's manual). Both carry the units of exchange/TransferUnits.h.
#pragma once

#include "core/platform/Platform.h"
#include "exchange/TransferUnits.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvale {

enum class TExchangeFormat { Xliff, Po };

// By the name's extension: .xlf or .xliff, .po (any letter case); none for another.
std::optional<TExchangeFormat> ExchangeFormatFromFileName(std::string_view name);

// An exchange file that cannot be read: the file and, where known, the line travel with the message.
class EExchangeFormat : public EFileError {
public:
    using EFileError::EFileError;
};

// The most an exchange file may hold, and how deep its XML may nest.
inline constexpr size_t kMaxExchangeBytes = 64u << 20;
inline constexpr size_t kMaxXmlDepth = 32;

// XLIFF 1.2: one <file>, one <trans-unit> per unit. `version` goes into the tool's description.
std::string WriteXliff(const TTransferFile& file, std::string_view version);

// PO, accepted by msgfmt -c: a header, then one message per unit with the key as its context.
std::string WritePo(const TTransferFile& file, std::string_view version);

// Reads an XLIFF (1.1 or 1.2) file. No document type is accepted, so no entity is declared or resolved.
// Units are taken by their key (the id or resname "MMMM-SSSS-PPPP"), or else by the line of the reference
// file that a location context names (as po2xliff keeps a PO reference). Throws EExchangeFormat.
TTransferFile ReadXliff(std::string_view bytes, const std::string& fileName);

// Reads a PO file in UTF-8. Units are taken by their context (the key); obsolete messages are passed over.
// Throws EExchangeFormat.
TTransferFile ReadPo(std::string_view bytes, const std::string& fileName);

// Reads either: XML when the first character that is no blank is "<", PO otherwise.
TTransferFile ReadExchangeFile(std::string_view bytes, const std::string& fileName);

}  // namespace quorvale
