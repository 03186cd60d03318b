// EXPECT_THROW_MSG(statement, type, message): the statement throws an exception of `type` (or one derived
// from it) whose what() is exactly `message`. A failure says what was thrown instead, or that nothing was.
// THROWN(type, statement): the exception of `type` that the statement throws, for a test that looks at more
// than its message; a failure is recorded, and none returned, when it throws nothing or something else.
// A statement with commas outside parentheses goes in parentheses for EXPECT_THROW_MSG.
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <string>

namespace quorvale::test {

template <typename TError, typename TStatement>
testing::AssertionResult ThrowsWithMessage(TStatement&& statement, const std::string& message)
{
    std::exception_ptr thrown;
    try {
        statement();
    } catch (...) {
        thrown = std::current_exception();
    }
    if (!thrown)
        return testing::AssertionFailure() << "nothing was thrown";
    try {
        std::rethrow_exception(thrown);
    } catch (const TError& error) {
        if (message == error.what())
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the message is\n  " << error.what() << "\nnot\n  " << message;
    } catch (...) {
    }
    try {
        std::rethrow_exception(thrown);
    } catch (const std::exception& other) {
        return testing::AssertionFailure() << "another exception was thrown: " << other.what();
    } catch (...) {
        return testing::AssertionFailure() << "something that is no std::exception was thrown";
    }
}

template <typename TError, typename TStatement>
std::optional<TError> Thrown(TStatement&& statement, const char* file, int line)
{
    try {
        statement();
    } catch (const TError& error) {
        return error;
    } catch (const std::exception& other) {
        ADD_FAILURE_AT(file, line) << "another exception was thrown: " << other.what();
        return std::nullopt;
    } catch (...) {
        ADD_FAILURE_AT(file, line) << "something that is no std::exception was thrown";
        return std::nullopt;
    }
    ADD_FAILURE_AT(file, line) << "nothing was thrown";
    return std::nullopt;
}

}  // namespace quorvale::test

#define THROWN(type, ...) ::quorvale::test::Thrown<type>([&] { __VA_ARGS__; }, __FILE__, __LINE__)

#define EXPECT_THROW_MSG(statement, type, message)                                                                     \
    EXPECT_TRUE(::quorvale::test::ThrowsWithMessage<type>([&] { statement; }, (message)))                              \
        << "  for " #statement " and " #type
