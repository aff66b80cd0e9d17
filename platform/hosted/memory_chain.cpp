// The hosted PC keeps no memory chain: its programs' memory is the system's.
#include "platform/machine.h"

namespace platform {

MemoryChainStart dos_memory_chain_start()
{
    return MemoryChainStart { MemoryChainStart::Known::no, 0 };
}

MemoryControlBlock dos_memory_control_block(uint16_t)
{
    return MemoryControlBlock { 0, memory_block_free, 0 };
}

}  // namespace platform
