// The words of a command line: runs of bytes between blanks and tabs.
#pragma once

#include "doscmd/text/text.h"

namespace doscmd {

bool is_delimiter(char character);

// Takes the next word off the front of text, skipping blanks and tabs; an
// empty word when there is none left.
Text take_word(Text& text);

}  // namespace doscmd
