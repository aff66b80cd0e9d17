// The console's cursor and colours as they stood before the run, given back
// at its end and from the handler of Ctrl-C and Ctrl-Break, which Windows
// calls on a thread of its own before it ends the process.
#include "platform/windows/console_screen.h"

namespace host {
namespace {

HANDLE kept_output = INVALID_HANDLE_VALUE;
CONSOLE_CURSOR_INFO kept_cursor {};
WORD kept_attributes = 0;

BOOL WINAPI give_back_on_break(DWORD)
{
    give_back_console_state();
    return FALSE;
}

}  // namespace

void keep_console_state(HANDLE output)
{
    CONSOLE_SCREEN_BUFFER_INFO buffer {};
    if (!GetConsoleCursorInfo(output, &kept_cursor) || !GetConsoleScreenBufferInfo(output, &buffer)) {
        return;
    }
    kept_attributes = buffer.wAttributes;
    kept_output = output;
    SetConsoleCtrlHandler(give_back_on_break, TRUE);
}

void give_back_console_state()
{
    if (kept_output == INVALID_HANDLE_VALUE) {
        return;
    }
    SetConsoleCursorInfo(kept_output, &kept_cursor);
    SetConsoleTextAttribute(kept_output, kept_attributes);
}

}  // namespace host
