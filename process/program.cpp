#include "process/program.h"

#include "base/process_upcalls.h"
#include "base/text.h"
#include "console/console.h"
#include "platform/machine.h"
#include "process/critical_error.h"
#include "process/vectors.h"
#include "random/random.h"

namespace process {

namespace {

constexpr uint8_t return_code = 0;
constexpr uint8_t report_attribute = 0x07;

constinit uint16_t current_call_site = 0;
constinit bool ending = false;

void write_report_piece(base::Text piece)
{
    console::write_text(piece, console::Overflow::continue_on_next_row);
}

void write_report_number(int32_t number)
{
    NumberText digits = number_text(number);
    write_report_piece(base::Text { digits.bytes, digits.length });
}

// The utility opens no file, so there is none to close. The screen is given
// back once, however often the end is reached.
void give_back_screen_and_vectors()
{
    if (!ending) {
        ending = true;
        console::console_finish();
    }
    vectors_give_back();
}

}  // namespace

void program_frame_start()
{
    current_call_site = 0;
    ending = false;
    critical_error_record_empty();
}

void program_start()
{
    program_frame_start();
    random_numbers::reset_random();
}

void program_end()
{
    give_back_screen_and_vectors();
    platform::dos_terminate(return_code);
}

void program_abandoned()
{
    if (vectors_installed()) {
        give_back_screen_and_vectors();
    } else {
        vectors_mend();
    }
}

NumberText number_text(int32_t number)
{
    NumberText result {};
    uint32_t magnitude = number < 0 ? 0u - static_cast<uint32_t>(number) : static_cast<uint32_t>(number);
    char digits[10];
    uint16_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);

    result.bytes[result.length++] = number < 0 ? '-' : ' ';
    while (count > 0) {
        result.bytes[result.length++] = digits[--count];
    }
    result.bytes[result.length++] = ' ';
    return result;
}

// The calls of base/process_upcalls.h.

void at_call_site(uint16_t counter)
{
    process::current_call_site = counter;
}

void raise_error(uint16_t number)
{
    // An error raised while the run is already ending (an interrupt during the
    // finish) cannot be reported any more; the end simply goes on.
    if (process::ending) {
        process::program_end();
    }
    console::set_attribute(process::report_attribute);
    console::end_line();
    process::write_report_piece(base::text("Error"));
    process::write_report_number(number);
    process::write_report_piece(base::text(" at pgm-ctr:"));
    process::write_report_number(process::current_call_site);
    platform::process_error_reported(number, process::current_call_site);
    process::program_end();
}

}  // namespace process
