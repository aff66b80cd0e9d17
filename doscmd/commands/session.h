// What lasts from one command line to the next.
#pragma once

namespace doscmd {

enum class Echo { on, off };
enum class Continuation { go_on, stop };
// Whether other lines may follow the one that runs: none follows the line
// of /C, after which doscmd ends.
enum class Following { lines, nothing };

struct Session {
    Echo echo = Echo::on;
    Continuation continuation = Continuation::go_on;
    Following following = Following::lines;
};

}  // namespace doscmd
