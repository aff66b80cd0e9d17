/*
 * Copies file contents through one static buffer, repeating a read or write that a signal
 * interrupted. copy_all alternates read_chunk and write_all until a read yields no bytes; each
 * chunk must be written out before the next read overwrites it.
 */
#include "doscmd/transfer.h"

#include "doscmd/file_failure.h"

#include <errno.h>
#include <unistd.h>

namespace doscmd {
namespace {

constexpr size_t chunk_size = 64 * 1024;
char chunk[chunk_size] = {};

}  // namespace

Result<Text> read_chunk(const Descriptor& file)
{
    for (;;) {
        const ssize_t count = read(file.number(), chunk, chunk_size);
        if (count >= 0) {
            return Text(chunk, static_cast<size_t>(count));
        }
        if (errno != EINTR) {
            return failed(Access::reading);
        }
    }
}

Result<Done> write_all(int descriptor, Text bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = write(descriptor, bytes.data(), bytes.size());
        if (count == -1 && errno == EINTR) {
            continue;
        }
        if (count == -1) {
            return failed(Access::writing);
        }
        // A write may take only part: if 4096 of 65536 bytes went out, the next round offers the
        // remaining 61440.
        bytes.drop_first(static_cast<size_t>(count));
    }
    return Done {};
}

Result<Done> copy_all(const Descriptor& source, int destination)
{
    for (;;) {
        const Text bytes = TRY(read_chunk(source));
        if (bytes.empty()) {
            return Done {};
        }
        TRY(write_all(destination, bytes));
    }
}

Result<Done> flush_to_disk(const Descriptor& file)
{
    if (fsync(file.number()) == -1) {
        return failed(Access::writing);
    }
    return Done {};
}

}  // namespace doscmd
