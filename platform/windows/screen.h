// The screen of the Windows back-end: the hosted PC's screen model
// (platform/hosted/screen_model.h) keeps video memory and the cursor; in a
// console its renderer shows them through the console API at each point
// where a terminal's output is written (a cursor change, a child program's
// start, the end); otherwise the model writes them at the end as plain lines
// of text.
#pragma once

namespace host::windows_screen {

// The screen on standard output: the console when it is one, NO_COLOR
// (set and not empty) making every cell 07h; plain text otherwise.
void start(const char* no_color);

}  // namespace host::windows_screen
