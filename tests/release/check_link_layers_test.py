#!/usr/bin/env python3
"""scripts/check-link-layers on small objects: a call down and a call up
through a seam pass, a call up around the seams fails and names it.

    check_link_layers_test.py CXX NM
"""

import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-link-layers"

UPPER = """
namespace process {
void raise_error(unsigned short) {}
void program_end() {}
}
void lower_service();
void upper_calls_down() { lower_service(); }
"""
LOWER = "void lower_service() {}\n"

# (what the lower layer does, its source, the exit status, the words the check must say)
CASES = [
    ("calls up through a seam", "namespace process { void raise_error(unsigned short); }\n"
     "void lower_reports() { process::raise_error(5); }\n", 0, ""),
    ("calls up around the seams", "namespace process { void program_end(); }\n"
     "void lower_ends() { process::program_end(); }\n", 1, "calls process::program_end(), which upper defines"),
]


def compiled(compiler, folder, name, source):
    path = folder / f"{name}.cpp"
    path.write_text(source, encoding="utf-8")
    subprocess.run([compiler, "-c", str(path), "-o", str(folder / f"{name}.o")], check=True)
    return folder / f"{name}.o"


def main():
    compiler, nm = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        folder = pathlib.Path(scratch)
        upper = compiled(compiler, folder, "upper", UPPER)
        lower = compiled(compiler, folder, "lower", LOWER)
        for number, (case, source, status, words) in enumerate(CASES):
            caller = compiled(compiler, folder, f"caller{number}", source)
            result = subprocess.run(
                [sys.executable, str(CHECK), nm, "--layer", "upper", str(upper), "--layer", "lower", str(lower),
                 str(caller)], capture_output=True, text=True)
            if result.returncode != status or words not in result.stderr:
                failures.append(f"{case}: exit {result.returncode}, expected {status} saying '{words}'\n{result.stderr}")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
