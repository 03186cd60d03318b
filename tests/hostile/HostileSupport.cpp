/*
 * Lets a test show that an operation changed no file, leaked no descriptor, stayed within a memory
 * limit or came to an end. A snapshot walks a directory tree recursively into one map, hashing
 * parts of the regular files, and two snapshots are then compared as values. Descriptor and memory
 * figures come from Linux's /proc and describe the calling process, so a peak measured inside a
 * bounded run is the child's own. A bounded run forks, sends the text back through a pipe, and
 * derives the outcome from how the child ended. Apart from the memory reset, which returns false,
 * failures of the system calls that are checked throw std::runtime_error.
 */
#include "HostileSupport.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quorvale::test {

namespace {

// FNV-1a over a range of bytes.
uint64_t Hash(uint64_t hash, const char* data, size_t size)
{
    for (size_t k = 0; k < size; ++k) {
        // Without the cast, a byte such as 0xFF could be sign-extended where char is signed and
        // flip the upper 56 bits of the hash too.
        hash ^= static_cast<unsigned char>(data[k]);
        hash *= 1099511628211u;
    }
    return hash;
}

uint64_t ContentHash(const std::string& path, uint64_t size)
{
    constexpr uint64_t kPart = 1 << 20;
    // O_NONBLOCK, should the file have been swapped for a FIFO since it was looked at.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw std::runtime_error("cannot read " + path + " for the snapshot");
    uint64_t hash = 14695981039346656037u;
    std::vector<char> buffer(kPart);
    // Chains each range onto the same running hash. Callers keep the length within kPart, the size
    // of the buffer.
    auto hashRange = [&](uint64_t offset, uint64_t length) {
        const ssize_t got = ::pread(fd, buffer.data(), static_cast<size_t>(length), static_cast<off_t>(offset));
        hash = Hash(hash, buffer.data(), got > 0 ? static_cast<size_t>(got) : 0);
    };
    hashRange(0, std::min(size, kPart));
    // The second range starts no earlier than where the first ended, so nothing is hashed twice:
    // 1.5 MiB gives offset 1 MiB and length 0.5 MiB, while 5 MiB gives offset 4 MiB and length 1
    // MiB, leaving the middle 3 MiB to size and modification time.
    if (size > kPart)
        hashRange(std::max(kPart, size - kPart), std::min(kPart, size - kPart));
    ::close(fd);
    return hash;
}

uint64_t StatusField(const char* name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(name) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::stoull(line.substr(prefix.size())) * 1024;  // the value is in kB
    throw std::runtime_error(std::string("no ") + name + " in /proc/self/status");
}

}  // namespace

namespace {

// `root` stays the same through the recursion while `directory` descends, which keeps the keys of
// nested entries relative to the top.
void SnapshotInto(TDirSnapshot& snapshot, const std::filesystem::path& root, const std::filesystem::path& directory)
{
    namespace fs = std::filesystem;
    // Only lstat is asked of each entry, so that a link loop or a link to a device is recorded, not followed.
    for (const fs::directory_entry& item : fs::directory_iterator(directory)) {
        const std::string path = item.path().string();
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0)
            throw std::runtime_error("cannot lstat " + path);
        TEntryState state;
        // Permission bits only; the file type goes into Kind. Access time is left out, since the
        // snapshot's own reads may change it.
        state.Mode = info.st_mode & 07777;
        state.ModifiedNs = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        if (S_ISREG(info.st_mode)) {
            state.Kind = 'f';
            state.Size = static_cast<uint64_t>(info.st_size);
            state.ContentHash = ContentHash(path, state.Size);
        } else if (S_ISDIR(info.st_mode)) {
            state.Kind = 'd';
            SnapshotInto(snapshot, root, item.path());
        } else if (S_ISLNK(info.st_mode)) {
            state.Kind = 'l';
            state.Target = fs::read_symlink(item.path()).string();
        } else if (S_ISFIFO(info.st_mode)) {
            state.Kind = 'p';
        }
        snapshot[item.path().lexically_relative(root).string()] = state;
    }
}

}  // namespace

TDirSnapshot SnapshotDirectory(const std::string& directory)
{
    TDirSnapshot snapshot;
    SnapshotInto(snapshot, directory, directory);
    return snapshot;
}

int OpenDescriptorCount()
{
    int count = 0;
    for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;  // the same iterator's own descriptor is in every count
}

bool ResetPeakMemory()
{
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, "5", 1) == 1;
    ::close(fd);
    return ok;
}

uint64_t PeakMemory() { return StatusField("VmHWM"); }

// The operation works on the child's copy of memory, so changes it makes to captured variables
// never reach the caller; only the returned text does.
TBoundedResult RunBounded(int seconds, const std::function<std::string()>& operation)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(pipeFds[0]);
        ::alarm(static_cast<unsigned>(seconds));
        std::string text;
        try {
            text = operation();
        } catch (const std::exception& error) {
            text = std::string("exception: ") + error.what();
        }
        const char* data = text.data();
        size_t left = text.size();
        // A pipe may take only part of a long text per write, so the rest is offered again.
        while (left > 0) {
            const ssize_t put = ::write(pipeFds[1], data, left);
            if (put <= 0)
                break;
            data += put;
            left -= static_cast<size_t>(put);
        }
        ::_exit(0);  // no destructors, no test framework teardown in the child
    }
    ::close(pipeFds[1]);

    // The child's alarm is the deadline; this one, a little later, only guards against a child that
    // ignores it.
    TBoundedResult result;
    std::string text;
    char buffer[4096];
    const int guardMs = (seconds + 30) * 1000;
    // Reads to the end of the pipe before waiting for the child: a child with more text than the
    // pipe holds would otherwise block in write while the parent waited. The end is seen only
    // because the parent closed its own write end.
    for (;;) {
        pollfd pfd{pipeFds[0], POLLIN, 0};
        // The wait starts anew with each chunk; for 30 seconds it is 60000 ms.
        const int ready = ::poll(&pfd, 1, guardMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            ::kill(child, SIGKILL);
            break;
        }
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        // SIGKILL counts as a timeout because the guard above sends it.
        result.TimedOut = WTERMSIG(status) == SIGALRM || WTERMSIG(status) == SIGKILL;
        result.Crashed = !result.TimedOut;
    } else {
        result.Crashed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    result.Text = text;
    return result;
}

void WriteSparseFile(const std::string& path, const std::string& head, uint64_t size)
{
    {
        // The inner scope closes the stream, and so flushes the head, before the file is extended.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(head.data(), static_cast<std::streamsize>(head.size()));
        if (!out)
            throw std::runtime_error("cannot write " + path);
    }
    if (::truncate(path.c_str(), static_cast<off_t>(size)) != 0)
        throw std::runtime_error("cannot extend " + path);
}

bool IsValidUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        // Continuation bytes (0x80 to 0xBF), 0xC0, 0xC1 and anything above 0xF4 cannot start a
        // character and get length 0.
        size_t length = b < 0x80                 ? 1
                        : b >= 0xC2 && b <= 0xDF ? 2
                        : b >= 0xE0 && b <= 0xEF ? 3
                        : b >= 0xF0 && b <= 0xF4 ? 4
                                                 : 0;
        // Checked before the continuation bytes are read: a lone 0xC3 at the end needs 2 bytes,
        // has 1, and is rejected.
        if (length == 0 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

}  // namespace quorvale::test
