// quorvale-cli.exe and quorvale.exe as Windows reads them from their files: the version resource carries the
// project's version, the manifest asks for UTF-8 as the ANSI code page and for the invoker's rights and names
// the supported systems, and the icon holds every size of the program icon at 32 bits per pixel.
#include "QuorvaleVersion.h"
#include "model/IconChoice.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

using namespace quorvale;

namespace {

// A program of this build, found from the test program's own place.
struct TProgram {
    const char* Id;
    const char* Name;
    const char* FromTests;  // its path from the test program's directory
};

void PrintTo(const TProgram& program, std::ostream* out) { *out << program.Name; }

std::wstring ProgramPath(const TProgram& program)
{
    std::vector<wchar_t> self(32768);
    const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    std::wstring path(self.data(), length);
    path.erase(path.find_last_of(L"\\/") + 1);
    for (const char c : std::string_view(program.FromTests))
        path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return path;
}

class ProgramResources : public testing::TestWithParam<TProgram> {};

std::wstring Widened(std::string_view text) { return std::wstring(text.begin(), text.end()); }

// The program loaded as data, for its resources; freed when it goes.
class TResourceModule {
public:
    explicit TResourceModule(const std::wstring& path)
        : FModule(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
    {}
    ~TResourceModule()
    {
        if (FModule != nullptr)
            FreeLibrary(FModule);
    }
    TResourceModule(const TResourceModule&) = delete;
    TResourceModule& operator=(const TResourceModule&) = delete;

    HMODULE Handle() const { return FModule; }

    // The bytes of one resource; empty when there is none.
    std::string Bytes(const wchar_t* name, const wchar_t* type) const
    {
        const HRSRC resource = FindResourceW(FModule, name, type);
        if (resource == nullptr)
            return {};
        const HGLOBAL loaded = LoadResource(FModule, resource);
        const auto* data = static_cast<const char*>(LockResource(loaded));
        return data == nullptr ? std::string() : std::string(data, SizeofResource(FModule, resource));
    }

private:
    HMODULE FModule;
};

std::wstring VersionString(const std::vector<char>& info, const wchar_t* name)
{
    void* value = nullptr;
    UINT length = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904E4\\") + name;
    if (!VerQueryValueW(info.data(), key.c_str(), &value, &length) || length == 0)
        return {};
    return std::wstring(static_cast<const wchar_t*>(value));
}

TEST_P(ProgramResources, TheVersionResourceCarriesTheProjectsVersion)
{
    const std::wstring program = ProgramPath(GetParam());
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &handle);
    ASSERT_GT(size, 0u) << "no version resource, error " << GetLastError();
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, info.data()));

    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", &value, &length));
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO fixed{};
    std::memcpy(&fixed, value, sizeof fixed);
    EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed.dwFileVersionMS, (DWORD{QUORVALE_VERSION_MAJOR} << 16) | QUORVALE_VERSION_MINOR);
    EXPECT_EQ(fixed.dwFileVersionLS, DWORD{QUORVALE_VERSION_PATCH} << 16);
    EXPECT_EQ(fixed.dwProductVersionMS, fixed.dwFileVersionMS);
    EXPECT_EQ(fixed.dwProductVersionLS, fixed.dwFileVersionLS);
    EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_APP));

    EXPECT_EQ(VersionString(info, L"FileVersion"), Widened(QUORVALE_FILE_VERSION));
    EXPECT_EQ(VersionString(info, L"ProductVersion"), Widened(QUORVALE_FILE_VERSION));
    EXPECT_EQ(VersionString(info, L"OriginalFilename"), Widened(GetParam().Name));
    EXPECT_EQ(VersionString(info, L"ProductName"), L"Quorvale");
}

TEST_P(ProgramResources, TheManifestAsksForUtf8AndTheInvokersRights)
{
    const TResourceModule module(ProgramPath(GetParam()));
    ASSERT_NE(module.Handle(), nullptr) << "error " << GetLastError();
    const std::string manifest = module.Bytes(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // 24: RT_MANIFEST
    ASSERT_FALSE(manifest.empty());
    for (const std::string& expected : {
             std::string("version=\"") + QUORVALE_FILE_VERSION + "\"",
             std::string("<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">"
                         "UTF-8</activeCodePage>"),
             std::string("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"),
             std::string("<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"),  // Windows 10 and later
             std::string("<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>"),  // Windows 7
         })
        EXPECT_NE(manifest.find(expected), std::string::npos) << expected << "\nnot in\n" << manifest;
}

// The icon group (GRPICONDIR): a header of three 16-bit fields, then 14 bytes per image: width, height,
// colour count, reserved, planes (16 bits), bits per pixel (16 bits), size (32 bits), the image's id (16 bits).
TEST_P(ProgramResources, TheIconHoldsEverySizeInFullColour)
{
    const TResourceModule module(ProgramPath(GetParam()));
    ASSERT_NE(module.Handle(), nullptr) << "error " << GetLastError();
    const std::string group = module.Bytes(L"MAINICON", MAKEINTRESOURCEW(14));  // 14: RT_GROUP_ICON
    ASSERT_GE(group.size(), 6u);
    const auto u16 = [&group](size_t at) {
        return static_cast<unsigned>(static_cast<uint8_t>(group[at]) | (static_cast<uint8_t>(group[at + 1]) << 8));
    };
    ASSERT_EQ(u16(4), std::size(kProgramIconSizes));
    ASSERT_EQ(group.size(), 6 + 14 * std::size(kProgramIconSizes));
    for (size_t index = 0; index < std::size(kProgramIconSizes); ++index) {
        const size_t at = 6 + 14 * index;
        const int size = kProgramIconSizes[index];
        EXPECT_EQ(static_cast<uint8_t>(group[at]), size % 256) << "image " << index;
        EXPECT_EQ(u16(at + 6), 32u) << "image " << index;
        // The image itself, as the system makes an icon of it at its own size.
        const std::string image = module.Bytes(MAKEINTRESOURCEW(u16(at + 12)), MAKEINTRESOURCEW(3));  // 3: RT_ICON
        ASSERT_FALSE(image.empty()) << "image " << index;
        const HICON icon =
            CreateIconFromResourceEx(reinterpret_cast<PBYTE>(const_cast<char*>(image.data())),
                                     static_cast<DWORD>(image.size()), TRUE, 0x00030000, size, size, LR_DEFAULTCOLOR);
        ASSERT_NE(icon, nullptr) << size << " pixels";
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colour{};
        GetObjectW(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, size);
        EXPECT_EQ(colour.bmBitsPixel, 32) << size << " pixels";
        DeleteObject(info.hbmMask);
        DeleteObject(info.hbmColor);
        DestroyIcon(icon);
    }
}

const TProgram kPrograms[] = {
    {"CommandLine", "quorvale-cli.exe", QUORVALE_CLI_FROM_TESTS},
#ifdef QUORVALE_WINDOW_FROM_TESTS
    {"Window", "quorvale.exe", QUORVALE_WINDOW_FROM_TESTS},
#endif
};

INSTANTIATE_TEST_SUITE_P(Programs, ProgramResources, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<TProgram>& program) { return program.param.Id; });

}  // namespace
