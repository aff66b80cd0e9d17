#include "process/memory.h"

#include "platform/machine.h"

namespace process {

namespace {

constexpr uint16_t all_of_memory = 0xFFFF;
constexpr int paragraph_shift = 4;

// The program's own segment, its PSP's: a .COM program is one segment, and
// its handler entries stand in it.
uint16_t program_segment()
{
    return static_cast<uint16_t>(platform::handler_address(platform::Handler::divide_error) >> 16);
}

}  // namespace

uint16_t memory_grow_block()
{
    platform::ResizeResult whole = platform::dos_resize_block(all_of_memory);
    if (whole.error == 0) {
        return all_of_memory;
    }
    platform::ResizeResult largest = platform::dos_resize_block(whole.largest);
    return largest.error == 0 ? whole.largest : 0;
}

void memory_lend()
{
    (void)platform::dos_resize_block(platform::program_paragraphs());
}

MemoryRange memory_given_back(uint16_t block_paragraphs)
{
    uint16_t start = program_segment();
    uint16_t first = static_cast<uint16_t>(start + platform::program_paragraphs());
    uint16_t end = static_cast<uint16_t>(start + block_paragraphs);
    return MemoryRange { first, end > first ? end : first };
}

// The paragraph an address lies in: its segment and the paragraphs of its
// offset, the same for every way of writing it.
bool memory_range_holds(MemoryRange range, platform::FarAddress address)
{
    uint16_t paragraph = static_cast<uint16_t>((address >> 16) + ((address & 0xFFFF) >> paragraph_shift));
    return paragraph >= range.first && paragraph < range.end;
}

namespace {

// Above a segment's last paragraph lies the high memory area, outside the
// chain; the paragraph is counted without wrapping round.
uint32_t full_paragraph(platform::FarAddress address)
{
    return (address >> 16) + ((address & 0xFFFF) >> paragraph_shift);
}

// No real chain has this many blocks: a chain that does not end by then
// runs round in a loop.
constexpr int longest_chain = 0x1000;

struct Place {
    enum class Where : uint8_t { outside, header, inside, broken_chain } where;
    uint16_t control_block;  // with inside: the block's control block
    platform::MemoryControlBlock block;
};

bool well_formed(const platform::MemoryControlBlock& block)
{
    return block.kind == platform::memory_block_middle || block.kind == platform::memory_block_last;
}

// Where the paragraph lies in DOS's memory chain.
Place place_in_chain(uint32_t paragraph)
{
    using enum Place::Where;
    platform::MemoryChainStart start = platform::dos_memory_chain_start();
    if (start.known == platform::MemoryChainStart::Known::no || paragraph < start.first) {
        return Place { outside, 0, {} };
    }
    uint32_t control_block = start.first;
    for (int count = 0; count < longest_chain && control_block <= 0xFFFF; ++count) {
        platform::MemoryControlBlock block = platform::dos_memory_control_block(static_cast<uint16_t>(control_block));
        if (!well_formed(block)) {
            return Place { broken_chain, 0, {} };
        }
        uint32_t end = control_block + 1 + block.paragraphs;
        if (paragraph == control_block) {
            return Place { header, 0, {} };
        }
        if (paragraph < end) {
            return Place { inside, static_cast<uint16_t>(control_block), block };
        }
        if (block.kind == platform::memory_block_last) {
            return Place { outside, 0, {} };
        }
        control_block = end;
    }
    return Place { broken_chain, 0, {} };
}

// A program is resident while its PSP's own block is allocated to it. An
// owner outside the chain is DOS itself (8, its own blocks) or a mark of
// its own.
Residency owner_residency(uint16_t owner)
{
    if (owner == platform::memory_block_free) {
        return Residency::freed;
    }
    Place place = place_in_chain(owner);
    if (place.where == Place::Where::outside) {
        return Residency::resident;
    }
    bool own_block = place.where == Place::Where::inside && place.control_block + 1 == owner
        && place.block.owner == owner;
    return own_block ? Residency::resident : Residency::freed;
}

}  // namespace

Residency memory_residency(platform::FarAddress address)
{
    Place place = place_in_chain(full_paragraph(address));
    switch (place.where) {
    case Place::Where::outside:
        return Residency::resident;
    case Place::Where::inside:
        return owner_residency(place.block.owner);
    case Place::Where::header:
    case Place::Where::broken_chain:
        break;
    }
    return Residency::freed;
}

}  // namespace process
