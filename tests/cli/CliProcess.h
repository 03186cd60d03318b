// Runs the built quorvale-cli as a user would: arguments, working directory and environment in; exit
// status, standard output and standard error out. Standard output (or error) can be a pseudo-terminal on
// Linux. Every run is bounded: a program that does not end within the time limit is killed.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvale::test {

struct TCliRun {
    std::vector<std::string> Args;
    std::string WorkingDirectory;  // empty: the test's own
    // Variables to set (a value) or to remove (none) in the program's environment.
    std::vector<std::pair<std::string, std::optional<std::string>>> Environment;
    std::string StdinPath;          // a file to read standard input from; empty: none (/dev/null)
    std::string StdoutPath;         // POSIX only: a file to write standard output to instead (/dev/full)
    bool StdoutIsTerminal = false;  // Linux only
    bool StderrIsTerminal = false;  // Linux only
    int TimeoutSeconds = 30;
};

struct TCliResult {
    int ExitCode = -1;  // -1 when the program did not end by itself
    bool TimedOut = false;
    std::string Out;
    std::string Err;
    std::string Terminal;  // what the program wrote to the pseudo-terminal
};

// The path of the quorvale-cli under test: QUORVALE_CLI when set, else the one built beside the tests.
std::string CliPath();

TCliResult RunCli(const TCliRun& run);

// Shorthand for a run with arguments only.
TCliResult RunCli(std::vector<std::string> args);

// RunCli in a GoogleTest test, with a failure recorded when the program did not end by itself, so that the
// test says so before it compares outputs.
TCliResult Cli(const TCliRun& run);
TCliResult Cli(std::vector<std::string> args);

}  // namespace quorvale::test
