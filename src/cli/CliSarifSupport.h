// The pieces of a SARIF log that are not JSON: file names as URIs, paths relative to the working directory,
// where the program's README is, and the hash that tells apart findings that share a fingerprint.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvale::cli {

// A file name as a URI reference: "/" between the parts, and every byte outside the unreserved characters
// percent-encoded. An absolute path becomes a file: URI (a Windows share \\host\share\x one of that host).
std::string FileUri(std::string_view path);

// The file that the running program was started from (UTF-8 on Windows, the file system's bytes elsewhere);
// empty where the system does not say.
std::string ProgramFile();

// The README installed with the program, as a file: URI, for a SARIF log's informationUri and helpUri:
// `docsFromPrograms` leads from the folder of `programFile` to the folder of the documents ("" where they
// share one, as in the Windows zip; "../share/doc/quorvale" on Linux). Empty when `programFile` is.
std::string InstalledReadmeUri(std::string_view programFile, std::string_view docsFromPrograms);

// A file's path relative to the working directory, with "/" between its parts and no "./" in front; none
// when the path is absolute and outside that directory (or there is no working directory to compare with).
std::optional<std::string> RelativePath(std::string_view path, std::string_view workingDirectory);

// FNV-1a of a text, as 16 hexadecimal digits.
std::string TextHash(std::string_view text);

}  // namespace quorvale::cli
