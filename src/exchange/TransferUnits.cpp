#include "exchange/TransferUnits.h"

namespace quorvale {

const char* ItemKindName(TItemKind kind)
{
    switch (kind) {
    case TItemKind::Missing: return "missing";
    case TItemKind::Outdated: return "outdated";
    case TItemKind::Suspicious: return "suspicious";
    }
    return "";
}

std::optional<TItemKind> FindItemKind(std::string_view name)
{
    for (const TItemKind kind : {TItemKind::Missing, TItemKind::Outdated, TItemKind::Suspicious})
        if (name == ItemKindName(kind))
            return kind;
    return std::nullopt;
}

}  // namespace quorvale
