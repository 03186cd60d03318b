// A strict JSON reader for the tests: it accepts exactly RFC 8259 text in valid UTF-8 and throws
// std::runtime_error for anything else, so that a test can both check and read what the program wrote.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvale::test {

struct TJson;
using TJsonArray = std::vector<TJson>;
using TJsonObject = std::map<std::string, TJson>;

struct TJson {
    std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<TJsonArray>, std::shared_ptr<TJsonObject>>
        Value;

    bool IsNull() const { return std::holds_alternative<std::nullptr_t>(Value); }
    double Number() const { return std::get<double>(Value); }
    const std::string& String() const { return std::get<std::string>(Value); }
    const TJsonArray& Array() const { return *std::get<std::shared_ptr<TJsonArray>>(Value); }
    const TJsonObject& Object() const { return *std::get<std::shared_ptr<TJsonObject>>(Value); }
    // The member `key` of an object; throws std::out_of_range when it has none.
    const TJson& operator[](const std::string& key) const { return Object().at(key); }
    bool Has(const std::string& key) const { return Object().contains(key); }
    // The strings of an array of strings.
    std::vector<std::string> Strings() const;
};

// Reads one JSON value, surrounded by white space at most.
TJson ParseJson(std::string_view text);

}  // namespace quorvale::test
