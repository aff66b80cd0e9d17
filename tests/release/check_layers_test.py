#!/usr/bin/env python3
"""scripts/check-layers on a copy of the tree: the copy as it stands passes,
and each fault below, made on a fresh copy, fails with its own line."""

import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
CHECK = ROOT / "scripts" / "check-layers"
FOLDERS = ["programs", "randomizer", "process", "console", "random", "base", "platform", "doscmd", "contracts"]

# (what the fault is, the file, the text put in front of it or appended, the words the check must say)
FAULTS = [
    ("an include up a layer", "console/console.cpp", '#include "process/program.h"\n', "process/ stands above console/"),
    ("the contracts on the platform", "contracts/critical_channel.h", '#include "platform/machine.h"\n',
     "contracts/ includes nothing of ours"),
    ("the POSIX contracts in the core", "process/program.cpp", '#include "contracts/posix/standard_handles.h"\n',
     "share contracts/posix/"),
    ("a program's seam defined by a back-end", "platform/posix/output.cpp",
     "\nnamespace programs {\nstd::string error_sentence(const host::ErrorCircumstances&)\n{\n    return {};\n}\n}\n",
     "defines error_sentence of platform/hosted/program_upcalls.h"),
    ("the process frame's seam defined by the utility", "randomizer/draw.cpp",
     "\nnamespace process {\nvoid at_call_site(uint16_t)\n{\n}\n}\n", "defines at_call_site of base/process_upcalls.h"),
    ("a system seam defined by the hosted PC", "platform/hosted/output.cpp",
     "\nuint16_t host::os::run_program(const char*, const uint8_t*)\n{\n    return 0;\n}\n",
     "defines run_program of platform/hosted/system_upcalls.h"),
]


def copy_of_tree(scratch):
    for folder in FOLDERS:
        shutil.copytree(ROOT / folder, scratch / folder)


def check(root):
    return subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        clean = pathlib.Path(scratch) / "clean"
        copy_of_tree(clean)
        result = check(clean)
        if result.returncode != 0:
            failures.append(f"the tree as it stands: exit {result.returncode}\n{result.stderr}")
        for number, (fault, file, text, words) in enumerate(FAULTS):
            tree = pathlib.Path(scratch) / str(number)
            copy_of_tree(tree)
            path = tree / file
            original = path.read_text(encoding="utf-8")
            path.write_text(text + original if text.startswith("#include") else original + text, encoding="utf-8")
            result = check(tree)
            if result.returncode != 1 or words not in result.stderr:
                failures.append(f"{fault}: exit {result.returncode}, expected 1 saying '{words}'\n{result.stderr}")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
