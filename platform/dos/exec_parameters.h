// The parameter block of load-and-execute (INT 21h AX=4B00h, ES:BX).
#pragma once

#include <stdint.h>

namespace dos_machine {

struct [[gnu::packed]] ExecParameters {
    uint16_t environment;  // 0: a copy of the caller's
    uint16_t tail_offset;
    uint16_t tail_segment;
    uint16_t first_fcb_offset;
    uint16_t first_fcb_segment;
    uint16_t second_fcb_offset;
    uint16_t second_fcb_segment;
};

}  // namespace dos_machine
