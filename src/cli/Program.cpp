// quorvale-cli: compares the localization files of a directory from the command line.
#include "cli/CliCommands.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

bool IsTerminal(std::FILE* stream)
{
#ifdef _WIN32
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

}  // namespace

int main(int argc, char* argv[])
{
#ifdef _WIN32
    // The output is UTF-8 with LF line ends whatever the stream is; a console is told so.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);  // import - reads an exchange file's bytes as they are
    if (IsTerminal(stdout))
        SetConsoleOutputCP(CP_UTF8);
#endif
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    const quorvale::cli::TConsole console{std::cout, std::cerr, IsTerminal(stdout), IsTerminal(stderr)};
    return quorvale::cli::RunCli(args, console);
}
