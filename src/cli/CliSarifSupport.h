// The pieces of a SARIF log that are not JSON: file names as URIs, paths relative to the working directory,
// and the hash that tells apart findings that share a fingerprint.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvale::cli {

// A file name as a URI reference: "/" between the parts, and every byte outside the unreserved characters
// percent-encoded. An absolute path becomes a file: URI.
std::string FileUri(std::string_view path);

// A file's path relative to the working directory, with "/" between its parts and no "./" in front; none
// when the path is absolute and outside that directory (or there is no working directory to compare with).
std::optional<std::string> RelativePath(std::string_view path, std::string_view workingDirectory);

// FNV-1a of a text, as 16 hexadecimal digits.
std::string TextHash(std::string_view text);

}  // namespace quorvale::cli
