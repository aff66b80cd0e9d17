// Takes the game folder's lock in its current folder as a run does, writes
// "held" (or "not held") into the file its first argument names, and keeps
// the lock until its standard input ends, or until it is ended. With a
// second argument, it then runs that program as the run's interpreter
// ("/C del kenemy.bak") and waits for it first.
#include "platform/hosted/folder_lock.h"
#include "platform/hosted/system_upcalls.h"
#include "platform/windows/execute.h"

#include <windows.h>

#include <fstream>
#include <string_view>

namespace {

constexpr std::string_view interpreter_command = "\x11/C del kenemy.bak\x0D";

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        return 2;
    }
    const host::FolderLock lock = host::os::lock_game_folder();
    std::ofstream(argv[1]) << (lock.outcome == host::LockOutcome::held ? "held" : "not held");
    if (argc == 3) {
        static_cast<void>(host::run_child(argv[2], reinterpret_cast<const uint8_t*>(interpreter_command.data())));
    }
    char buffer[64];
    DWORD got = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &got, nullptr) && got > 0) { }
    return 0;
}
