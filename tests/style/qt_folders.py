#!/usr/bin/env python3
"""The folders of the Qt side (src/platform/qt/<concern>/) and how they include each other.

Passes when
  - each folder is listed once in the dependency order that src/CMakeLists.txt states (the
    `foreach(concern IN ITEMS ...)` that adds them), and each has its face, <concern>.h;
  - a file of one folder includes another folder's files only through that folder's face, and
    only of a folder earlier in the order: no cycle can form;
  - the public platform (src/platform/*.h, *.cpp) includes the Qt side only through the faces.
platform/qt/testing.h, the tests' one way in, may include any header of the Qt side, and every
header includes the guard platform/qt/core/qt_side.h first.

usage: qt_folders.py SOURCE_DIR
       qt_folders.py --self-test    (the check refuses a cycle and a private include)
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"platform/qt/([^"]+)"', re.M)
ORDER = re.compile(r"foreach\(concern IN ITEMS ([^)]*)\)")


def main(root: pathlib.Path) -> int:
    problems = []
    src = root / "src"
    platform = src / "platform"
    qt = platform / "qt"
    found = ORDER.search((src / "CMakeLists.txt").read_text())
    if not found:
        print("src/CMakeLists.txt states no order of the Qt side's folders")
        return 1
    order = found.group(1).split()
    rank = {name: i for i, name in enumerate(order)}
    folders = sorted(p.name for p in qt.iterdir() if p.is_dir())
    if sorted(order) != folders or len(order) != len(set(order)):
        problems.append(f"the order {order} does not list each folder {folders} once")
    for name in folders:
        if not (qt / name / f"{name}.h").is_file():
            problems.append(f"platform/qt/{name}/ has no face {name}.h")

    def check(path: pathlib.Path, own: str | None):
        for included in INCLUDE.findall(path.read_text()):
            parts = included.split("/")
            where = path.relative_to(root)
            if len(parts) != 2:
                problems.append(f"{where}: includes platform/qt/{included}, which is in no folder")
                continue
            folder, header = parts
            if folder == own or included == "core/qt_side.h":
                continue
            if header != f"{folder}.h":
                problems.append(
                    f"{where}: includes platform/qt/{included}, private to {folder}/; "
                    f"include its face platform/qt/{folder}/{folder}.h")
            if own is not None and folder in rank and own in rank and rank[folder] >= rank[own]:
                problems.append(
                    f"{where}: {own}/ includes {folder}/, which comes after it in the order")

    for path in sorted(qt.glob("*/*")):
        if path.suffix in (".h", ".cpp"):
            check(path, path.parent.name)
    for path in sorted(platform.glob("*.h")) + sorted(platform.glob("*.cpp")):
        check(path, None)
    for problem in problems:
        print(problem)
    if not problems:
        print("Qt side: " + " < ".join(order))
    return 1 if problems else 0


def self_test() -> int:
    import tempfile

    def tree(files: dict[str, str]) -> pathlib.Path:
        root = pathlib.Path(tempfile.mkdtemp())
        files = {"src/CMakeLists.txt": "foreach(concern IN ITEMS low high)\n",
                 "src/platform/qt/low/low.h": "", "src/platform/qt/low/inner.h": "",
                 "src/platform/qt/high/high.h": "", **files}
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        return root

    cases = [
        ("through the face, downwards", 0, {
            "src/platform/qt/high/a.cpp": '#include "platform/qt/low/low.h"\n',
            "src/platform/window.cpp": '#include "platform/qt/high/high.h"\n'}),
        ("a private header of another folder", 1, {
            "src/platform/qt/high/a.cpp": '#include "platform/qt/low/inner.h"\n'}),
        ("upwards: the start of a cycle", 1, {
            "src/platform/qt/low/a.cpp": '#include "platform/qt/high/high.h"\n'}),
        ("the public platform past a face", 1, {
            "src/platform/window.cpp": '#include "platform/qt/low/inner.h"\n'}),
        ("a folder the order leaves out", 1, {"src/platform/qt/other/other.h": ""}),
    ]
    failed = 0
    for name, expected, files in cases:
        got = main(tree(files))
        print(f"{name}: {'refused' if got else 'passes'}")
        if got != expected:
            print(f"  wrong: expected it to {'be refused' if expected else 'pass'}")
            failed = 1
    return failed


if __name__ == "__main__":
    if sys.argv[1:] == ["--self-test"]:
        sys.exit(self_test())
    sys.exit(main(pathlib.Path(sys.argv[1])))
