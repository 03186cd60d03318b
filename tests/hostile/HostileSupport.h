// What the hostile-input tests need beyond the fixture files: a snapshot of a directory to prove that
// nothing in it changed, the count of open file descriptors, the peak memory of the process, and a way to
// run an operation that might block in a child process that a deadline ends.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace quorvale::test {

// One directory entry as the snapshot records it. Symbolic links are not followed, and only regular files
// are read (a FIFO or a device never is).
struct TEntryState {
    char Kind = '?';  // f file, d directory, l link, p FIFO, ? other
    uint64_t Size = 0;
    int64_t ModifiedNs = 0;
    unsigned Mode = 0;
    std::string Target;        // of a link
    uint64_t ContentHash = 0;  // of a regular file: its first and last MiB, which is all of a small file
    bool operator==(const TEntryState&) const = default;
};

// Every entry under a directory, by its path relative to it (the bytes of the name, not decoded).
using TDirSnapshot = std::map<std::string, TEntryState>;
TDirSnapshot SnapshotDirectory(const std::string& directory);

// How many file descriptors the process holds open now (Linux: entries of /proc/self/fd).
int OpenDescriptorCount();

// Resets the peak resident memory of the process to its current size; false where the system cannot.
bool ResetPeakMemory();
// The peak resident memory since the last reset, in bytes (VmHWM).
uint64_t PeakMemory();

// The outcome of a bounded run: what the operation returned, or why there is nothing.
struct TBoundedResult {
    bool TimedOut = false;
    bool Crashed = false;  // ended by a signal other than the deadline, or without a result
    std::string Text;      // what the operation returned
};

// Runs `operation` in a forked child that `seconds` end; its returned text comes back through a pipe.
// Exceptions that escape the operation come back as "exception: <what>".
TBoundedResult RunBounded(int seconds, const std::function<std::string()>& operation);

// Creates a sparse file of `size` bytes that holds `head` at its start and zeros (a hole) after it.
void WriteSparseFile(const std::string& path, const std::string& head, uint64_t size);

// Whether `text` is valid UTF-8.
bool IsValidUtf8(const std::string& text);

}  // namespace quorvale::test
