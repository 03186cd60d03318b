// Replacing a file's content safely, as an editor that respects the file does: the new content goes to a
// temporary file beside the file (beside its target, where the path is a symbolic link), is flushed to the
// disk and renamed over it. The file keeps its mode and, where the writer may give them, its owner and group.
// Whoever reads the file meanwhile, and whatever stops the program, finds the old content or the new one,
// never a part. A temporary file that a stopped writer left behind is removed by the next write of the same
// file.
#pragma once

#include "core/platform/Platform.h"

#include <string>
#include <string_view>

namespace quorvale {

// A file that cannot be written. The message names the file.
class EWriteError : public EFileError {
public:
    using EFileError::EFileError;
};

// A file that changed since it was read (the message says so); nothing was written.
class EFileChanged : public EWriteError {
public:
    using EWriteError::EWriteError;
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

// Writes `bytes` over `path`, which must still hold what `before` read (else EFileChanged, and nothing is
// written). A symbolic link is followed: its target gets the new content and the link stays. Throws
// EWriteError on any failure; the file is then as it was, and no temporary file is left behind.
void ReplaceFileContent(const std::string& path, std::string_view bytes, const TFileSnapshot& before,
                        const TReplaceOptions& options = {});

// The name that the temporary files of a write of `path` take: hidden, not ending in ".lng" (so that the
// catalogue passes them over), and recognisable as this program's: ".<name>.<6 characters>.quorvale-tmp",
// beside the file written.
inline constexpr char kTemporarySuffix[] = ".quorvale-tmp";

// For tests: a function called at each step of ReplaceFileContent with the step's name ("temporary created",
// "half written", "written", "flushed", "renamed"), where a test may stop the process. Null for none.
using TWriteSeam = void (*)(const char* step);
void SetWriteSeam(TWriteSeam seam);

}  // namespace quorvale
