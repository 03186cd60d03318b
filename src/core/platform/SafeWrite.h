// Replacing a file's content safely: the new content goes to a temporary file in the same directory, is
// flushed to the disk and renamed over the old file, which keeps its permissions. Whoever reads the file
// meanwhile, and whatever stops the program, finds the old content or the new one, never a part.
#pragma once

#include "core/platform/Platform.h"

#include <string>
#include <string_view>

namespace quorvale {

// A file that cannot be written, or that changed since it was read. The message names the file.
class EWriteError : public EFileError {
public:
    using EFileError::EFileError;
};

// A file as it was read: its bytes, and its size and time stamp then.
struct TFileSnapshot {
    std::string Bytes;
    uint64_t Size = 0;
    int64_t ModifiedNs = 0;
};

// Reads a whole file. Throws EFOpenError.
TFileSnapshot ReadFileSnapshot(const std::string& path);

struct TReplaceOptions {
    bool Backup = false;  // keep the content read as "<path>.bak" (itself written safely)
};

// Writes `bytes` over `path`, which must still hold what `before` read (else EWriteError "... changed since
// it was read ...", and nothing is written). Throws EWriteError on any failure; the file is then as it
// was, and no temporary file is left behind.
void ReplaceFileContent(const std::string& path, std::string_view bytes, const TFileSnapshot& before,
                        const TReplaceOptions& options = {});

// For tests: a function called at each step of ReplaceFileContent with the step's name ("temporary created",
// "half written", "written", "flushed", "renamed"), where a test may stop the process. Null for none.
using TWriteSeam = void (*)(const char* step);
void SetWriteSeam(TWriteSeam seam);

}  // namespace quorvale
