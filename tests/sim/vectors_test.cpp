// The vector table of the simulated PC and the dispatch of interrupts to the
// process's handlers or the system's.
#include "platform/sim/sim_pc.h"
#include "tests/sim/fake_process.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

using platform::far_address;
using platform::FarAddress;
using platform::Handler;

constexpr uint8_t divide_error_vector = 0x00;
constexpr uint8_t non_maskable_vector = 0x02;
constexpr uint8_t overflow_vector = 0x04;
constexpr uint8_t keyboard_vector = 0x09;
constexpr uint8_t timer_tick_vector = 0x1C;
constexpr uint8_t critical_error_vector = 0x24;
constexpr uint8_t abort_answer = 2;

constexpr Handler all_handlers[] = {
    Handler::divide_error,
    Handler::non_maskable,
    Handler::overflow,
    Handler::keyboard,
    Handler::critical_error,
};

FarAddress system_handler(uint8_t vector)
{
    // Each vector has its own offset, four bytes apart: 24h gives 0090h, and FFh gives 03FCh,
    // which still fits 16 bits.
    return far_address(sim::system_handler_segment, static_cast<uint16_t>(vector * 4));
}

using Calls = std::vector<std::pair<uint8_t, FarAddress>>;

// GoogleTest builds a new fixture for each test, so each one begins with its own machine, and the
// reset in the constructor clears what the previous test left in the shared record and slots.
class Vectors : public testing::Test {
protected:
    Vectors() { fake_process::reset(); }

    // The handler installed in vector as the process installs it: its own
    // entry in the vector, the displaced system handler in its slot.
    void install(uint8_t vector, Handler handler)
    {
        // The old address must be saved before the vector is overwritten. In the other order the
        // slot would hold the handler's own address, and passing an interrupt on would lead back
        // to the same handler.
        saved_vectors[static_cast<int>(handler)] = platform::read_vector(vector);
        platform::write_vector(vector, platform::handler_address(handler));
    }

    sim::Machine m;
};

TEST_F(Vectors, TableStartsWithTheSystemHandlersAndLogsWrites)
{
    EXPECT_EQ(platform::read_vector(critical_error_vector), far_address(0xF000, 0x0090));
    EXPECT_EQ(platform::read_vector(0xFF), far_address(0xF000, 0x03FC));
    platform::write_vector(critical_error_vector, far_address(0x1234, 0x0140));
    EXPECT_EQ(m.vectors[critical_error_vector], far_address(0x1234, 0x0140));
    // The log entry gives the vector and then segment and offset run together, all in hexadecimal.
    EXPECT_EQ(m.events, std::vector<std::string> { "vector 24 12340140" });
}

TEST_F(Vectors, HandlerAddressesAreDistinctAndNotTheSystems)
{
    std::set<FarAddress> addresses;
    for (Handler handler : all_handlers) {
        FarAddress address = platform::handler_address(handler);
        // The segment is the upper half of a far address, so the shift leaves just the segment to
        // compare.
        EXPECT_NE(address >> 16, sim::system_handler_segment);
        addresses.insert(address);
    }
    // A set drops duplicates, so two handlers sharing an address would make it smaller than the
    // list.
    EXPECT_EQ(addresses.size(), std::size(all_handlers));
}

TEST_F(Vectors, DivideErrorAndOverflowHandlersEndTheRun)
{
    install(divide_error_vector, Handler::divide_error);
    install(overflow_vector, Handler::overflow);
    // Each interrupt gets a run of its own, since the handler ends the run and nothing after it in
    // the same body would execute.
    sim::RunResult divide = m.run([&] { m.interrupt(divide_error_vector); });
    sim::RunResult overflow = m.run([&] { m.interrupt(overflow_vector); });
    EXPECT_EQ(divide.return_code, fake_process::divide_error_code);
    EXPECT_EQ(overflow.return_code, fake_process::overflow_code);
    EXPECT_EQ(fake_process::record().divide_errors, 1);
    EXPECT_EQ(fake_process::record().overflows, 1);
    EXPECT_TRUE(m.system_handler_calls.empty());
}

TEST_F(Vectors, KeyboardHandlerPassesEveryKeyOn)
{
    install(keyboard_vector, Handler::keyboard);
    m.interrupt(keyboard_vector);
    m.interrupt(keyboard_vector);
    // The address in each entry is the one that install saved in the slot, so this also shows that
    // the handler passes on through saved_vectors.
    EXPECT_EQ(m.system_handler_calls,
        (Calls { { keyboard_vector, system_handler(keyboard_vector) },
            { keyboard_vector, system_handler(keyboard_vector) } }));
}

TEST_F(Vectors, NonMaskableHandlerPassesOnOnlyWhatIsNotTheCoprocessors)
{
    install(non_maskable_vector, Handler::non_maskable);
    // With this answer the handler treats the interrupt as the coprocessor's and keeps it from the
    // system.
    fake_process::record().float_exception = true;
    m.interrupt(non_maskable_vector);
    EXPECT_TRUE(m.system_handler_calls.empty());

    fake_process::record().float_exception = false;
    m.interrupt(non_maskable_vector);
    EXPECT_EQ(m.system_handler_calls, (Calls { { non_maskable_vector, system_handler(non_maskable_vector) } }));
    // The handler asked both times, also when it then passed the interrupt on.
    EXPECT_EQ(fake_process::record().float_checks, 2);
}

TEST_F(Vectors, VectorsNotHeldByTheProcessReachTheSystem)
{
    m.interrupt(timer_tick_vector);
    m.interrupt(keyboard_vector);
    EXPECT_EQ(m.system_handler_calls,
        (Calls { { timer_tick_vector, system_handler(timer_tick_vector) },
            { keyboard_vector, system_handler(keyboard_vector) } }));
    EXPECT_EQ(fake_process::record().float_checks, 0);
}

TEST_F(Vectors, CriticalErrorGivesTheAnswerOfTheHandlerInTheVector)
{
    // Nothing is installed yet, so the system's handler is called and its answer is abort.
    EXPECT_EQ(m.critical_error(2), abort_answer);
    EXPECT_EQ(m.system_handler_calls, (Calls { { critical_error_vector, system_handler(critical_error_vector) } }));

    install(critical_error_vector, Handler::critical_error);
    fake_process::record().critical_answer = 3;
    EXPECT_EQ(m.critical_error(0x7F02, 0x38), 3);
    // Of DI = 7F02h only 02h is kept, and the 38h of the second argument becomes the high byte,
    // which gives 3802h.
    EXPECT_EQ(fake_process::record().critical_codes, std::vector<uint16_t> { 0x3802 })
        << "the low byte of DI, the allowed answers above it";
    // The one call is still that from before install: the process's handler answers without
    // passing the error on.
    EXPECT_EQ(m.system_handler_calls.size(), 1u);
}

TEST_F(Vectors, PassingOnInALoopFailsTheTest)
{
    platform::write_vector(keyboard_vector, platform::handler_address(Handler::keyboard));
    // The slot names the same handler as the vector, so passing on would never reach the system.
    saved_vectors[static_cast<int>(Handler::keyboard)] = platform::handler_address(Handler::keyboard);
    // The macro catches the failure that the machine reports and passes only if there is exactly
    // one, with this text in it.
    EXPECT_NONFATAL_FAILURE(m.interrupt(keyboard_vector), "in a loop");
    EXPECT_TRUE(m.system_handler_calls.empty());
}

TEST(Machines, TheNewestIsCurrentUntilItGoes)
{
    // The statement runs in a child process, so its death leaves this test running. It has to come
    // before outer is built, while no machine exists.
    EXPECT_DEATH(sim::machine(), "no simulated PC exists");
    sim::Machine outer;
    {
        sim::Machine inner;
        EXPECT_EQ(&sim::machine(), &inner);
    }
    EXPECT_EQ(&sim::machine(), &outer);
}

}  // namespace
