/*
 * Loads one catalogued file so that tree and document come from the same bytes.
 */
#include "exchange/ExchangeSide.h"

#include "core/platform/SafeWrite.h"

namespace quorvale {

TExchangeSide LoadExchangeSide(const TAvailableLocalization& entry)
{
    TExchangeSide side;
    TFileSnapshot snapshot = ReadFileSnapshot(entry.FileName);
    TMemorySource source(snapshot.Bytes.data(), snapshot.Bytes.size());
    side.Tree = LoadLocalization(entry, source, snapshot.Bytes.size());
    // The bytes move only after loading, because the source reads from them.
    side.Document.emplace(std::move(snapshot.Bytes), *side.Tree, entry.FileName);
    return side;
}

}  // namespace quorvale
