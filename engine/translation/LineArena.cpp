#include "translation/LineArena.h"

#include <algorithm>
#include <cstdint>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace valtoris {

namespace {

// The size of a huge page on x86-64 and most other systems; blocks are aligned to it so that
// the system can back them with huge pages.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Room for about 13,000 records of a few hundred bytes each.
constexpr std::size_t kBlockSize = 2 * kHugePage;

}  // namespace

LineArena::~LineArena() {
    for (const Block& block : m_blocks) {
#ifdef __linux__
        munmap(block.start, block.size);
#else
        ::operator delete(block.start);
#endif
    }
}

void* LineArena::do_allocate(std::size_t bytes, std::size_t alignment) {
    auto aligned = [&] {
        const auto address = reinterpret_cast<std::uintptr_t>(m_next);
        return static_cast<std::size_t>((alignment - address % alignment) % alignment);
    };
    if (m_next == nullptr || aligned() + bytes > m_left) {
        const std::size_t record = (bytes + alignment - 1) / alignment * alignment;
        const bool exact = m_expected > 0;
        const std::size_t wanted =
            exact ? m_expected * record + alignment : std::max(kBlockSize, bytes + alignment);
        m_expected = 0;
#ifdef __linux__
        // Untouched pages cost nothing, so the extra huge page that makes room for the
        // alignment is only address space.
        const std::size_t size = wanted + kHugePage;
        m_blocks.reserve(m_blocks.size() + 1);
        void* start =
            mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (start == MAP_FAILED) {
            throw std::bad_alloc();
        }
        m_blocks.push_back({start, size});
        const auto address = reinterpret_cast<std::uintptr_t>(start);
        char* first = static_cast<char*>(start) + (kHugePage - address % kHugePage) % kHugePage;
#ifdef MADV_HUGEPAGE
        // Only advice: without huge pages the block works the same, a page at a time. A block
        // made to measure keeps ordinary pages for the rest after its last whole huge page.
        const std::size_t huge = exact ? wanted / kHugePage * kHugePage : wanted;
        if (huge > 0) {
            madvise(first, huge, MADV_HUGEPAGE);
        }
#endif
        m_next = first;
        m_left = wanted;
#else
        m_blocks.reserve(m_blocks.size() + 1);
        void* start = ::operator new(wanted);
        m_blocks.push_back({start, wanted});
        m_next = static_cast<char*>(start);
        m_left = wanted;
#endif
    }
    const std::size_t skip = aligned();
    char* result = m_next + skip;
    m_next = result + bytes;
    m_left -= skip + bytes;
    return result;
}

}  // namespace valtoris
