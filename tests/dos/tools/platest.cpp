// PLATEST.COM case: checks pieces of the DOS back-end that a run of the
// utility does not reach, inside the process frame of the core (handlers
// installed, console started). The case is the command tail:
//   divide, overflow   a real divide error or INTO overflow, which the
//                      handler set turns into the error report;
//   critical           INT 24h on a stack and data segment not the program's,
//                      as DOS calls it: every register must come back, AL
//                      with "fail" where AH allows it and "ignore" where it
//                      does not, and the code must be recorded;
//   nmi, keyboard      INT 02h and INT 09h, on a foreign stack and on the
//                      program's own: each must reach the handler it
//                      displaced, with every register as it came;
//   fpu                the coprocessor operations on edge values;
//   survey             the processor class and the coprocessor probe;
//   abandon            the end of the process through DOS with the handler
//                      set still installed.
// A case that is not an error report writes "<case> ok" or "<case> FAILED n"
// at row 1, column 1, n being the first check that failed.
#include "base/text.h"
#include "console/console.h"
#include "platform/dos/far_memory.h"
#include "platform/dos/termination.h"
#include "platform/machine.h"
#include "platform/upcalls.h"
#include "process/critical_error.h"
#include "process/program.h"
#include "process/startup.h"

namespace {

using base::text;

// The foreign stack and data segment: 64 KiB above the program, in the
// memory block the start-up has grown to all it could get.
constexpr uint16_t foreign_distance = 0x1000;
constexpr uint32_t foreign_stack_top = 0x0200;

[[gnu::used]] constinit uint16_t probe_stack_segment asm("probe_stack_segment") = 0;
[[gnu::used]] constinit uint32_t probe_stack_pointer asm("probe_stack_pointer") = 0;

// A stand-in for a displaced handler, which counts the interrupts that
// reach it.
extern "C" void counting_handler();
[[gnu::used]] constinit volatile uint16_t passed_on asm("passed_on") = 0;

asm(".pushsection .text\n"
    ".code16\n"
    "counting_handler:\n"
    "    incw %cs:passed_on\n"
    "    iret\n"
    ".code16gcc\n"
    ".popsection");

struct Registers {
    uint32_t eax, ebx, ecx, edx, esi, edi;
};

constexpr Registers sentinels = { 0x1111AAAA, 0x2222BBBB, 0x3333CCCC, 0x4444DDDD, 0x5555EEEE, 0x66660002 };

// The registers as the interrupt handed them back.
template <uint8_t vector> Registers interrupt_on_foreign_stack(Registers r = sentinels)
{
    uint16_t foreign = static_cast<uint16_t>(dos_machine::program_segment() + foreign_distance);
    asm volatile("movw %w0, %%fs" : : "r"(foreign));
    asm volatile("pushl %%ebp\n\t"
                 "pushw %%ds\n\t"
                 "movw %%ss, %%cs:probe_stack_segment\n\t"
                 "movl %%esp, %%cs:probe_stack_pointer\n\t"
                 "movw %%fs, %%bp\n\t"
                 "movw %%bp, %%ss\n\t"
                 "movl %[top], %%esp\n\t"
                 "movw %%bp, %%ds\n\t"
                 "int %[vector]\n\t"
                 "movw %%cs:probe_stack_segment, %%ss\n\t"
                 "movl %%cs:probe_stack_pointer, %%esp\n\t"
                 "popw %%ds\n\t"
                 "popl %%ebp"
                 : "+a"(r.eax), "+b"(r.ebx), "+c"(r.ecx), "+d"(r.edx), "+S"(r.esi), "+D"(r.edi)
                 : [vector] "i"(vector), [top] "i"(foreign_stack_top)
                 : "cc", "memory");
    return r;
}

// The same interrupt while the program's own stack is in use.
template <uint8_t vector> Registers interrupt_on_own_stack()
{
    Registers r = sentinels;
    asm volatile("int %[vector]"
                 : "+a"(r.eax), "+b"(r.ebx), "+c"(r.ecx), "+d"(r.edx), "+S"(r.esi), "+D"(r.edi)
                 : [vector] "i"(vector)
                 : "cc", "memory");
    return r;
}

bool same_except_al(const Registers& r, uint8_t al, const Registers& start = sentinels)
{
    return r.eax == ((start.eax & ~0xFFu) | al) && r.ebx == start.ebx && r.ecx == start.ecx && r.edx == start.edx
        && r.esi == start.esi && r.edi == start.edi;
}

bool same(const Registers& r)
{
    return same_except_al(r, static_cast<uint8_t>(sentinels.eax));
}

// Writes "<name> ok", or "<name> FAILED n" for the first failed check n.
void verdict(base::Text name, uint16_t failed)
{
    console::set_cursor(console::given(1), console::given(1));
    console::write_text(name);
    if (failed == 0) {
        console::write_text(text(" ok"));
        return;
    }
    console::write_text(text(" FAILED"));
    process::NumberText number = process::number_text(failed);
    console::write_text(base::Text { number.bytes, number.length });
}

// The first failing check of a list, counted from 1; 0 when all hold.
template <int count> uint16_t first_failure(const bool (&checks)[count])
{
    for (int i = 0; i < count; ++i) {
        if (!checks[i]) {
            return static_cast<uint16_t>(i + 1);
        }
    }
    return 0;
}

void divide_case()
{
    asm volatile("xorl %%ecx, %%ecx\n\tmovl $1, %%eax\n\txorl %%edx, %%edx\n\tdivl %%ecx"
                 :
                 :
                 : "eax", "ecx", "edx", "cc");
}

void overflow_case()
{
    asm volatile("movb $0x7F, %%al\n\taddb $1, %%al\n\tinto" : : : "eax", "cc");
}

// AH of the sentinels, AAh, has bit 3 set: DOS allows "fail".
void critical_case()
{
    constexpr uint8_t drive_not_ready = 2;
    constexpr uint8_t general_failure = 12;
    process::critical_error_record_empty();
    Registers fail_allowed = interrupt_on_foreign_stack<0x24>();
    bool first_recorded = process::critical_error_recorded() && process::critical_error_code() == drive_not_ready;
    Registers retry_or_ignore = sentinels;
    retry_or_ignore.eax = 0x1111300C;
    retry_or_ignore.edi = 0x6666000C;
    Registers ignore_only = interrupt_on_foreign_stack<0x24>(retry_or_ignore);
    bool checks[] = {
        same_except_al(fail_allowed, process::critical_answer_fail),
        first_recorded,
        same_except_al(ignore_only, process::critical_answer_ignore, retry_or_ignore),
        process::critical_error_code() == general_failure,
    };
    verdict(text("critical"), first_failure(checks));
}

// Both entries that pass an interrupt on, with the counting handler in
// their slot for the time of the check.
template <uint8_t vector> uint16_t pass_on_failure(platform::Handler handler)
{
    int slot = static_cast<int>(handler);
    platform::FarAddress displaced = saved_vectors[slot];
    saved_vectors[slot] = platform::far_address(
        dos_machine::program_segment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(counting_handler)));
    passed_on = 0;
    Registers foreign = interrupt_on_foreign_stack<vector>();
    Registers own = interrupt_on_own_stack<vector>();
    uint16_t count = passed_on;
    saved_vectors[slot] = displaced;
    bool checks[] = { same(foreign), same(own), count == 2 };
    return first_failure(checks);
}

void nmi_case()
{
    verdict(text("nmi"), pass_on_failure<0x02>(platform::Handler::non_maskable));
}

void keyboard_case()
{
    verdict(text("keyboard"), pass_on_failure<0x09>(platform::Handler::keyboard));
}

using platform::DoubleBits;

constexpr DoubleBits one_and_a_half = 0x3FF8000000000000;
constexpr DoubleBits two = 0x4000000000000000;
constexpr DoubleBits three = 0x4008000000000000;
constexpr DoubleBits minus_three = 0xC008000000000000;
constexpr DoubleBits two_and_a_half = 0x4004000000000000;
constexpr DoubleBits minus_two_and_a_half = 0xC004000000000000;
constexpr DoubleBits three_and_a_half = 0x400C000000000000;
constexpr DoubleBits largest_double = 0x7FEFFFFFFFFFFFFF;
constexpr DoubleBits one_tenth = 0x3FB999999999999A;
constexpr DoubleBits two_tenths = 0x3FC999999999999A;
constexpr DoubleBits sum_of_tenths = 0x3FD3333333333334;
// A product that a 64-bit significand would round twice, the second time
// the wrong way: only a product rounded once to 53 bits gives the result.
constexpr DoubleBits twice_rounded_left = 0x3FF27365A6456BA5;
constexpr DoubleBits twice_rounded_right = 0x3FF63FDAF7759A4F;
constexpr DoubleBits twice_rounded_product = 0x3FF9A84EA6842DCD;
constexpr DoubleBits int16_limit_and_a_half = 0x40DFFFE000000000;  // 32,767.5
constexpr DoubleBits int16_lowest = 0xC0E0000000000000;            // -32,768
constexpr DoubleBits beyond_single = 0x48078287F49C4A1D;           // about 1e39
constexpr DoubleBits seconds_per_tick = 0x3FAC1F31BA31008B;

// DOSBox's coprocessor raises no exception flags, so the flags an
// operation should raise (overflow, invalid, inexact) cannot be checked
// there; the results can, and so can the absence of flags after exact
// operations, which would show flags left standing from an earlier one.
void fpu_case()
{
    using namespace platform;
    fpu_reset();
    FpuResult product = fpu_multiply(one_and_a_half, two);
    (void)fpu_multiply(largest_double, two);
    FpuResult after_overflow = fpu_multiply(one_and_a_half, two);
    FpuResult sum = fpu_add(one_tenth, two_tenths);
    FpuResult once = fpu_multiply(twice_rounded_left, twice_rounded_right);
    FpuResult floor_down = fpu_floor(minus_two_and_a_half);
    FpuResult floor_up = fpu_floor(two_and_a_half);
    FpuInt16Result nearest_even_down = fpu_store_int16(two_and_a_half);
    FpuInt16Result nearest_even_up = fpu_store_int16(three_and_a_half);
    (void)fpu_store_int16(int16_limit_and_a_half);
    FpuInt16Result lowest = fpu_store_int16(int16_lowest);
    (void)fpu_to_single(beyond_single);
    FpuResult clock = fpu_multiply(fpu_from_int32(1000), seconds_per_tick);
    FpuSingleResult seed = fpu_to_single(clock.value);
    fpu_wait();
    bool checks[] = {
        fpu_from_int32(-3) == minus_three,
        product.value == three && product.exceptions == 0,
        after_overflow.value == three && after_overflow.exceptions == 0,
        sum.value == sum_of_tenths,
        once.value == twice_rounded_product,
        floor_down.value == minus_three,
        floor_up.value == two,
        nearest_even_down.value == 2,
        nearest_even_up.value == 4,
        lowest.value == -32768 && lowest.exceptions == 0,
        seed.bits == 0x425BB3B4,
    };
    verdict(text("fpu"), first_failure(checks));
}

// DOS ends the program in the middle of its run, as it does on a Ctrl-C met
// in a DOS call, while the handler set is installed.
void abandon_case()
{
    verdict(text("abandon"), 0);
    asm volatile("movw $0x4C00, %%ax\n\tint $0x21" : : : "eax", "cc", "memory");
}

void survey_case()
{
    bool checks[] = {
        platform::processor_class() == platform::ProcessorClass::intel_80386_or_later,
        platform::fpu_present(),
    };
    verdict(text("survey"), first_failure(checks));
}

struct Case {
    base::Text name;
    void (*check)();
};

constexpr Case cases[] = {
    { text("divide"), divide_case },
    { text("overflow"), overflow_case },
    { text("critical"), critical_case },
    { text("nmi"), nmi_case },
    { text("keyboard"), keyboard_case },
    { text("fpu"), fpu_case },
    { text("survey"), survey_case },
    { text("abandon"), abandon_case },
};

using Check = void (*)();
constinit Check chosen_check = nullptr;

// The case named by the command tail, behind its blanks.
void choose_case()
{
    constexpr uint16_t tail_count = 0x80;
    uint16_t length = platform::psp_read(tail_count);
    uint16_t from = tail_count + 1;
    while (length > 0 && platform::psp_read(from) == ' ') {
        ++from;
        --length;
    }
    for (const Case& candidate : cases) {
        bool equal = candidate.name.length == length;
        for (uint16_t i = 0; equal && i < length; ++i) {
            equal = platform::psp_read(static_cast<uint16_t>(from + i)) == candidate.name.byte(i);
        }
        if (equal) {
            chosen_check = candidate.check;
        }
    }
}

void statements()
{
    process::program_start();
    console::clear_screen();
    if (chosen_check != nullptr) {
        chosen_check();
    } else {
        verdict(text("no such case"), 1);
    }
    process::program_end();
}

}  // namespace

extern "C" [[noreturn]] void program_main()
{
    choose_case();
    dos_machine::watch_termination();
    process::process_entry(statements);
}
