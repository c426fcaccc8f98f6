#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

Layers, lowest first: platform/* -> data -> app -> the screens -> shell -> the program (main.cpp).
Among the screens, a folder may include only the screens it links (the order below); two screens
of one rank know nothing of each other. A test folder stands where its library stands.

    check_layers.py <source root>      check the tree
    check_layers.py --self-test        show that a planted upward include is caught
"""
import os
import re
import sys
import tempfile

# folder (under src/ or tests/) -> rank; a folder may include a folder of a lower rank, or itself.
RANKS = {
    "platform": 0,
    "data": 10,
    "app": 20,
    "companies": 30,
    "employees": 31,
    "help": 31,
    "forms/1095c": 32,
    "forms/1094c": 32,
    "forms/1095b": 33,
    "printing": 34,
    "efile": 35,
    "import": 35,
    "shell": 40,
    "main": 50,
}
# The platform libraries that may use one another.
PLATFORM_USES = {
    "platform/db": {"platform/os"},
    "platform/report": {"platform/db", "platform/ui", "platform/os"},
    "platform/help": {"platform/ui"},
    "platform/workbook": {"platform/os"},
}
# Test folders that are not a library's own: the harness links only the platform; its tools and the
# catalog tests see the whole program.
TEST_FOLDERS = {"support": "platform", "support/tools": "main", "catalog": "main"}
# Single harness files that sit above their folder: the list of good and bad values every route's
# tests draw from reads the value table of data.
TEST_FILES = {"support/ValueCases.h": "data"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(relpath):
    """The layer folder of a path relative to src/ ('data', 'forms/1095c', 'platform/ui', ...)."""
    parts = relpath.split("/")
    if len(parts) == 1:
        return "main"
    if parts[0] in ("platform", "forms") and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return parts[0]


def rank(folder):
    return RANKS["platform"] if folder.startswith("platform/") else RANKS.get(folder)


def allowed(source, target):
    if source == target:
        return True
    if source.startswith("platform/") and target.startswith("platform/"):
        return target in PLATFORM_USES.get(source, set())
    rs, rt = rank(source), rank(target)
    if rs is None or rt is None:
        return False
    return rt < rs


def check(root):
    problems = []
    for top in ("src", "tests"):
        base = os.path.join(root, top)
        for dirpath, _, files in os.walk(base):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, base).replace(os.sep, "/")
                if top == "src":
                    source = folder_of(rel)
                else:
                    sub = os.path.dirname(rel)
                    source = TEST_FILES.get(rel) or TEST_FOLDERS.get(sub) or (
                        sub if sub in RANKS or sub.startswith("platform/") else None)
                    if source is None:
                        source = folder_of(rel)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for inc in INCLUDE.findall(text):
                    if not os.path.exists(os.path.join(root, "src", inc)):
                        continue  # a header beside the file, or of the test harness
                    target = folder_of(inc)
                    if rel in TEST_FILES:
                        ok = allowed(source, target)
                    elif source == "platform" and top == "tests":
                        ok = target.startswith("platform/")
                    elif source.startswith("platform/") and top == "tests":
                        ok = target.startswith("platform/")
                    else:
                        ok = allowed(source, target)
                    if not ok:
                        problems.append(f"{top}/{rel}: includes \"{inc}\" ({target}) from {source}")
    return problems


def self_test():
    with tempfile.TemporaryDirectory() as root:
        for rel, text in {
            "src/shell/frmMain.h": "",
            "src/data/DBObj.h": "",
            "src/data/Planted.cpp": '#include "data/DBObj.h"\n#include "shell/frmMain.h"\n',
        }.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w") as f:
                f.write(text)
        problems = check(root)
        if len(problems) == 1 and "shell/frmMain.h" in problems[0]:
            print("a planted upward include is caught:", problems[0])
            return 0
        print("the planted upward include was not caught:", problems)
        return 1


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--self-test":
        return self_test()
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) reach from a lower layer into a higher one")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
