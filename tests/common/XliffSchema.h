// The OASIS XLIFF 1.2 strict schema, against which the tests validate every XLIFF they write, with xmllint
// (libxml2-utils). tools/common.sh (install_xliff_schema) fetches the schema into build-deps/xliff-schema;
// QUORVALE_XLIFF_SCHEMA names another copy. Where the schema or xmllint is missing (and on Windows), the
// validation passes and the test XliffSchema.IsThere is reported as skipped, so that its absence shows.
#pragma once

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace quorvale::test {

// The schema and xmllint, when both are there; empty otherwise.
inline std::string XliffSchema()
{
#ifdef _WIN32
    return {};
#else
    const char* named = std::getenv("QUORVALE_XLIFF_SCHEMA");
    const std::string schema = named != nullptr && *named != '\0' ? named : QUORVALE_XLIFF_SCHEMA;
    std::error_code error;
    if (!std::filesystem::is_regular_file(schema, error) || std::system("xmllint --version >/dev/null 2>&1") != 0)
        return {};
    return schema;
#endif
}

// Whether `xliff` is valid against the schema (true where it cannot be checked); xmllint's words otherwise.
inline testing::AssertionResult IsValidXliff(const std::string& xliff)
{
    static const std::string schema = XliffSchema();
    if (schema.empty())
        return testing::AssertionSuccess();
    const TempDir dir;
    const std::string file = dir.File("unit.xlf");
    const std::string log = dir.File("log");
    WriteBytes(file, xliff);
    const std::string command = "xmllint --noout --schema '" + schema + "' '" + file + "' >'" + log + "' 2>&1";
    if (std::system(command.c_str()) == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "xmllint with the XLIFF 1.2 strict schema: " << ReadAll(log) << "\n" << xliff;
}

}  // namespace quorvale::test
