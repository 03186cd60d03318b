// The converter base and the program's one code page: made on first use, replaced by tests.
#include "core/text/CodePageConverters.h"

#include <utility>

namespace quorvale {

// The by-value conversions wrap the virtual appending ones, and one owning slot holds the
// converter that the program shares. ActiveCodePage fills the slot when it is empty; the select
// and exchange functions replace its content. References from ActiveCodePage last only as long as
// that converter, which a select destroys and an exchange hands to the caller.
std::string TCodePage::ToAnsi(std::u16string_view units) const
{
    std::string out;
    AppendAnsi(out, units);
    return out;
}

std::string TCodePage::ToUtf8(std::string_view ansi) const
{
    std::string out;
    AppendUtf8(out, ansi);
    return out;
}

// Fits code pages of single bytes, where no cut can split a character; a converter with longer
// characters has to override it.
size_t TCodePage::CharacterPrefix(std::string_view ansi, size_t maxBytes) const
{
    return std::min(maxBytes, ansi.size());
}

namespace {

std::unique_ptr<TCodePage>& ActiveSlot()
{
    static std::unique_ptr<TCodePage> active;
    return active;
}

}  // namespace

std::unique_ptr<TCodePage> MakeCodePage(unsigned number)
{
    if (number == 65001)
        return codepage::MakeUtf8CodePage();
#ifdef _WIN32
    return codepage::MakeWindowsCodePage(number);
#else
    return codepage::MakeIconvCodePage(number);
#endif
}

const TCodePage& ActiveCodePage()
{
    auto& active = ActiveSlot();
    if (!active)
        active = MakeCodePage(RequestedCodePageNumber());
    return *active;
}

// MakeCodePage runs before the assignment, so when it throws, the current converter stays.
void SelectCodePage(unsigned number) { ActiveSlot() = MakeCodePage(number); }

// Null changes nothing here; ExchangeCodePage can empty the slot.
void SelectCodePage(std::unique_ptr<TCodePage> codePage)
{
    if (codePage)
        ActiveSlot() = std::move(codePage);
}

std::unique_ptr<TCodePage> ExchangeCodePage(std::unique_ptr<TCodePage> page)
{
    std::swap(ActiveSlot(), page);
    return page;
}

}  // namespace quorvale
