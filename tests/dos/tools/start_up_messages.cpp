// The start-up stub shows a start-up message of the program itself when DOS
// gives it too small a memory block. The tools that run without the core
// bring their own two.
#include "platform/upcalls.h"

namespace {

constexpr char version_text[] = "Requires DOS #2.XX/3.XX";
constexpr char memory_text[] = "Program too big to fit in memory";

}  // namespace

extern "C" {
constinit const StartUpMessage core_version_message = { version_text, sizeof version_text - 1 };
constinit const StartUpMessage core_memory_message = { memory_text, sizeof memory_text - 1 };
}
