// The one way a .lng file is changed (by an import, by the window's edits): edits of single entries, each
// carrying what the caller believed the entry held when it read the file.
//
// WriteLngEdits reads the file as it is at the moment of writing. Where someone changed it since the caller
// read it, the edits go into the newer content, and every byte that no edit asks to change stays as it is
// there; an edit whose very entry changed is a conflict: refused and reported, and while any edit conflicts
// nothing is written, unless the caller asks for the rest to be written. The new content is loaded before it
// replaces the file, and must hold what the edits asked for; it is written through ReplaceFileContent
// (SafeWrite.h): atomically, through a symbolic link to its target, with the file's owner, group and mode.
// Any bad input (an edit no file can take, a file that does not load) throws, and nothing is written.
//
//     std::vector<TLngEdit> edits = {
//         {key, TLngValue{0, u"Öffnen"}, TLngValue{0, u"Ö&ffnen"}},  // replace what the caller saw
//         {other, std::nullopt, TLngValue{0, u"Neu"}},              // insert: the caller saw none
//         {gone, TLngValue{0, u"Alt"}, std::nullopt},               // remove
//     };
//     const TLngEditResult result = WriteLngEdits(german, edits);  // Before from LngValueOf(document, key)
//     if (!result.Conflicts.empty()) ... // nothing was written; show result.Conflicts
#pragma once

#include "core/lng/Catalogue.h"
#include "core/platform/SafeWrite.h"
#include "exchange/LngDocument.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvale {

// An entry's value as edits compare it: its type (0 text, 1 integer) and its text. Texts compare without
// their trailing blanks, which the file's readers drop.
struct TLngValue {
    uint8_t Type = 0;
    std::u16string Text;
};
bool SameLngValue(const std::optional<TLngValue>& a, const std::optional<TLngValue>& b);

// What a document holds at `key`, as an edit's Before takes it: none for an entry it lacks, or one written
// in an unusual form (whose value the document does not read; an edit of it is a conflict).
std::optional<TLngValue> LngValueOf(const TLngDocument& document, const TEntryKey& key);

// One edit of one entry: what the caller read there (none: the entry was absent) and what it is to hold
// (none: the entry is removed). Absent before and present after inserts the entry after the one with the
// nearest smaller key.
struct TLngEdit {
    TEntryKey Key;
    std::optional<TLngValue> Before;
    std::optional<TLngValue> After;
};

// An edit whose entry no longer holds what the caller read.
struct TLngConflict {
    TEntryKey Key;
    std::optional<TLngValue> Expected;  // the edit's Before
    std::optional<TLngValue> Found;     // what the file holds now; none: the entry is absent, or (with a
                                        // Line) written in an unusual form that no edit touches
    uint32_t Line = 0;                  // the entry's line in the file now; 0 when it is absent
    std::optional<TLngValue> Wanted;    // the edit's After
};

// An edit that no file can take: no change at all, two edits of one key, a key beyond MMMM-SSSS-PPPP, a type
// other than 0 and 1, a text with a character that a .lng text cannot carry (CharacterALngTextCannotCarry).
class ELngEdit : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct TLngEditResult {
    std::vector<TLngConflict> Conflicts;  // in key order
    size_t Made = 0;                      // edits that change the content
    size_t AlreadyMade = 0;               // edits whose entry already held what they ask for
    std::string Bytes;                    // the content with the edits made (as read, where none is)
    bool Written = false;                 // WriteLngEdits: the file was replaced
};

// Throws ELngEdit for the first edit that no file can take.
void CheckLngEdits(const std::vector<TLngEdit>& edits);

// The edits made on the content of `document`: an edit whose entry holds what its Before says is made; one
// whose entry already holds its After counts as made already; any other is a conflict. With a conflict and
// not `writeTheRest`, no edit is made. Throws ELngEdit.
TLngEditResult ApplyLngEdits(const TLngDocument& document, const std::vector<TLngEdit>& edits,
                             bool writeTheRest = false);

struct TLngWriteOptions {
    bool WriteTheRest = false;  // with conflicts, make the other edits all the same
    bool Backup = false;        // keep the content that was replaced as "<file>.bak"
};

// Makes the edits on the file of `file` as it is now and writes it when something changes (see above).
// Throws ELngEdit, what the loader throws (the file as it is, or its new content, does not load; then the
// message names the line), EFOpenError, EWriteError; in each case nothing is written.
TLngEditResult WriteLngEdits(const TAvailableLocalization& file, const std::vector<TLngEdit>& edits,
                             const TLngWriteOptions& options = {});

}  // namespace quorvale
