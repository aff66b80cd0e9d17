// DOS's memory chain on the simulated PC: the test's, or one made from the
// process's block.
#include "platform/machine.h"
#include "platform/sim/sim_pc.h"

namespace sim {

// A chain that is not empty is returned as it stands; otherwise two adjoining blocks are worked
// out from the machine's present fields.
std::vector<MemoryBlock> Machine::memory_chain_in_force() const
{
    if (!memory_chain.empty()) {
        return memory_chain;
    }
    constexpr uint16_t dos_owner = 0x0008;
    // A block's control paragraph lies directly before its memory.
    const uint16_t program_block = program_segment - 1;
    // The first size leaves out the control paragraph: from 0x0100 to a program block at 0x0FFF it
    // is 0x0EFE.
    return {
        MemoryBlock { first_memory_block, platform::memory_block_middle, dos_owner,
            static_cast<uint16_t>(program_block - first_memory_block - 1) },
        MemoryBlock { program_block, platform::memory_block_last, program_segment, block_paragraphs },
    };
}

}  // namespace sim

namespace platform {

MemoryChainStart dos_memory_chain_start()
{
    return MemoryChainStart { MemoryChainStart::Known::yes, sim::machine().first_memory_block };
}

MemoryControlBlock dos_memory_control_block(uint16_t segment)
{
    // Asks for the chain on each call, so a derived one shows the latest resize.
    for (const sim::MemoryBlock& block : sim::machine().memory_chain_in_force()) {
        if (block.segment == segment) {
            return MemoryControlBlock { block.kind, block.owner, block.paragraphs };
        }
    }
    // Reached when no block starts exactly at segment, even if it lies inside one.
    return MemoryControlBlock { 0, memory_block_free, 0 };
}

}  // namespace platform
