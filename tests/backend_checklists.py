#!/usr/bin/env python3
"""Each backend's head repeats its contract's checklist line for line, in order,
each line followed by its mark: native, emulated or not provided."""
import re
import sys

CONTRACTS = {
    "ui/toolkit_backend.h": ["ui/toolkit_win32.cpp", "ui/toolkit_gtk.cpp", "ui/toolkit_web.cpp",
                             "ui/toolkit_fake.cpp"],
    "sampler/screen.h": ["sampler/screen_win32.cpp", "sampler/screen_x11.cpp", "sampler/screen_web.cpp",
                         "sampler/screen_fake.cpp"],
}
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


def main(root):
    faults = []
    for contract, backends in CONTRACTS.items():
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
