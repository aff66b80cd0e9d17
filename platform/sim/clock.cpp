// The BIOS time of day (INT 1Ah) of the simulated PC: the tick count the test set.
#include "platform/machine.h"
#include "platform/sim/sim_pc.h"

namespace platform {

uint32_t bios_read_ticks()
{
    return sim::machine().ticks;
}

}  // namespace platform
