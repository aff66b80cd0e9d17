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

namespace {

// The paragraph an address lies in: its segment and the paragraphs of its
// offset, the same for every way of writing it. Above FFFFh lies the high
// memory area, counted without wrapping round.
uint32_t full_paragraph(platform::FarAddress address)
{
    return (address >> 16) + ((address & 0xFFFF) >> paragraph_shift);
}

}  // namespace

bool memory_range_holds(MemoryRange range, platform::FarAddress address)
{
    uint32_t paragraph = full_paragraph(address);
    return paragraph >= range.first && paragraph < range.end;
}

namespace {

// No real chain has this many blocks: a chain that does not end by then
// runs round in a loop.
constexpr int longest_chain = 0x1000;
// What owner_of gives for a paragraph outside the chain, which no owner is.
constexpr uint32_t outside_chain = 0x10000;

bool well_formed(const platform::MemoryControlBlock& block)
{
    return block.kind == platform::memory_block_middle || block.kind == platform::memory_block_last;
}

// The owner of the block in DOS's memory chain that the paragraph lies in,
// or outside_chain. A control block, and any paragraph at or past a break in
// the chain, counts as free.
uint32_t owner_of(uint32_t paragraph)
{
    platform::MemoryChainStart start = platform::dos_memory_chain_start();
    if (start.known == platform::MemoryChainStart::Known::no || paragraph < start.first) {
        return outside_chain;
    }
    uint32_t control_block = start.first;
    for (int count = 0; count < longest_chain && control_block <= 0xFFFF; ++count) {
        platform::MemoryControlBlock block = platform::dos_memory_control_block(static_cast<uint16_t>(control_block));
        if (!well_formed(block) || paragraph == control_block) {
            break;
        }
        uint32_t end = control_block + 1 + block.paragraphs;
        if (paragraph < end) {
            return block.owner;
        }
        if (block.kind == platform::memory_block_last) {
            return outside_chain;
        }
        control_block = end;
    }
    return platform::memory_block_free;
}

}  // namespace

// A program is resident while the block that holds its PSP is its own. An
// owner outside the chain is DOS itself (8, its own blocks) or a mark of its
// own.
Residency memory_residency(platform::FarAddress address)
{
    uint32_t owner = owner_of(full_paragraph(address));
    if (owner == outside_chain) {
        return Residency::resident;
    }
    if (owner == platform::memory_block_free) {
        return Residency::freed;
    }
    uint32_t owners_owner = owner_of(owner);
    return owners_owner == owner || owners_owner == outside_chain ? Residency::resident : Residency::freed;
}

}  // namespace process
