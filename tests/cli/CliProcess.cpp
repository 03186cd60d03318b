/*
 * Starts the command-line program as a child process, waits for it up to a time limit and hands
 * back what it left behind. Both platform variants of RunCli send standard output and error to
 * files in a temporary directory and read them only after the child has ended or been killed, so a
 * child that writes a lot cannot block on a full pipe. The Windows variant passes one quoted
 * command line and borrows this process's environment; the other forks, rewires descriptors in the
 * child and polls, reading a pseudo-terminal meanwhile if one was asked for. Cli wraps either
 * variant and turns a timeout into a test failure.
 */
#include "CliProcess.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#ifndef QUORVALE_CLI_RELATIVE_PATH
#error "QUORVALE_CLI_RELATIVE_PATH must name quorvale-cli relative to the test program's directory"
#endif

namespace quorvale::test {

namespace {

std::filesystem::path OwnDirectory()
{
#ifdef _WIN32
    char buffer[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    return std::filesystem::path(std::string(buffer, length)).parent_path();
#else
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
#endif
}

#ifdef _WIN32

// One argument as the C run-time of the child splits it back out of the command line.
std::string QuoteArgument(const std::string& arg)
{
    // An empty argument is quoted too, since it would otherwise vanish from the command line and
    // shift the ones after it.
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos)
        return arg;
    std::string out = "\"";
    // Backslashes are held back because their meaning depends on what follows: they are doubled
    // before a quote and kept as they are before any other character. For one backslash and then a
    // quote, 1 * 2 + 1 = 3 backslashes are written before the quote.
    size_t backslashes = 0;
    for (const char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"')
            out.append(backslashes * 2 + 1, '\\');
        else
            out.append(backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    // Trailing backslashes stand before the closing quote, so they are doubled; a single one would
    // escape that quote and draw the next argument into this one.
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

HANDLE CreateOutputFile(const std::string& path)
{
    // The TRUE makes the handle inheritable, without which the child could not write through it.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

#endif

}  // namespace

std::string CliPath()
{
    // A variable set to the empty string counts as unset.
    if (const char* path = std::getenv("QUORVALE_CLI"); path != nullptr && *path != '\0')
        return path;
    return (OwnDirectory() / QUORVALE_CLI_RELATIVE_PATH).lexically_normal().string();
}

TCliResult RunCli(std::vector<std::string> args)
{
    TCliRun run;
    run.Args = std::move(args);
    return RunCli(run);
}

#ifdef _WIN32

TCliResult RunCli(const TCliRun& run)
{
    if (run.StdoutIsTerminal || run.StderrIsTerminal || !run.StdoutPath.empty())
        throw std::logic_error("pseudo-terminals and other outputs are tested on Linux only");
    TempDir capture;
    const std::string outPath = capture.File("out"), errPath = capture.File("err");
    std::string commandLine = QuoteArgument(CliPath());
    for (const std::string& arg : run.Args)
        commandLine += " " + QuoteArgument(arg);

    // The child inherits this process's environment, changed for the run and restored after it.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const auto& [name, value] : run.Environment) {
        const char* old = std::getenv(name.c_str());
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        // An empty value removes the variable on Windows, so here setting a variable to nothing
        // and removing it come to the same.
        _putenv_s(name.c_str(), value ? value->c_str() : "");
    }

    TCliResult result;
    HANDLE out = CreateOutputFile(outPath), err = CreateOutputFile(errPath);
    HANDLE in = INVALID_HANDLE_VALUE;
    if (!run.StdinPath.empty()) {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        in = CreateFileA(run.StdinPath.c_str(), GENERIC_READ, FILE_SHARE_READ, &inherit, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const BOOL started =
        CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       run.WorkingDirectory.empty() ? nullptr : run.WorkingDirectory.c_str(), &startup, &process);
    CloseHandle(out);
    CloseHandle(err);
    if (in != INVALID_HANDLE_VALUE)
        CloseHandle(in);
    // The environment is put back before the start is checked, so a failed start leaves it
    // restored as well.
    for (const auto& [name, value] : saved)
        _putenv_s(name.c_str(), value ? value->c_str() : "");
    if (!started)
        throw std::runtime_error("cannot start " + CliPath());
    if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(run.TimeoutSeconds) * 1000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 255);
        // Termination is only requested by the call above; waiting for the actual end means the
        // child is gone before its output files are read. ExitCode stays -1.
        WaitForSingleObject(process.hProcess, INFINITE);
        result.TimedOut = true;
    } else {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        result.ExitCode = static_cast<int>(code);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    result.Out = ReadAll(outPath);
    result.Err = ReadAll(errPath);
    return result;
}

#else

TCliResult RunCli(const TCliRun& run)
{
    TempDir capture;
    const std::string outPath = capture.File("out"), errPath = capture.File("err");
    const std::string program = CliPath();

    int terminal = -1;
    std::string terminalName;
    if (run.StdoutIsTerminal || run.StderrIsTerminal) {
#ifdef __linux__
        // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test program
        // itself.
        terminal = posix_openpt(O_RDWR | O_NOCTTY);
        if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0 || ptsname(terminal) == nullptr)
            throw std::runtime_error("cannot open a pseudo-terminal");
        // ptsname returns a static buffer, so the name is copied, and before the fork, so the
        // child only has to open it.
        terminalName = ptsname(terminal);
#else
        throw std::logic_error("pseudo-terminals are tested on Linux only");
#endif
    }

    // The pointers refer to the strings in program and run.Args, which must stay unchanged until
    // execv. execv finds the end of the list by the null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : run.Args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        // In the child: only calls that are safe between fork and exec matter here; the test is single-threaded.
        int slave = -1;
        if (terminal >= 0) {
            // A new session has no controlling terminal, so on Linux the terminal opened next
            // becomes the child's.
            setsid();
            slave = open(terminalName.c_str(), O_RDWR);
            if (slave < 0)
                _exit(127);
        }
        const std::string& outTarget = run.StdoutPath.empty() ? outPath : run.StdoutPath;
        const int out = open(outTarget.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int input = open(run.StdinPath.empty() ? "/dev/null" : run.StdinPath.c_str(), O_RDONLY);
        if (out < 0 || err < 0 || input < 0)
            _exit(127);
        dup2(input, 0);
        dup2(run.StdoutIsTerminal ? slave : out, 1);
        dup2(run.StderrIsTerminal ? slave : err, 2);
        // The directory changes only after the files are open, so relative StdinPath and
        // StdoutPath are resolved against the test's directory, not the run's.
        if (!run.WorkingDirectory.empty() && chdir(run.WorkingDirectory.c_str()) != 0)
            _exit(127);
        for (const auto& [name, value] : run.Environment) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the test program, which would otherwise run or be flushed twice. The caller sees
        // exit code 127, not an exception.
        _exit(127);
    }

    TCliResult result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(run.TimeoutSeconds);
    int status = 0;
    bool ended = false;
    // Moves at most one buffer of terminal output into the result and returns whether it got any.
    // It has to be called while the child runs, because a terminal holds little unread output and
    // the child would block on writing more.
    auto drainTerminal = [&](int waitMilliseconds) {
        if (terminal < 0)
            return false;
        pollfd poller{terminal, POLLIN, 0};
        if (poll(&poller, 1, waitMilliseconds) <= 0)
            return false;
        char buffer[4096];
        const ssize_t count = read(terminal, buffer, sizeof buffer);
        if (count <= 0)
            return false;  // EIO once the program has closed its end
        result.Terminal.append(buffer, static_cast<size_t>(count));
        return true;
    };
    while (!ended) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            ended = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // Collects the killed child so that no zombie remains; ended stays false, which leaves
            // ExitCode at -1.
            waitpid(child, &status, 0);
            result.TimedOut = true;
            break;
        }
        // With a terminal, poll has usually waited up to 10 ms already; the extra 1 ms prevents a
        // busy loop when read fails at once. Without one, the 5 ms sleep sets the pace.
        if (!drainTerminal(10))
            std::this_thread::sleep_for(std::chrono::milliseconds(terminal >= 0 ? 1 : 5));
    }
    // Output written just before the child ended may still be in the terminal, so it is read until
    // nothing is left, before the close.
    while (drainTerminal(0)) {
    }
    if (terminal >= 0)
        close(terminal);
    // A child ended by a signal has no exit status, so ExitCode keeps its -1 while TimedOut stays
    // false.
    if (ended && WIFEXITED(status))
        result.ExitCode = WEXITSTATUS(status);
    result.Out = ReadAll(outPath);
    result.Err = ReadAll(errPath);
    return result;
}

#endif

TCliResult Cli(const TCliRun& run)
{
    TCliResult result = RunCli(run);
    // EXPECT rather than ASSERT lets the function go on and return the partial output to the test.
    EXPECT_FALSE(result.TimedOut) << "quorvale-cli did not end";
    return result;
}

TCliResult Cli(std::vector<std::string> args)
{
    TCliRun run;
    run.Args = std::move(args);
    return Cli(run);
}

}  // namespace quorvale::test
