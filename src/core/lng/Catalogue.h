// The catalogue of a directory's localization files: each usable file by its language, read from its
// header alone.
#pragma once

#include "core/lng/LineReader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorvale {

// One usable localization file of a directory.
class TAvailableLocalization {
public:
    uint16_t LangID = 0;
    std::string LangName;  // 8-bit text in the program's code page
    std::string FileName;  // the directory as given, a path delimiter, the file's name
    int32_t HeaderNumber = 0;
};

// The catalogue of one directory, sorted by LangName; it owns its entries.
using TAvailableLocalizationList = std::vector<TAvailableLocalization>;

// Scans `directory` for usable .lng files, reading only their headers. Never fails: files that cannot be
// used are left out, and a directory that cannot be read gives an empty list.
std::unique_ptr<TAvailableLocalizationList> GetAvailableLocalizations(const std::string& directory);

// The .lng files of `directory` that its catalogue `list` leaves out (a header that names no usable
// language, such as one whose language name holds a lone CR, or a file that cannot be read): their paths as
// the catalogue would give them, in the directory's order.
std::vector<std::string> FindUncataloguedFiles(const std::string& directory, const TAvailableLocalizationList& list);

// Frees a catalogue; given none, does nothing.
void FreeAvailableLocalizations(std::unique_ptr<TAvailableLocalizationList>& list);

// Reads the header of one file into `entry`. Returns false when the file is not usable (any failure,
// including one to open it); never throws. The catalogue's test of a single file.
bool ReadLocalizationHeader(TWideReader& reader, TAvailableLocalization& entry);

// The entry for a language: first an exact match of LangID, then one of the same primary language (low ten
// bits), then English (United States), 0x0409. 0 stands for the user's default language. Each pass takes the
// first match in list order; nullptr when none matches.
const TAvailableLocalization* FindLocalizationByLangID(const TAvailableLocalizationList& list, uint16_t langID);

// The position of `entry` in `list`, or -1 for none.
int IndexOfLocalization(const TAvailableLocalizationList& list, const TAvailableLocalization* entry);

// A language identifier as four upper-case hexadecimal digits behind "0x": 0x0407.
std::string LangIDText(uint16_t langID);

// The text that stands for an entry in the language lists, in UTF-8: "Deutsch (0x0407, german.lng)".
std::string CatalogueDisplayText(const TAvailableLocalization& entry);
}  // namespace quorvale
