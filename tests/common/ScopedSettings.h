// Process-wide settings that a test changes for its own time only: the program's code page and
// environment variables. Each guard puts back what it found when it goes, so a test that fails half-way
// leaves nothing behind for the tests after it.
#pragma once

#include "core/text/CodePage.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvale::test {

// Holds the program's code page at `number` while it lives; afterwards the code page is what it was, or
// settled again from the environment when it had not been settled yet.
class TCodePageGuard {
public:
    explicit TCodePageGuard(unsigned number) : FPrevious(ExchangeCodePage(MakeCodePage(number))) {}
    explicit TCodePageGuard(std::unique_ptr<TCodePage> codePage) : FPrevious(ExchangeCodePage(std::move(codePage))) {}
    ~TCodePageGuard() { ExchangeCodePage(std::move(FPrevious)); }
    TCodePageGuard(const TCodePageGuard&) = delete;
    TCodePageGuard& operator=(const TCodePageGuard&) = delete;

    // Switches to another code page; the one to go back to stays the first one's predecessor.
    void Select(unsigned number) { SelectCodePage(number); }

private:
    std::unique_ptr<TCodePage> FPrevious;
};

// Sets (a value) or removes (none) environment variables while it lives, and restores each one after.
class TEnvironmentGuard {
public:
    TEnvironmentGuard() = default;
    TEnvironmentGuard(std::initializer_list<std::pair<std::string, std::optional<std::string>>> settings)
    {
        for (const auto& [name, value] : settings)
            Set(name, value);
    }
    ~TEnvironmentGuard()
    {
        for (auto it = FSaved.rbegin(); it != FSaved.rend(); ++it)
            Apply(it->first, it->second);
    }
    TEnvironmentGuard(const TEnvironmentGuard&) = delete;
    TEnvironmentGuard& operator=(const TEnvironmentGuard&) = delete;

    void Set(const std::string& name, const std::optional<std::string>& value)
    {
        const char* old = std::getenv(name.c_str());
        FSaved.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        Apply(name, value);
    }

private:
    static void Apply(const std::string& name, const std::optional<std::string>& value)
    {
#ifdef _WIN32
        // An empty value removes the variable on Windows; the tests never need an empty one there.
        _putenv((name + "=" + value.value_or("")).c_str());
#else
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
#endif
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> FSaved;
};

}  // namespace quorvale::test
