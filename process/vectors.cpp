/*
 * Swaps the process's interrupt handlers in and out of the vector table. One array serves both
 * directions: saved_vectors holds the process's own handlers while the set is out and the previous
 * owners' addresses while it is in, and set_installed tells which. vectors_prepare must come
 * first; a give-back also copies the previous addresses to given_back, which the take-back and the
 * mending after a child fall back on.
 */
#include "process/vectors.h"

#include "platform/upcalls.h"

constinit platform::FarAddress saved_vectors[platform::handler_count] = {};

namespace process {

static_assert(sizeof(handler_vector) == platform::handler_count);

namespace {

constinit bool set_installed = false;
// What the last give-back put into the vectors.
constinit platform::FarAddress given_back[platform::handler_count] = {};

void exchange_vectors()
{
    for (int slot = 0; slot < platform::handler_count; ++slot) {
        exchange_vector(handler_vector[slot], saved_vectors[slot]);
    }
    set_installed = !set_installed;
}

}  // namespace

void exchange_vector(uint8_t number, platform::FarAddress& other)
{
    // The earlier interrupt state is put back rather than interrupts simply enabled, so the call
    // inside vectors_take_back leaves them disabled.
    platform::InterruptState before = platform::disable_interrupts();
    platform::FarAddress found = platform::read_vector(number);
    platform::write_vector(number, other);
    other = found;
    platform::restore_interrupts(before);
}

void vectors_prepare()
{
    for (int slot = 0; slot < platform::handler_count; ++slot) {
        saved_vectors[slot] = platform::handler_address(static_cast<platform::Handler>(slot));
    }
    set_installed = false;
}

void vectors_take_over()
{
    if (!set_installed) {
        exchange_vectors();
    }
}

void vectors_give_back()
{
    if (set_installed) {
        // Copied before the exchange, which overwrites these slots with the process's own
        // handlers.
        for (int slot = 0; slot < platform::handler_count; ++slot) {
            given_back[slot] = saved_vectors[slot];
        }
        exchange_vectors();
    }
}

void vectors_take_back(MemoryRange child_memory)
{
    if (set_installed) {
        return;
    }
    for (int slot = 0; slot < platform::handler_count; ++slot) {
        // Judged before interrupts are disabled: asking DOS for its memory
        // chain may enable them again. A vector changed in the meantime has
        // not been judged, and is not kept either.
        platform::FarAddress found = platform::read_vector(handler_vector[slot]);
        bool resident = !memory_range_holds(child_memory, found) && memory_residency(found) == Residency::resident;
        platform::InterruptState before = platform::disable_interrupts();
        exchange_vector(handler_vector[slot], saved_vectors[slot]);
        // The slot now holds what the exchange really found. If A was judged resident but B stood
        // there by then, B differs from found and the address given back earlier replaces it.
        if (!resident || saved_vectors[slot] != found) {
            saved_vectors[slot] = given_back[slot];
        }
        platform::restore_interrupts(before);
    }
    set_installed = true;
}

void vectors_mend()
{
    if (set_installed) {
        return;
    }
    for (int slot = 0; slot < platform::handler_count; ++slot) {
        platform::FarAddress found = platform::read_vector(handler_vector[slot]);
        if (memory_residency(found) == Residency::freed) {
            platform::InterruptState before = platform::disable_interrupts();
            // Only the vector is written: saved_vectors keeps the process's own handlers and the
            // set stays out.
            platform::write_vector(handler_vector[slot], given_back[slot]);
            platform::restore_interrupts(before);
        }
    }
}

bool vectors_installed()
{
    return set_installed;
}

}  // namespace process
