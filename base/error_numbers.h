// Every error number the core raises, written once: its name in the core,
// the number the report shows, the programs that can raise it and what it
// means to a user, as the documents say it. base/errors.h makes the core's
// enumeration of it and the hosted programs (programs/hosted/) their list of
// meanings; the tests hold README.md's, the manual page's and each package's
// README.TXT's table of error numbers to it.
//
// BASE_ERROR_NUMBERS(X) calls X(name, number, reach, meaning) once for each
// number, in the order the documents list them. reach is every_program, or
// hosted_programs for a number that only the hosted programs raise. The
// meanings are text for the documents alone: the core keeps no text for a
// number.
#pragma once

#define BASE_ERROR_NUMBERS(X)                                                                                          \
    X(illegal_function_call, 5, every_program,                                                                         \
        "`COMSPEC` is not set (or, on a 40-column DOS screen, the title does not fit)")                                \
    X(overflow, 6, every_program, "an arithmetic fault: an overflow")                                                  \
    X(out_of_memory, 7, every_program, "not enough memory for the interpreter")                                        \
    X(division_by_zero, 11, every_program, "an arithmetic fault: a division by zero")                                  \
    X(out_of_paper, 27, every_program, "a printer that the interpreter wrote to is out of paper")                      \
    X(internal, 51, every_program,                                                                                     \
        "the interpreter is not a program that can be run, or DOS reported a failure that has no number here")         \
    X(file_not_found, 53, every_program,                                                                               \
        "the interpreter that `COMSPEC` names is not there; or the variant drawn is missing, or a symbolic link "      \
        "that leads nowhere")                                                                                          \
    X(device_fault, 57, every_program,                                                                                 \
        "the copy made no `kenemy.dat` (a variant that may not be read, for one); or a device failed")                 \
    X(file_already_exists, 58, every_program, "`kenemy.dat` could not be renamed to `kenemy.bak`: nothing was copied") \
    X(disk_full, 61, every_program,                                                                                    \
        "the disk is full: the variant drawn does not fit in the free space (DOS), or the copy came out short and "    \
        "was removed; the live data is in `kenemy.bak`")                                                               \
    X(bad_file_name, 64, hosted_programs,                                                                              \
        "two of the rotation's names are one file through a link, or `kenemy.dat` or `kenemy.bak` stands in two "      \
        "spellings: nothing was touched (`kenemy.dat` and `kenemy.bak` as two names of one file, the trace of a "      \
        "rename cut short, are no fault: the run goes on)")                                                            \
    X(hidden_file, 65, every_program,                                                                                  \
        "`kenemy.dat`, `kenemy.bak` or a variant is a hidden or system file, which the interpreter may not see "       \
        "(DOS, Windows): nothing was touched")                                                                         \
    X(variant_changed, 66, every_program,                                                                              \
        "the variant drawn changed while it was copied: the copy was removed; the live data is in `kenemy.bak`")       \
    X(too_many_files, 67, every_program, "too many files were open to start the interpreter")                          \
    X(write_protected, 70, every_program, "the disk is write-protected")                                               \
    X(disk_not_ready, 71, every_program, "the drive is not ready")                                                     \
    X(disk_media, 72, every_program, "a disk error: bad media, a seek, read or write fault")                           \
    X(rename_across_disks, 74, every_program, "the interpreter was asked to rename a file onto another drive")         \
    X(access_denied, 75, every_program,                                                                                \
        "a folder is named `kenemy.bak`, `kenemy.dat` or like the variant drawn, or the game folder may not be "       \
        "searched; or the interpreter may not be run")                                                                 \
    X(path_not_found, 76, every_program, "a folder on the interpreter's path does not exist")
