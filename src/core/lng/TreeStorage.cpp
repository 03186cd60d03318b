// The storage of loaded trees: large blocks that properties and texts are laid into, kept for the next
// tree when one is freed.
#include "core/lng/Localization.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#ifndef _WIN32
#include <sys/mman.h>
#endif

namespace quorvale {

// Blocks of freed trees wait here for the next tree, up to a bound, so that comparing again reuses memory
// that the system has already handed out instead of paying for fresh pages.
class TBlockCache {
public:
    static TBlockCache& Instance()
    {
        static TBlockCache cache;
        return cache;
    }

    void* Take()
    {
        {
            std::lock_guard lock(FMutex);
            if (!FFree.empty()) {
                void* block = FFree.back();
                FFree.pop_back();
                return block;
            }
        }
        return Allocate();
    }

    void Give(void* block) noexcept
    {
        {
            std::lock_guard lock(FMutex);
            if (FFree.size() < kKeptBlocks) {
                FFree.push_back(block);
                return;
            }
        }
        Release(block);
    }

    ~TBlockCache()
    {
        for (void* block : FFree)
            Release(block);
    }

private:
#ifdef _WIN32
    static void* Allocate() { return ::operator new(TLocalization::TBlock::kSize); }
    static void Release(void* block) noexcept { ::operator delete(block); }
#else
    // A block is fresh memory that is written front to back once. Mapped on a 2 MiB boundary and marked for
    // huge pages, it costs two page faults instead of a thousand, where the system offers transparent huge
    // pages (on request, as is common, or always); elsewhere the advice is ignored and nothing changes.
    static constexpr size_t kHugePage = size_t{2} << 20;
    static_assert(TLocalization::TBlock::kSize % kHugePage == 0);

    static void* Allocate()
    {
        constexpr size_t size = TLocalization::TBlock::kSize;
        void* mapped = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        // Keep the aligned middle, give back the rest.
        const auto start = reinterpret_cast<uintptr_t>(mapped);
        const uintptr_t aligned = (start + kHugePage - 1) & ~(uintptr_t{kHugePage} - 1);
        if (aligned > start)
            ::munmap(mapped, aligned - start);
        if (const uintptr_t end = start + size + kHugePage; end > aligned + size)
            ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
        void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
        ::madvise(block, size, MADV_HUGEPAGE);
#endif
        return block;
    }
    static void Release(void* block) noexcept { ::munmap(block, TLocalization::TBlock::kSize); }
#endif

    TBlockCache() { FFree.reserve(kKeptBlocks); }
    static constexpr size_t kKeptBlocks = 64;  // 256 MiB
    std::mutex FMutex;
    std::vector<void*> FFree;
};

TLocalization::TBlock::TBlock() : FData(TBlockCache::Instance().Take()) {}

TLocalization::TBlock::~TBlock()
{
    if (FData != nullptr)
        TBlockCache::Instance().Give(FData);
}

size_t TLocalization::StorageBytes() const
{
    return FBlocks.size() * TBlock::kSize + FModules.capacity() * sizeof(TModule) +
           FSubmodules.capacity() * sizeof(TSubmodule) + FBlocks.capacity() * sizeof(TBlock);
}

}  // namespace quorvale
