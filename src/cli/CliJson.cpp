/*
 * Appends JSON to one string in call order, with a stack of open containers and two flags deciding
 * where a comma goes and whether a call fits. Each value starts with BeforeValue, and Key sets the
 * flag that the next value clears. The calls that check their place throw std::logic_error before
 * they write.
 */
#include "cli/CliJson.h"

#include "cli/CliText.h"

#include <stdexcept>

namespace quorvale::cli {

void TJsonWriter::BeforeValue()
{
    // Key has already written this member's comma and cleared FFirst, so the value adds none:
    // Key("a"), Number(1), Key("b"), Number(2) in an object gives {"a":1,"b":2}.
    if (FAfterKey) {
        FAfterKey = false;
        return;
    }
    if (!FOpenObjects.empty() && FOpenObjects.back())
        throw std::logic_error("a JSON object member needs a key");
    if (!FFirst)
        FOut += ',';
    FFirst = false;
}

TJsonWriter& TJsonWriter::BeginObject()
{
    BeforeValue();
    FOut += '{';
    FOpenObjects.push_back(true);
    FFirst = true;
    return *this;
}

TJsonWriter& TJsonWriter::BeginArray()
{
    BeforeValue();
    FOut += '[';
    FOpenObjects.push_back(false);
    FFirst = true;
    return *this;
}

void TJsonWriter::Close(char bracket, bool object)
{
    // FAfterKey is tested too, so that a key without its value cannot be closed as {"a":}.
    if (FOpenObjects.empty() || FOpenObjects.back() != object || FAfterKey)
        throw std::logic_error("JSON closed out of order");
    FOpenObjects.pop_back();
    FOut += bracket;
    // The closed container was itself an element of its parent. In [[],1] the empty inner array
    // leaves FFirst true, and without this reset the comma before 1 would be lost.
    FFirst = false;
}

TJsonWriter& TJsonWriter::EndObject()
{
    Close('}', true);
    return *this;
}

TJsonWriter& TJsonWriter::EndArray()
{
    Close(']', false);
    return *this;
}

TJsonWriter& TJsonWriter::Key(std::string_view utf8)
{
    if (FOpenObjects.empty() || !FOpenObjects.back() || FAfterKey)
        throw std::logic_error("a JSON key outside an object");
    if (!FFirst)
        FOut += ',';
    FFirst = false;
    FOut += JsonString(utf8);
    FOut += ':';
    FAfterKey = true;
    return *this;
}

TJsonWriter& TJsonWriter::String(std::string_view utf8)
{
    BeforeValue();
    FOut += JsonString(utf8);
    return *this;
}

TJsonWriter& TJsonWriter::Number(int64_t value)
{
    BeforeValue();
    FOut += std::to_string(value);
    return *this;
}

TJsonWriter& TJsonWriter::NumberText(std::string_view digits)
{
    BeforeValue();
    // Copied without check or quotes, so the caller must pass a valid JSON number.
    FOut += digits;
    return *this;
}

TJsonWriter& TJsonWriter::Bool(bool value)
{
    BeforeValue();
    FOut += value ? "true" : "false";
    return *this;
}

TJsonWriter& TJsonWriter::Null()
{
    BeforeValue();
    FOut += "null";
    return *this;
}

TJsonWriter& TJsonWriter::Strings(const std::vector<std::string>& utf8Texts)
{
    BeginArray();
    for (const std::string& text : utf8Texts)
        String(text);
    return EndArray();
}

const std::string& TJsonWriter::Text() const
{
    if (!FOpenObjects.empty() || FAfterKey)
        throw std::logic_error("JSON text taken while still open");
    return FOut;
}

}  // namespace quorvale::cli
