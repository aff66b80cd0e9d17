// A file that stands for standard output, read back as one string.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

class OutputCapture {
public:
    OutputCapture()
        : file_(std::tmpfile())
    {
    }
    ~OutputCapture() { std::fclose(file_); }
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    int fd() const { return fileno(file_); }

    // Everything written since the last call.
    std::string take()
    {
        const off_t end = ::lseek(fd(), 0, SEEK_END);
        std::string text(static_cast<std::size_t>(end - taken_), '\0');
        if (!text.empty() && ::pread(fd(), text.data(), text.size(), taken_) != static_cast<ssize_t>(text.size())) {
            text = "(read failed)";
        }
        taken_ = end;
        return text;
    }

private:
    std::FILE* file_;
    off_t taken_ = 0;
};
