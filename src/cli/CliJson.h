// A small JSON writer: values are written in order into one compact text, and the writer puts the commas,
// closes every object and array it opened, and escapes every string (see JsonString).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale::cli {

class TJsonWriter {
public:
    TJsonWriter& BeginObject();
    TJsonWriter& EndObject();
    TJsonWriter& BeginArray();
    TJsonWriter& EndArray();

    // The name of the next member of the object being written (UTF-8; bad bytes become U+FFFD).
    TJsonWriter& Key(std::string_view utf8);

    TJsonWriter& String(std::string_view utf8);
    TJsonWriter& Number(int64_t value);
    // A number already written as JSON digits, such as "87.5".
    TJsonWriter& NumberText(std::string_view digits);
    TJsonWriter& Bool(bool value);
    TJsonWriter& Null();

    // Key(name) followed by the value.
    TJsonWriter& Member(std::string_view name, std::string_view utf8) { return Key(name).String(utf8); }
    TJsonWriter& Member(std::string_view name, const char* utf8) { return Key(name).String(utf8); }
    TJsonWriter& Member(std::string_view name, int64_t value) { return Key(name).Number(value); }

    // An array of strings.
    TJsonWriter& Strings(const std::vector<std::string>& utf8Texts);

    // The text written so far; throws std::logic_error while an object or array is still open, so that no
    // caller can hand on a text that is cut short.
    const std::string& Text() const;

private:
    // The comma before a value or a key, unless it is the first in its container or follows its key.
    void BeforeValue();
    void Close(char bracket, bool object);

    std::string FOut;
    std::vector<bool> FOpenObjects;  // for each open container: true for an object
    bool FFirst = true;              // nothing written yet in the innermost container
    bool FAfterKey = false;
};

}  // namespace quorvale::cli
