// Takes the game folder's lock in its current folder as a run does, writes
// "held" (or "not held") into the file its one argument names, and keeps the
// lock until its standard input ends, or until it is ended.
#include "platform/hosted/system_upcalls.h"

#include <windows.h>

#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        return 2;
    }
    const host::FolderLock lock = host::os::lock_game_folder();
    std::ofstream(argv[1]) << (lock.outcome == host::LockOutcome::held ? "held" : "not held");
    char buffer[64];
    DWORD got = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &got, nullptr) && got > 0) { }
    return 0;
}
