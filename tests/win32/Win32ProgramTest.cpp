// quorvale.exe started as from a command prompt: --help and --version print on its standard output and end
// with status 0 before any window is made.
#include "TestFiles.h"
#include "WindowsSupport.h"

#include "QuorvaleVersion.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <string_view>

namespace {

// The window program of this build, found from the test program's own place.
std::wstring WindowProgram()
{
    std::wstring self(32768, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    self.erase(self.find_last_of(L"\\/") + 1);
    for (const char c : std::string_view(QUORVALE_WINDOW_FROM_TESTS))
        self += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return self;
}

struct TRun {
    bool Ended = false;  // by itself, within half a minute
    DWORD ExitCode = 0;
    std::string Out;
};

// Runs the program with `arguments`, its standard output into a file.
TRun RunWindowProgram(const std::wstring& arguments)
{
    const quorvale::test::TempDir dir;
    const std::wstring outPath = quorvale::test::Wide(dir.File("out.txt"));
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE out =
        CreateFileW(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = out;
    std::wstring commandLine = L"\"" + WindowProgram() + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    TRun run;
    const BOOL started =
        CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    CloseHandle(out);
    if (!started)
        return run;
    run.Ended = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
    if (!run.Ended)
        TerminateProcess(process.hProcess, 255);
    GetExitCodeProcess(process.hProcess, &run.ExitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    run.Out = quorvale::test::ReadAll(dir.File("out.txt"));
    return run;
}

TEST(Win32Program, VersionAndHelpPrintAndEndWithoutAWindow)
{
    const TRun version = RunWindowProgram(L"--version");
    ASSERT_TRUE(version.Ended) << "quorvale.exe --version opened a window";
    EXPECT_EQ(version.ExitCode, 0u);
    EXPECT_EQ(version.Out, std::string("quorvale ") + QUORVALE_VERSION + "\n");
    for (const wchar_t* help : {L"--help", L"-h"}) {
        const TRun run = RunWindowProgram(help);
        ASSERT_TRUE(run.Ended) << "quorvale.exe --help opened a window";
        EXPECT_EQ(run.ExitCode, 0u);
        EXPECT_EQ(run.Out.rfind("Usage: quorvale [DIR|FILE]\n", 0), 0u) << run.Out;
    }
}

}  // namespace
