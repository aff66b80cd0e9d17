/* A test-only library that the doscmd tests load into doscmd ahead of the C
 * library, to give it the file system faults that a real folder cannot:
 *
 *   FAULT_SHIM_WITHOUT_LINKS=1     renameat2 fails with EINVAL and link with
 *                                  EPERM, as on a FUSE file system that has
 *                                  neither RENAME_NOREPLACE nor hard links;
 *   FAULT_SHIM_SIGNAL_AT_FSYNC=N   fsync sends doscmd the signal N first, so
 *                                  that a signal arrives while COPY's file
 *                                  is written but not yet in place. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static int is_set(const char* variable)
{
    const char* value = getenv(variable);
    return value != NULL && value[0] != '\0';
}

int renameat2(int old_folder, const char* old_path, int new_folder, const char* new_path, unsigned int flags)
{
    if (is_set("FAULT_SHIM_WITHOUT_LINKS")) {
        errno = EINVAL;
        return -1;
    }
    int (*next)(int, const char*, int, const char*, unsigned int) = dlsym(RTLD_NEXT, "renameat2");
    return next(old_folder, old_path, new_folder, new_path, flags);
}

int link(const char* old_path, const char* new_path)
{
    if (is_set("FAULT_SHIM_WITHOUT_LINKS")) {
        errno = EPERM;
        return -1;
    }
    int (*next)(const char*, const char*) = dlsym(RTLD_NEXT, "link");
    return next(old_path, new_path);
}

int fsync(int descriptor)
{
    if (is_set("FAULT_SHIM_SIGNAL_AT_FSYNC")) {
        raise(atoi(getenv("FAULT_SHIM_SIGNAL_AT_FSYNC")));
    }
    int (*next)(int) = dlsym(RTLD_NEXT, "fsync");
    return next(descriptor);
}
