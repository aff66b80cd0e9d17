#include "process/startup.h"

#include "base/text.h"
#include "console/console.h"
#include "platform/machine.h"
#include "platform/upcalls.h"
#include "process/critical_error.h"
#include "process/memory.h"
#include "process/program.h"
#include "process/vectors.h"
#include "random/random.h"

namespace {

constexpr base::Text version_message = base::text("Requires DOS #2.XX/3.XX");
constexpr base::Text memory_message = base::text("Program too big to fit in memory");

}  // namespace

extern "C" {
constinit const StartUpMessage core_version_message = { version_message.chars, version_message.length };
constinit const StartUpMessage core_memory_message = { memory_message.chars, memory_message.length };
}

// The DOS start-up stub reads the length at offset 4, behind a 32-bit pointer.
static_assert(sizeof(void*) != 4 || __builtin_offsetof(StartUpMessage, length) == 4);

namespace process {

namespace {

constexpr uint8_t lowest_dos_major_version = 2;

// What the survey found out that the checks need.
struct Survey {
    platform::DosVersion dos_version;
    platform::ProcessorClass processor;
};

constinit Survey survey = {};

void survey_machine()
{
    console::console_survey();
    survey.dos_version = platform::dos_get_version();
    critical_error_answers_of(survey.dos_version.major);
    survey.processor = platform::processor_class();
    random_numbers::choose_float_unit();
}

// A failed check shows its message at the system's cursor, with no line break
// before or after it, gives the vectors back and ends through function 00h.
// The console is not started and the screen is not cleared.
[[noreturn]] void fail_start_up(base::Text message)
{
    for (uint16_t i = 0; i < message.length; ++i) {
        platform::video_teletype(message.byte(i));
    }
    vectors_give_back();
    platform::dos_terminate_plain();
}

void check_dos_version()
{
    // Only the major version is tested: 4, 5 and 6 pass although the message
    // names 2.XX and 3.XX.
    if (survey.dos_version.major < lowest_dos_major_version) {
        fail_start_up(version_message);
    }
}

void check_memory()
{
    if (memory_grow_block() < platform::program_paragraphs()) {
        fail_start_up(memory_message);
    }
}

}  // namespace

void process_entry(Statements statements)
{
    program_frame_start();
    survey_machine();
    vectors_prepare();
    vectors_take_over();
    check_dos_version();
    check_memory();
    console::console_start();
    statements();
    program_end();
}

}  // namespace process
