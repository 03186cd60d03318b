#include "exchange/ExchangeSide.h"

namespace quorvale {

TExchangeSide LoadExchangeSide(const TAvailableLocalization& entry)
{
    TExchangeSide side;
    side.Snapshot = ReadFileSnapshot(entry.FileName);
    TMemorySource source(side.Snapshot.Bytes.data(), side.Snapshot.Bytes.size());
    side.Tree = LoadLocalization(entry, source, side.Snapshot.Bytes.size());
    side.Document.emplace(side.Snapshot.Bytes, *side.Tree, entry.FileName);
    return side;
}

}  // namespace quorvale
