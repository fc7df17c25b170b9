#!/usr/bin/env python3
"""Checks that the folders of src/ form one-way layers.

Every #include "folder/..." of a file under src/ must name its own layer or
one listed before it in src/layers.txt (the one place that gives the order).
A folder of src/ that the list does not name is a fault too, since the build
would leave it out. platform/posix/ and platform/windows/ belong to platform.

    python3 tools/check-layers.py [SOURCE_ROOT]     check SOURCE_ROOT (src/)
    python3 tools/check-layers.py --self-test       show that a planted
                                                    upward include fails
Exit status 0 when the layers hold, 1 with one line per fault otherwise.
"""
import pathlib
import re
import shutil
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def read_layers(root):
    lines = (root / "layers.txt").read_text().splitlines()
    return [line.strip() for line in lines if line.strip() and not line.startswith("#")]


def faults(root):
    layers = read_layers(root)
    rank = {layer: index for index, layer in enumerate(layers)}
    found = []
    for folder in sorted(p for p in root.iterdir() if p.is_dir()):
        if folder.name not in rank:
            found.append(f"{folder.name}/: a folder that src/layers.txt does not list")
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cc", ".in") or not path.is_file():
            continue
        own = path.relative_to(root).parts[0]
        if own not in rank:
            continue
        text = path.read_text(errors="replace")
        for match in INCLUDE.finditer(text):
            target = match.group(1).split("/")[0]
            if target not in rank:
                continue  # a header of the build folder, or beside the file
            if rank[target] > rank[own]:
                line = text.count("\n", 0, match.start()) + 1
                found.append(f"{path.relative_to(root.parent)}:{line}: {own}/ includes "
                             f"{match.group(1)}, from the higher layer {target}/")
    return found


def self_test(root):
    """Copies the tree, plants an include of the top layer into the bottom
    one, and expects exactly that fault."""
    layers = read_layers(root)
    with tempfile.TemporaryDirectory() as scratch:
        copy = pathlib.Path(scratch) / "src"
        shutil.copytree(root, copy)
        if faults(copy):
            print("check-layers self-test: the tree is not clean to begin with")
            return 1
        planted = copy / layers[0] / "planted.h"
        planted.write_text(f'#include "{layers[-1]}/anything.h"\n')
        found = faults(copy)
        if len(found) != 1 or "planted.h:1:" not in found[0]:
            print("check-layers self-test: the planted upward include was not the one fault:")
            print("\n".join(found))
            return 1
        planted.unlink()
        (copy / "unlisted").mkdir()
        if not any("unlisted/" in fault for fault in faults(copy)):
            print("check-layers self-test: a folder missing from layers.txt went unnoticed")
            return 1
    print("check-layers self-test: a planted upward include and an unlisted folder fail")
    return 0


def main(argv):
    default = pathlib.Path(__file__).resolve().parent.parent / "src"
    if argv[1:2] == ["--self-test"]:
        return self_test(pathlib.Path(argv[2]) if len(argv) > 2 else default)
    root = pathlib.Path(argv[1]) if len(argv) > 1 else default
    found = faults(root)
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
