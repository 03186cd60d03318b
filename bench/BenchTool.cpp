// The helper of bench/process_bench.sh:
//   quorvale_benchtool generate DIR    writes the pair (DIR/pair), the 40-language set (DIR/check) and the
//                                      directory of 2,000 files (DIR/scan)
//   quorvale_benchtool heads DIR       the floor of a scan: lists DIR, opens every .lng file in it and reads
//                                      its first 512 bytes
#include "BenchData.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

int ReadHeads(const std::string& dir)
{
    DIR* listing = ::opendir(dir.c_str());
    if (listing == nullptr)
        return 2;
    char buffer[512];
    size_t total = 0;
    while (const dirent* item = ::readdir(listing)) {
        const size_t n = std::strlen(item->d_name);
        if (n < 4 || std::strcmp(item->d_name + n - 4, ".lng") != 0)
            continue;
        const int fd = ::open((dir + "/" + item->d_name).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0)
            total += static_cast<size_t>(got);
        ::close(fd);
    }
    ::closedir(listing);
    return total > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "generate") == 0) {
        const std::filesystem::path dir = argv[2];
        quorvale::bench::WritePair(dir / "pair");
        quorvale::bench::WriteCheckSet(dir / "check");
        quorvale::bench::WriteScanDirectory(dir / "scan");
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "heads") == 0)
        return ReadHeads(argv[2]);
    std::fprintf(stderr, "usage: quorvale_benchtool generate DIR | heads DIR\n");
    return 2;
}
