// The storage of loaded trees: large blocks that properties and texts are laid into, kept for the next
// tree when one is freed.
#include "Localization.h"

#include <mutex>
#include <new>
#include <vector>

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
        return ::operator new(TLocalization::TBlock::kSize);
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
        ::operator delete(block);
    }

    ~TBlockCache()
    {
        for (void* block : FFree)
            ::operator delete(block);
    }

private:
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

} // namespace quorvale
