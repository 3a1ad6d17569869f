#include "platform/large_table.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define KESTROW_HUGE_PAGES 1
#endif

#if KESTROW_HUGE_PAGES
namespace {

// The size of a huge page on x86-64 and on most aarch64 systems.
constexpr size_t HUGE_PAGE_BYTES = size_t{2} << 20;

}  // namespace
#endif

void* allocateLargeTable(size_t bytes, size_t alignment, LargeTableRelease& release) {
#if KESTROW_HUGE_PAGES
    if (bytes >= HUGE_PAGE_BYTES && alignment < HUGE_PAGE_BYTES) alignment = HUGE_PAGE_BYTES;
#endif
    release.alignment = std::align_val_t{alignment};
    void* block = ::operator new(bytes, release.alignment, std::nothrow);
#if KESTROW_HUGE_PAGES
    // Advice only, given before the pages are first touched: without huge
    // pages the table works the same, only slower.
    if (block != nullptr && alignment == HUGE_PAGE_BYTES) madvise(block, bytes, MADV_HUGEPAGE);
#endif
    return block;
}
