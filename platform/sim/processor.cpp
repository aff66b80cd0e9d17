// The processor of the simulated PC: the class the test chose.
#include "platform/machine.h"

#include "platform/sim/sim_pc.h"

namespace platform {

ProcessorClass processor_class()
{
    return sim::machine().processor;
}

}  // namespace platform
