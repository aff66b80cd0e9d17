// The Windows back-end's services on the real system: the get-attributes
// call on real files and folders, the start of a command interpreter, and
// the folder's lock.
#include "platform/hosted/folder_lock.h"
#include "platform/hosted/system_upcalls.h"
#include "platform/machine.h"
#include "platform/windows/execute.h"
#include "platform/windows/folder_lock.h"
#include "tests/support/core_stand_ins.h"
#include "tests/windows/scratch_folder.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using windows_test::ScratchFolder;

// Every service is called for real, so the results come from the system itself and not from a
// simulation. The attribute checks look up names in a ScratchFolder. The execution checks pass a
// program path and a counted argument block to the back-end, then compare the command line it
// builds, or the error it returns together with the outcome it records.
constexpr uint8_t carriage_return = 0x0D;

// The leading count leaves out the closing carriage return: "/C rem" becomes 6, its six
// characters, then 0x0D. The count is a single byte, so a text may have at most 255 characters.
std::vector<uint8_t> argument_block(const std::string& text)
{
    std::vector<uint8_t> block { static_cast<uint8_t>(text.size()) };
    for (const char character : text) {
        block.push_back(static_cast<uint8_t>(character));
    }
    block.push_back(carriage_return);
    return block;
}

std::string interpreter()
{
    wchar_t path[MAX_PATH];
    GetSystemDirectoryW(path, MAX_PATH);
    return std::filesystem::path(path).string() + "\\cmd.exe";
}

TEST(Attributes, FilesAndFoldersAreFoundWhateverTheCaseAndMissingOnesToldApart)
{
    ScratchFolder game;
    game.write("KENEMY.DAT", "live");
    std::filesystem::create_directory(game.path() / "kenemy.bak");
    struct Case {
        std::string name;
        uint16_t error;
        uint16_t directory;
    };
    // Error 2 means that the folder exists but the name is not in it, error 3 that a folder on the
    // way is missing.
    const Case cases[] = {
        { "KENEMY.DAT", 0, 0 },
        { "kenemy.dat", 0, 0 },
        { "kenemy.bak", 0, platform::attribute_directory },
        { "KENEMY.BAK", 0, platform::attribute_directory },
        { "kenemy.1", 2, 0 },
        { "no-such-folder\\kenemy.1", 3, 0 },
    };
    for (const Case& c : cases) {
        const platform::AttributesResult result = platform::dos_get_attributes(game.spelled(c.name).c_str());
        EXPECT_EQ(result.error, c.error) << c.name;
        // Attributes are compared only after success, and masked to the directory bit, because a
        // new file may carry others such as archive.
        if (c.error == 0) {
            EXPECT_EQ(result.attributes & platform::attribute_directory, c.directory) << c.name;
        }
    }
    EXPECT_TRUE(stand_ins::critical_errors.empty());
}

TEST(Execute, TheCommandLineQuotesThePathAndKeepsTheTextAsItStands)
{
    EXPECT_EQ(host::child_command_line(
                  "C:\\windows\\system32\\cmd.exe", argument_block("/C copy kenemy.3 kenemy.dat >NUL").data()),
        L"\"C:\\windows\\system32\\cmd.exe\" /C copy kenemy.3 kenemy.dat >NUL");
    // With an empty text the line ends at the closing quote, with no trailing space.
    EXPECT_EQ(host::child_command_line("C:\\Program Files\\cmd.exe", argument_block("").data()),
        L"\"C:\\Program Files\\cmd.exe\"");
}

TEST(Execute, TheInterpreterDoesTheFileWorkInTheCurrentFolder)
{
    ScratchFolder game;
    game.write("kenemy.dat", "live");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(game.path());
    const uint16_t error
        = host::run_child(interpreter().c_str(), argument_block("/C ren kenemy.dat kenemy.bak >NUL").data());
    std::filesystem::current_path(before);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(host::os::last_command_outcome(), host::CommandOutcome::ran);
    EXPECT_EQ(game.names(), std::vector<std::string> { "kenemy.bak" });
}

TEST(Execute, ARefusedStartGivesTheDosCodeOfItsCause)
{
    ScratchFolder tools;
    tools.write("notaprogram.exe", "plain text");
    struct Case {
        std::string path;
        uint16_t error;
    };
    const Case cases[] = {
        { tools.spelled("missing.exe"), 2 },
        { tools.spelled("no-such-folder\\cmd.exe"), 3 },
        { tools.spelled("notaprogram.exe"), 11 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::run_child(c.path.c_str(), argument_block("/C rem").data()), c.error) << c.path;
        EXPECT_EQ(host::os::last_command_outcome(), host::CommandOutcome::start_refused) << c.path;
    }
}

// The current folder set to folder while it lasts.
class InFolder {
public:
    explicit InFolder(const ScratchFolder& folder)
    {
        GetCurrentDirectoryW(MAX_PATH, before_);
        SetCurrentDirectoryW(folder.path().wstring().c_str());
    }
    ~InFolder() { SetCurrentDirectoryW(before_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    wchar_t before_[MAX_PATH] {};
};

bool is_everyone(PSID sid)
{
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone);
    const bool same = EqualSid(sid, everyone) != FALSE;
    FreeSid(everyone);
    return same;
}

// What the mutex's security lets everyone do, from its allowing entries.
ACCESS_MASK everyone_may(HANDLE mutex)
{
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR security = nullptr;
    if (GetSecurityInfo(mutex, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr, &security)
            != ERROR_SUCCESS
        || dacl == nullptr) {
        return 0;
    }
    ACCESS_MASK allowed = 0;
    for (DWORD index = 0; index < dacl->AceCount; ++index) {
        void* entry = nullptr;
        if (GetAce(dacl, index, &entry) && static_cast<ACE_HEADER*>(entry)->AceType == ACCESS_ALLOWED_ACE_TYPE) {
            auto* allowing = static_cast<ACCESS_ALLOWED_ACE*>(entry);
            if (is_everyone(&allowing->SidStart)) {
                allowed |= allowing->Mask;
            }
        }
    }
    LocalFree(security);
    return allowed;
}

// A run of another session or user meets the same object: the lock is a
// mutex in the namespace that every session shares, which everyone may wait
// for (a creator's default security would shut out other users).
TEST(FolderLock, IsAMutexOfEverySessionThatEveryoneMayWaitFor)
{
    ScratchFolder game;
    const InFolder in_game(game);
    ASSERT_EQ(host::os::lock_game_folder().outcome, host::LockOutcome::held);
    const std::wstring name = host::folder_lock_name();
    EXPECT_TRUE(name.starts_with(L"Global\\")) << std::string(name.begin(), name.end());
    const HANDLE mutex = OpenMutexW(READ_CONTROL | SYNCHRONIZE, FALSE, name.c_str());
    ASSERT_NE(mutex, nullptr) << GetLastError();
    EXPECT_EQ(everyone_may(mutex), static_cast<ACCESS_MASK>(SYNCHRONIZE));
    CloseHandle(mutex);
}

struct Holder {
    PROCESS_INFORMATION process {};
    HANDLE input = nullptr;  // the write end of its standard input
};

// A path of the build machine as Windows spells it, on wine's drive Z:.
std::wstring windows_path(const std::string& path)
{
    std::wstring spelled = L"Z:";
    for (const char character : path) {
        spelled += character == '/' ? L'\\' : static_cast<wchar_t>(character);
    }
    return spelled;
}

// Starts folder_lock_holder in game and waits until it holds the lock; with
// an interpreter, the holder runs it next.
Holder start_holder(const ScratchFolder& game, const ScratchFolder& tools, const std::wstring& interpreter = L"")
{
    Holder holder;
    SECURITY_ATTRIBUTES inherited { sizeof inherited, nullptr, TRUE };
    HANDLE input_read = nullptr;
    CreatePipe(&input_read, &holder.input, &inherited, 0);
    SetHandleInformation(holder.input, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input_read;
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    const std::wstring program = windows_path(FOLDER_LOCK_HOLDER);
    std::wstring command_line = L"\"" + program + L"\" \"" + (tools.path() / "held").wstring() + L"\"";
    if (!interpreter.empty()) {
        command_line += L" \"" + interpreter + L"\"";
    }
    CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
        game.path().wstring().c_str(), &startup, &holder.process);
    CloseHandle(input_read);
    for (int tries = 0; tries < 200 && tools.read("held") != "held"; ++tries) {
        Sleep(50);
    }
    return holder;
}

void end_by_closing_its_input(Holder& holder)
{
    CloseHandle(holder.input);
    holder.input = nullptr;
}

void kill(Holder& holder)
{
    TerminateProcess(holder.process.hProcess, 9);
}

// Another process holds the lock: a second taker waits (it has not returned
// a while later), and takes the lock as soon as that process ends, whether
// it ends by itself or is killed (its mutex then abandoned).
TEST(FolderLock, ASecondTakerWaitsWhileAnotherProcessHoldsItAndTakesItWhenThatOneEnds)
{
    struct Case {
        const char* name;
        void (*end)(Holder&);
    };
    for (const Case& c : { Case { "ended", end_by_closing_its_input }, Case { "killed", kill } }) {
        ScratchFolder game;
        ScratchFolder tools;
        Holder holder = start_holder(game, tools);
        ASSERT_EQ(tools.read("held"), "held") << c.name;
        std::atomic<bool> returned = false;
        host::FolderLock taken { host::LockOutcome::cannot_lock, 0 };
        std::thread taker([&] {
            const InFolder in_game(game);
            taken = host::os::lock_game_folder();
            returned = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_FALSE(returned) << c.name << ": taken while another process held it";
        c.end(holder);
        taker.join();
        EXPECT_EQ(taken.outcome, host::LockOutcome::held) << c.name;
        EXPECT_EQ(WaitForSingleObject(holder.process.hProcess, 10'000), WAIT_OBJECT_0) << c.name;
        if (holder.input != nullptr) {
            CloseHandle(holder.input);
        }
        CloseHandle(holder.process.hThread);
        CloseHandle(holder.process.hProcess);
    }
}

// The holder is killed while its interpreter, which would delete kenemy.bak
// a while later, still runs. The interpreter is ended with it, and the next
// taker's lock_game_folder returns (so that its file work begins) only once
// the interpreter has ended, also where the job outlives the killed holder
// for a while (here a handle of the test's keeps it open, as a taker that
// gets the abandoned mutex before the job is closed would find it): the
// taker waits for it, and kenemy.bak is whole afterwards.
TEST(FolderLock, TheInterpreterOfAKilledHolderEndsBeforeTheNextTakerGoesOn)
{
    enum class Job { closed_with_the_holder, kept_open_a_while };
    for (const Job job_kept : { Job::closed_with_the_holder, Job::kept_open_a_while }) {
        const char* name = job_kept == Job::closed_with_the_holder ? "closed with the holder" : "kept open a while";
        ScratchFolder game;
        ScratchFolder tools;
        game.write("kenemy.bak", "live");
        SetEnvironmentVariableW(L"LINGERING_NOTE", (tools.path() / "interpreter").wstring().c_str());
        Holder holder = start_holder(game, tools, windows_path(LINGERING_INTERPRETER));
        SetEnvironmentVariableW(L"LINGERING_NOTE", nullptr);
        for (int tries = 0; tries < 200 && tools.read("interpreter").value_or("").empty(); ++tries) {
            Sleep(50);
        }
        const HANDLE interpreter
            = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::stoul(tools.read("interpreter").value_or("0"))));
        ASSERT_NE(interpreter, nullptr) << name;
        HANDLE job = nullptr;
        if (job_kept == Job::kept_open_a_while) {
            const InFolder in_game(game);
            job = OpenJobObjectW(
                SYNCHRONIZE | JOB_OBJECT_QUERY, FALSE, host::interpreter_job_name(host::folder_lock_name()).c_str());
            ASSERT_NE(job, nullptr) << GetLastError();
        }
        kill(holder);
        ASSERT_EQ(WaitForSingleObject(holder.process.hProcess, 10'000), WAIT_OBJECT_0) << name;
        std::atomic<bool> returned = false;
        std::atomic<DWORD> interpreter_when_taken = WAIT_FAILED;
        host::FolderLock taken { host::LockOutcome::cannot_lock, 0 };
        std::thread taker([&] {
            const InFolder in_game(game);
            taken = host::os::lock_game_folder();
            interpreter_when_taken = WaitForSingleObject(interpreter, 0);
            returned = true;
        });
        if (job != nullptr) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            EXPECT_FALSE(returned) << name << ": taken while the interpreter of the killed holder ran";
            CloseHandle(job);
        }
        taker.join();
        EXPECT_EQ(taken.outcome, host::LockOutcome::held) << name;
        EXPECT_EQ(interpreter_when_taken, WAIT_OBJECT_0) << name << ": the interpreter was still running";
        WaitForSingleObject(interpreter, 10'000);
        EXPECT_EQ(game.read("kenemy.bak"), std::string("live")) << name;
        CloseHandle(interpreter);
        CloseHandle(holder.input);
        CloseHandle(holder.process.hThread);
        CloseHandle(holder.process.hProcess);
    }
}

}  // namespace
