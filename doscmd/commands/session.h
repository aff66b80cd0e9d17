// What lasts from one command line to the next.
#pragma once

namespace doscmd {

enum class Echo { on, off };
enum class Continuation { go_on, stop };

struct Session {
    Echo echo = Echo::on;
    Continuation continuation = Continuation::go_on;
};

}  // namespace doscmd
