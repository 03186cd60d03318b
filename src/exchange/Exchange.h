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

// The most an exchange file may hold: the export of 100,000 translated entries of 60 characters is 61 MB of
// XLIFF, so a file of a million such entries exported whole fits. The readers keep about three times an
// XLIFF file in memory. And how deep its XML may nest.
inline constexpr size_t kMaxExchangeBytes = size_t{1} << 30;
inline constexpr size_t kMaxXmlDepth = 32;

// XLIFF 1.2, valid against the OASIS XLIFF 1.2 strict schema: one <file>, one <trans-unit> per unit, whose
// note (from the developer) ends with the unit's base record. `version` goes into the tool's description.
std::string WriteXliff(const TTransferFile& file, std::string_view version);

// PO, accepted by msgfmt -c: a header (with X-Accelerator-Marker: &, for Translate Toolkit's checks of access
// keys), then one message per unit with the key as its context and the base record as its last extracted
// comment; only a translation is marked fuzzy.
std::string WritePo(const TTransferFile& file, std::string_view version);

// The readers take UTF-8 (with or without its mark) and UTF-16 (either byte order), known by the content, and
// refuse at the line it stands on, with EExchangeFormat, anything that does not read as the format says or
// that an import would have to guess at: a translation with a character that a .lng text cannot carry, a
// unit that names no entry.
//
// XLIFF 1.2 (and 1.1, as Translate Toolkit writes it); any other version is refused. No document type is
// accepted, so no entity is declared or resolved: only the five that XML predefines and references of
// characters that XML allows, anywhere in the document. Units are taken with every key they name (the id or
// resname "MMMM-SSSS-PPPP", a gettext context kept by lconvert, the base record), or else with the line of
// the reference file that a location context names (as po2xliff keeps a PO reference). Every language that a
// <file> or a <target> names is listed in the result's Languages.
TTransferFile ReadXliff(std::string_view bytes, const std::string& fileName);

// PO, as msgfmt reads it: its syntax errors (two msgstr, a missing msgstr, a duplicate definition, an
// inconsistent #~, ...) are refused, and so is a plural message, which a .lng entry cannot hold. Units are
// taken with their context (the key), a key in a reference or comment (xliff2po, lconvert), the base record,
// or a reference line; obsolete messages are passed over. The language is the Language header's, else
// lconvert's X-Language.
TTransferFile ReadPo(std::string_view bytes, const std::string& fileName);

// Reads either, known by the decoded content: XML when the first character that is no blank is "<" (an XML
// declaration or the root), PO otherwise.
TTransferFile ReadExchangeFile(std::string_view bytes, const std::string& fileName);

// The same, taking the bytes over, so that a large file is held once while it is read.
TTransferFile ReadExchangeBytes(std::string bytes, const std::string& fileName);

}  // namespace quorvale
