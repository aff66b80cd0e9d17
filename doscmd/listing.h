// A folder open for reading its entries, closed when it goes out of scope.
#pragma once

#include <dirent.h>

namespace doscmd {

class Listing {
public:
    // folder is a path or empty for the current folder.
    explicit Listing(const char* folder)
        : folder_(opendir(*folder == '\0' ? "." : folder))
    {
    }
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;
    ~Listing()
    {
        if (folder_ != nullptr) {
            closedir(folder_);
        }
    }
    DIR* folder() const { return folder_; }

private:
    DIR* folder_;
};

}  // namespace doscmd
