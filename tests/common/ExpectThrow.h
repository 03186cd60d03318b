// EXPECT_THROW_MSG(statement, type, message): the statement throws an exception of `type` (or one derived
// from it) whose what() is exactly `message`. A failure says what was thrown instead, or that nothing was.
#pragma once

#include <gtest/gtest.h>

#include <exception>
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

} // namespace quorvale::test

#define EXPECT_THROW_MSG(statement, type, message)                                                                \
    EXPECT_TRUE(::quorvale::test::ThrowsWithMessage<type>([&] { statement; }, (message)))                         \
        << "  for " #statement " and " #type
