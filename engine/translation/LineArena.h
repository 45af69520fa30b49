#pragma once

#include <cstddef>
#include <memory_resource>
#include <vector>

namespace valtoris {

// Memory for the line records of one assembling. The records all live until the listing has
// been written and none is freed before, so they are carved one after the other out of large
// blocks, which the system may back with huge pages. On a program of tens of thousands of lines
// that turns thousands of page faults, the main cost of reading it on a virtual machine, into
// a few; the blocks are given back when the arena goes.
class LineArena final : public std::pmr::memory_resource {
public:
    LineArena() = default;
    ~LineArena() override;
    LineArena(const LineArena&) = delete;
    LineArena& operator=(const LineArena&) = delete;

    // The number of records about to be allocated, known once the program is read: the next
    // block is made for exactly that many, so that no huge page at its end stays mostly empty
    // and a small program takes none. Records beyond it go to blocks of the usual size.
    void expect(std::size_t count) { m_expected = count; }

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    // A single record is not given back: its memory is reused only when the arena goes.
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

    struct Block {
        void* start;
        std::size_t size;
    };
    std::vector<Block> m_blocks;
    char* m_next = nullptr;
    std::size_t m_left = 0;
    std::size_t m_expected = 0;
};

}  // namespace valtoris
