// What the Windows back-end's folder lock rests on, for its tests: the name
// of the mutex that stands for the current folder.
#pragma once

#include <string>

namespace host {

// The mutex's full name, in the namespace that every session shares
// ("Global\..."), or "" when the folder's path cannot be told.
[[nodiscard]] std::wstring folder_lock_name();

}  // namespace host
