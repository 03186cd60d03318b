// A localization file as the bytes it is made of, for changing it in place: its lines with their byte
// positions, the Unicode text of each entry, and edits that replace an entry's text, insert a new entry or
// remove one while every other byte (the mark, the line ends, comments, blank lines, the order) stays as it
// was. Files are changed through LngEdits.h, which makes these edits on the file as it is when it is written.
//
// The loaded tree (Localization.h) decides which entries a file has; the document only finds them among
// its lines by the line numbers that the loader recorded, and reads their values as UTF-16, without the
// code page that the tree's texts pass through.
#pragma once

#include "core/lng/EntryKey.h"
#include "core/lng/Localization.h"
#include "core/text/Unicode.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale {

// ---------------------------------------------------------------------------------------------------------
// The document

class TLngDocument {
public:
    // One entry of the loaded tree, found in the bytes.
    struct TEntry {
        TEntryKey Key;
        uint8_t Type = 0;       // 0 text, 1 integer
        uint32_t Line = 0;      // from 1, as the loader counts
        bool Regular = false;   // its first 17 characters are ASCII, so the value begins at the 18th unit
        std::u16string Value;   // the value as UTF-16, without LF, trailing blanks removed (when Regular)
        size_t ValueBegin = 0;  // byte offsets of the value in the file (when Regular): from behind the ":"
        size_t ValueEnd = 0;    // to the end of the line
    };

    // Takes the bytes of a file and the tree that the loader built from the same bytes. Throws
    // ELocalization when the bytes do not begin with the byte-order mark.
    TLngDocument(std::string bytes, const TLocalization& tree, const std::string& fileName);

    const std::string& Bytes() const { return FBytes; }
    const std::vector<TEntry>& Entries() const { return FEntries; }  // in key order
    const TEntry* Find(const TEntryKey& key) const;

    // The value of an entry as UTF-8; none when it holds a lone surrogate or the entry is not Regular.
    std::optional<std::string> ValueUtf8(const TEntry& entry) const;

    // An edit: the text of an existing entry replaced (with its type, where that changes), a new entry
    // inserted (after the entry with the nearest smaller key; before the first entry when there is none), or
    // an existing entry removed with its line. `value` is UTF-16 and holds no CR or LF.
    struct TEdit {
        TEntryKey Key;
        uint8_t Type = 0;
        std::u16string Value;
        bool Remove = false;
    };

    // The bytes with the edits made; every byte outside the changed values and the inserted and removed lines
    // is kept. A replacement of an entry that is not Regular, and the removal of an entry the file lacks, throw
    // std::invalid_argument.
    std::string Apply(const std::vector<TEdit>& edits) const;

private:
    struct TLine {
        size_t Begin = 0;  // byte offset of its first unit
        size_t End = 0;    // byte offset of the CR that ends it, or the end of the text
        size_t Next = 0;   // byte offset of the next line (behind the CR and an LF that follows it)
    };
    std::string FBytes;
    std::vector<TLine> FLines;  // FLines[0] is line 1
    std::vector<TEntry> FEntries;
    std::u16string LineUnits(const TLine& line) const;
};

// ---------------------------------------------------------------------------------------------------------
// What a text can hold

// The first character that a .lng entry's text cannot carry: a control character other than tab (a CR would
// end the line, an LF is dropped, the others are no text), U+FFFE or U+FFFF (no characters), or a surrogate
// without its partner. None when every character can stand.
std::optional<char32_t> CharacterALngTextCannotCarry(std::u16string_view text);

// The same of UTF-8 text; bytes that are no valid UTF-8 give U+FFFD's stand-in, kNoUtf8.
inline constexpr char32_t kNoUtf8 = 0xFFFFFFFF;
std::optional<char32_t> CharacterALngTextCannotCarry(std::string_view utf8);

// "U+0007", "U+FFFE", as a message names a character.
std::string CodePointText(char32_t c);

}  // namespace quorvale
