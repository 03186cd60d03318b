/*
 * Looks at the first argument alone and either returns a finished text for the caller to print or
 * nothing, in which case the window opens.
 */
#include "model/ProgramOptions.h"

#include "QuorvaleVersion.h"

namespace quorvale::model {

std::optional<std::string> ProgramOptionText(const std::vector<std::string>& arguments)
{
    // front() on an empty vector is undefined, so a start without arguments leaves here.
    if (arguments.empty())
        return std::nullopt;
    const std::string& first = arguments.front();
    if (first == "--version")
        return std::string("quorvale ") + QUORVALE_VERSION + "\n";
    // The match is exact: "--Help" falls through to nullopt just as a path does.
    if (first != "--help" && first != "-h")
        return std::nullopt;
    return "Usage: quorvale [DIR|FILE]\n"
           "       quorvale --help | --version\n"
           "\n"
           "Opens the window that compares the localization files (.lng) of a directory: DIR (by default the\n"
           "program's own directory), or the directory of the .lng file FILE with FILE as the comparison\n"
           "language. Further arguments are ignored.\n"
           "\n"
           "  -h, --help  print this help and exit\n"
           "  --version   print the program's name and version and exit\n"
           "\n"
           "The same comparison on the command line: quorvale-cli --help.\n";
}

}  // namespace quorvale::model
