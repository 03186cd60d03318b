/*
 * Merges keyed edits into the bytes of a localization file by a three-way comparison: what the
 * file holds now against each edit's Before and After. ApplyChecked sorts the edits into made
 * already, in conflict and to be made, then has the document splice the last group into its bytes.
 * WriteLngEdits runs this on a fresh snapshot, loads the outcome again to verify it and replaces
 * the file, starting over from a new snapshot when the file changed meanwhile. CheckLngEdits has
 * to run before ApplyChecked, which relies on each key occurring once.
 */
#include "exchange/LngEdits.h"

#include "core/lng/Scanner.h"

#include <algorithm>
#include <memory>

namespace quorvale {

namespace {

// An absent entry and an irregular one both give none, so callers that must tell them apart also
// look at the pointer.
std::optional<TLngValue> ValueOf(const TLngDocument::TEntry* entry)
{
    if (entry == nullptr || !entry->Regular)
        return std::nullopt;
    return TLngValue{entry->Type, entry->Value};
}

// How many times a write is tried again when the file changes between its reading and its replacement.
constexpr int kAttempts = 5;

struct TLoaded {
    std::unique_ptr<TLocalization> Tree;
    std::unique_ptr<TLngDocument> Document;
};

// Loader and document get the same bytes, because the line numbers recorded in the tree are used
// to find the entries in the document.
TLoaded Load(const TAvailableLocalization& file, const std::string& bytes)
{
    TMemorySource source(bytes.data(), bytes.size());
    TLoaded loaded;
    loaded.Tree = LoadLocalization(file, source, bytes.size());
    loaded.Document = std::make_unique<TLngDocument>(bytes, *loaded.Tree, file.FileName);
    return loaded;
}

// The new content loads and holds what the edits asked for, and as many entries as it should.
void CheckNewContent(const TAvailableLocalization& file, const TLngDocument& old, const TLngEditResult& result,
                     const std::vector<TLngEdit>& edits)
{
    TLoaded loaded;
    try {
        loaded = Load(file, result.Bytes);
    } catch (const EFileError& error) {
        // ELocalization or EConvertError, at a line of the content that was not written.
        throw ELngEdit("the edits would leave " + PathForDisplay(ExtractFileName(file.FileName)) +
                       " in a form that does not load (" + error.what() + "); nothing was written");
    }
    // Signed, since a removal adds -1. From 10 entries, one insertion, one removal and one
    // replacement give 10 + 1 - 1 + 0 = 10.
    ptrdiff_t count = static_cast<ptrdiff_t>(old.Entries().size());
    for (const TLngEdit& edit : edits) {
        const TLngDocument::TEntry* now = loaded.Document->Find(edit.Key);
        const TLngDocument::TEntry* then = old.Find(edit.Key);
        // An entry in conflict must come out as it went in, also when the other edits are written.
        // The pointers are compared as well, because an entry that went from irregular to absent
        // would give none both times.
        if (std::any_of(result.Conflicts.begin(), result.Conflicts.end(),
                        [&](const TLngConflict& c) { return c.Key == edit.Key; })) {
            if (!SameLngValue(ValueOf(now), ValueOf(then)) || (now == nullptr) != (then == nullptr))
                throw std::logic_error("an edit in conflict changed " + EntryKeyText(edit.Key));
            continue;
        }
        // The second test catches a removal that left an irregular entry behind: its value is
        // none, as After is, yet the entry is still there.
        if (!SameLngValue(ValueOf(now), edit.After) || (now == nullptr) != !edit.After)
            throw std::logic_error("the new content does not hold the edit of " + EntryKeyText(edit.Key));
        count += (now != nullptr) - (then != nullptr);
    }
    // The loop looks only at edited keys; this count notices when other entries were gained or
    // lost.
    if (static_cast<ptrdiff_t>(loaded.Document->Entries().size()) != count)
        throw std::logic_error("the new content holds another number of entries than the edits make");
}

}  // namespace

std::optional<TLngValue> LngValueOf(const TLngDocument& document, const TEntryKey& key)
{
    return ValueOf(document.Find(key));
}

// Two absent values are equal, an absent and a present one are not. Type 0 with "Ab " equals type
// 0 with "Ab", but not type 1 with "Ab".
bool SameLngValue(const std::optional<TLngValue>& a, const std::optional<TLngValue>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->Type == b->Type &&
           TrimBlankEnd(std::u16string_view(a->Text)) == TrimBlankEnd(std::u16string_view(b->Text));
}

void CheckLngEdits(const std::vector<TLngEdit>& edits)
{
    std::vector<TEntryKey> keys;
    keys.reserve(edits.size());
    for (const TLngEdit& edit : edits) {
        const std::string key = EntryKeyText(edit.Key);
        const auto inRange = [](int32_t n) { return n >= 0 && n <= 9999; };
        if (!inRange(edit.Key.Module) || !inRange(edit.Key.Submodule) || !inRange(edit.Key.Prop))
            throw ELngEdit("no entry has the key " + std::to_string(edit.Key.Module) + "-" +
                           std::to_string(edit.Key.Submodule) + "-" + std::to_string(edit.Key.Prop) +
                           " (each number runs from 0 to 9999)");
        if (!edit.Before && !edit.After)
            throw ELngEdit("the edit of " + key + " changes nothing: it was absent and is to stay absent");
        for (const std::optional<TLngValue>* value : {&edit.Before, &edit.After}) {
            if (*value && (*value)->Type > 1)
                throw ELngEdit("the edit of " + key + " names the type " + std::to_string((*value)->Type) +
                               " (0 is a text, 1 an integer)");
        }
        // Only After is examined for characters, since Before is compared but not written.
        if (edit.After) {
            if (const auto c = CharacterALngTextCannotCarry(std::u16string_view(edit.After->Text)))
                throw ELngEdit("the new text of " + key + " holds " + CodePointText(*c) +
                               ", which a .lng text cannot carry");
        }
        keys.push_back(edit.Key);
    }
    // Sorting a copy of the keys brings duplicates together and leaves the caller's edits in their
    // order.
    std::sort(keys.begin(), keys.end());
    if (const auto twice = std::adjacent_find(keys.begin(), keys.end()); twice != keys.end())
        throw ELngEdit("two edits of " + EntryKeyText(*twice));
}

namespace {

// ApplyLngEdits for edits already checked.
TLngEditResult ApplyChecked(const TLngDocument& document, const std::vector<TLngEdit>& edits, bool writeTheRest)
{
    TLngEditResult result;
    std::vector<TLngDocument::TEdit> made;
    for (const TLngEdit& edit : edits) {
        const TLngDocument::TEntry* entry = document.Find(edit.Key);
        const std::optional<TLngValue> found = ValueOf(entry);
        // An irregular entry reads as none. Without this flag its removal would count as made
        // already, and an insertion at its key would seem to find the place free.
        const bool usual = entry == nullptr || entry->Regular;
        // After is tested ahead of Before, so repeating an edit does no harm: with Before "A",
        // After "B" and "B" in the file, it counts as made already and is no conflict.
        if (usual && SameLngValue(found, edit.After)) {
            ++result.AlreadyMade;
            continue;
        }
        if (!usual || !SameLngValue(found, edit.Before)) {
            result.Conflicts.push_back({edit.Key, edit.Before, found, entry != nullptr ? entry->Line : 0, edit.After});
            continue;
        }
        // Without an After, the entry exists here: an absent one would have matched the absent
        // After above. That is why the other branch can read entry->Type.
        if (edit.After)
            made.push_back({edit.Key, edit.After->Type, edit.After->Text, false});
        else
            made.push_back({edit.Key, entry->Type, {}, true});
    }
    std::sort(result.Conflicts.begin(), result.Conflicts.end(),
              [](const TLngConflict& a, const TLngConflict& b) { return a.Key < b.Key; });
    // One conflict holds back all the edits, so that the caller does not get half of a set that
    // belongs together.
    if (!result.Conflicts.empty() && !writeTheRest)
        made.clear();
    result.Made = made.size();
    result.Bytes = document.Apply(made);
    return result;
}

}  // namespace

TLngEditResult ApplyLngEdits(const TLngDocument& document, const std::vector<TLngEdit>& edits, bool writeTheRest)
{
    CheckLngEdits(edits);
    return ApplyChecked(document, edits, writeTheRest);
}

TLngEditResult WriteLngEdits(const TAvailableLocalization& file, const std::vector<TLngEdit>& edits,
                             const TLngWriteOptions& options)
{
    // Once is enough for all attempts, since the edits stay the same while the file may not.
    CheckLngEdits(edits);
    // Each round reads, loads and compares anew, so an edit that fitted in one round can be a
    // conflict in the next.
    for (int attempt = 1;; ++attempt) {
        const TFileSnapshot snapshot = ReadFileSnapshot(file.FileName);
        const TLoaded now = Load(file, snapshot.Bytes);
        TLngEditResult result = ApplyChecked(*now.Document, edits, options.WriteTheRest);
        // Nothing to make: the result still carries the conflicts and the count of edits made
        // already, and Written stays false.
        if (result.Made == 0)
            return result;
        CheckNewContent(file, *now.Document, result, edits);
        try {
            TReplaceOptions replace;
            replace.Backup = options.Backup;
            // The snapshot goes along so that a file changed since it was read raises EFileChanged
            // instead of being overwritten. The fifth such failure reaches the caller.
            ReplaceFileContent(file.FileName, result.Bytes, snapshot, replace);
        } catch (const EFileChanged&) {
            // Changed again between this reading and the replacement: the edits go into the newer content.
            if (attempt == kAttempts)
                throw;
            continue;
        }
        result.Written = true;
        return result;
    }
}

}  // namespace quorvale
