#!/usr/bin/env python3
"""Each backend's head repeats its contract's checklist line for line, in order,
each line followed by its mark: native, emulated or not provided.

The backends are found by their names: ui/toolkit_PLATFORM.cpp (but the
shared ui/toolkit_core.cpp) and sampler/screen_PLATFORM.cpp, PLATFORM one
word; a file with more words (ui/toolkit_gtk_x11.cpp) is a part of one."""
import glob
import os
import re
import sys

# contract: the pattern of its backends' names, the files that match but are none
CONTRACTS = {
    "ui/toolkit_backend.h": ("ui/toolkit_*.cpp", {"ui/toolkit_core.cpp"}),
    "sampler/screen.h": ("sampler/screen_*.cpp", set()),
}
BACKEND = re.compile(r"^[a-z]+_[a-z0-9]+\.cpp$")
MARK = re.compile(r"^//   (native(: \S.*)?|emulated: \S.*|not provided(: \S.*)?)$")


def head(path):
    lines = []
    for line in open(path, encoding="utf-8"):
        if not line.startswith("//"):
            break
        lines.append(line.rstrip("\n"))
    return lines


def checklist(lines):
    return [i for i, line in enumerate(lines) if line.startswith("// - ")]


def backends_of(root, pattern, shared):
    found = []
    for path in sorted(glob.glob(os.path.join(root, pattern))):
        name = os.path.relpath(path, root)
        if BACKEND.match(os.path.basename(name)) and name not in shared:
            found.append(name)
    return found


def main(root):
    faults = []
    for contract, (pattern, shared) in CONTRACTS.items():
        backends = backends_of(root, pattern, shared)
        if not backends:
            faults.append(f"{contract}: no backend named {pattern}")
        canon_head = head(f"{root}/{contract}")
        canon = [canon_head[i] for i in checklist(canon_head)]
        for backend in backends:
            lines = head(f"{root}/{backend}")
            at = checklist(lines)
            got = [lines[i] for i in at]
            if got != canon:
                missing = [line for line in canon if line not in got]
                extra = [line for line in got if line not in canon]
                faults.append(f"{backend}: not the list of {contract} (missing {missing}, extra {extra})")
                continue
            for i in at:
                if i + 1 >= len(lines) or not MARK.match(lines[i + 1]):
                    faults.append(f"{backend}: no mark after '{lines[i]}'")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
