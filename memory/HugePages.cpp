// The programs hold a whole list and its route text in memory, a few hundred
// megabytes for a large list. Where the kernel backs memory with 4 KiB pages
// unless asked otherwise, the first touch of each page can cost more than the
// conversion itself, so large blocks ask for huge pages. Everything else is
// the ordinary allocation. Linked into each program, not into the libraries:
// it replaces the global operator new.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t kLargeBlock = std::size_t{4} << 20;
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

void AskForHugePages([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size)
{
#if defined(MADV_HUGEPAGE)
    const auto begin = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + size) & ~(kHugePage - 1);
    if (first < last)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE); // a hint; refusal is harmless
#endif
}

} // namespace

void* operator new(std::size_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    if (size >= kLargeBlock)
        AskForHugePages(block, size);
    return block;
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
