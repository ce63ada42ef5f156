#!/usr/bin/env python3
"""Checks that the README stays short and that every figure it states has its source.

A figure is a number in the README's prose (outside code blocks and `code`), such as
"535,69", "2 320" or "18 min". Every paragraph, list item or table row that states one
names its source with a footnote, "[^key]", defined on a line of its own:

    [^key]: test `Suite.Name`                 a test of tests/ (TEST, TEST_F or TEST_P)
    [^key]: record `path` "text"              the line of a file of the repository that
                                              holds "text" (the benchmark's last run,
                                              the suite's measured times)

Each figure of such a block must stand in one of the sources the block names: in the file
that defines the test, or on the record's line. A figure stands there in its own digits,
thousands' blanks left out and a decimal comma or point alike ("2 320" as 2320, "535,69"
as 535,69, 535.69 or 53569 grosze). A few names hold digits without stating a figure
("Qt 6", "JPK_VAT (2)"): they are listed in NAMES below.

    check-readme.py [ROOT]          check ROOT/README.md (default: this script's repository)
    check-readme.py --self-test
"""

import os
import re
import sys
import tempfile

MAX_LINES = 400
# Digits that are part of a name, not a figure.
NAMES = [
    r"Qt 6", r"Firebird 3", r"Debian 12", r"C\+\+17", r"JPK_VAT\s*\(2\)", r"JPK_FA\s*\(1\)",
    r"JPK_V7M", r"JPK_V7K", r"UTF-8", r"WIN1250", r"PBKDF2", r"SHA256", r"art\. \d+\w*(\(\d+\))?",
    r"K_\d+", r"P_\d+(_\d+)?", r"libicu\w*", r"x86_64", r"CC BY \d\.\d",
]
NAME = re.compile("|".join(NAMES))
CODE_SPAN = re.compile(r"`[^`]*`")
LINK_TARGET = re.compile(r"\]\([^)]*\)")
REFERENCE = re.compile(r"\[\^([\w-]+)\]")
DEFINITION = re.compile(r"^\[\^([\w-]+)\]:\s*(.*)$")
FIGURE = re.compile(r"(?<![\w.,])\d+(?:[  ]\d{3})*(?:[,.]\d+)?(?![\w])")
TEST_SOURCE = re.compile(r"^test\s+`([\w/]+)\.(\w+)(?:/\w+)?`")
RECORD_SOURCE = re.compile(r'^record\s+`([^`]+)`\s+"([^"]+)"')


def normal(figure):
    """The digits of a figure with one decimal separator: "2 320" -> "2320",
    "535,69" -> "535.69"."""
    return re.sub(r"[  ]", "", figure).replace(",", ".")


def forms(figure):
    """The ways a source may write a figure."""
    plain = normal(figure)
    found = {plain, plain.replace(".", ",")}
    if "." in plain:
        found.add(plain.replace(".", ""))
    return found


def figures_in(line):
    """The figures of a prose line."""
    text = LINK_TARGET.sub("]", CODE_SPAN.sub(" ", line))
    text = REFERENCE.sub(" ", text)
    text = NAME.sub(" ", text)
    return [match.group(0) for match in FIGURE.finditer(text)]


def holds(text, figure):
    """Whether a source text holds the figure (its thousands' blanks dropped)."""
    squeezed = re.sub(r"(?<=\d)[  ](?=\d{3})", "", text)
    for form in forms(figure):
        if re.search(r"(?<![\d])" + re.escape(form) + r"(?![\d])", squeezed):
            return True
    return False


def test_file(root, suite, name):
    """The file of tests/ that defines the test, or None."""
    suite = suite.split("/")[-1]
    pattern = re.compile(r"\bTEST(?:_F|_P)?\(\s*" + re.escape(suite) + r"\s*,\s*"
                         + re.escape(name) + r"\s*\)")
    for folder, _, files in os.walk(os.path.join(root, "tests")):
        for file in files:
            if file.endswith((".cpp", ".h")):
                path = os.path.join(folder, file)
                with open(path, encoding="utf-8", errors="replace") as handle:
                    if pattern.search(handle.read()):
                        return path
    return None


def source_text(root, definition):
    """(text the figures must stand in, problem): the text a footnote's source gives."""
    match = TEST_SOURCE.match(definition)
    if match:
        path = test_file(root, match.group(1), match.group(2))
        if not path:
            return None, f"no test {match.group(1)}.{match.group(2)} in tests/"
        with open(path, encoding="utf-8", errors="replace") as handle:
            return handle.read(), None
    match = RECORD_SOURCE.match(definition)
    if match:
        path = os.path.join(root, match.group(1))
        if not os.path.isfile(path):
            return None, f"no file {match.group(1)}"
        with open(path, encoding="utf-8", errors="replace") as handle:
            lines = [line for line in handle if match.group(2) in line]
        if not lines:
            return None, f'no line of {match.group(1)} holds "{match.group(2)}"'
        return "".join(lines), None
    return None, "a source is a test (test `Suite.Name`) or a record (record `path` \"text\")"


def blocks(lines):
    """(first line's number, text) of each block of prose: a paragraph, a list item with
    the lines that continue it, a heading or a table row; code blocks, indented code
    and footnote definitions left out. A list item's marker is no figure."""
    found = []
    current = None
    fenced = False
    for number, line in enumerate(lines, 1):
        if line.startswith("```"):
            fenced = not fenced
            current = None
            continue
        if fenced or DEFINITION.match(line) or not line.strip():
            current = None
            continue
        if line.startswith("    ") and current is None:
            continue
        item = re.match(r"^(\s*)(?:[-*]|\d+\.)\s+(.*)$", line)
        if item or line.startswith(("#", "|")):
            text = item.group(2) if item else line
            current = [number, text]
            found.append(current)
            if line.startswith(("#", "|")):
                current = None
        elif current is not None:
            current[1] += "\n" + line
        else:
            current = [number, line]
            found.append(current)
    return [(number, text) for number, text in found]


def problems(root):
    path = os.path.join(root, "README.md")
    with open(path, encoding="utf-8") as handle:
        lines = handle.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    found = []
    if len(lines) >= MAX_LINES:
        found.append(f"README.md has {len(lines)} lines; it stays under {MAX_LINES}")
    definitions = {}
    for number, line in enumerate(lines, 1):
        match = DEFINITION.match(line)
        if match:
            definitions[match.group(1)] = (number, match.group(2))
    sources = {}
    for key, (number, definition) in definitions.items():
        text, problem = source_text(root, definition)
        if problem:
            found.append(f"README.md:{number}: [^{key}]: {problem}")
        sources[key] = text
    for number, text in blocks(lines):
        keys = REFERENCE.findall(text)
        for key in keys:
            if key not in definitions:
                found.append(f"README.md:{number}: [^{key}] is not defined")
        figures = figures_in(text)
        if not figures:
            continue
        if not keys:
            found.append(f"README.md:{number}: {', '.join(figures)} without a source")
            continue
        texts = [sources[key] for key in keys if sources.get(key)]
        if not texts:
            continue
        for figure in figures:
            if not any(holds(text, figure) for text in texts):
                found.append(f"README.md:{number}: {figure} stands in none of "
                             f"{', '.join('[^' + key + ']' for key in keys)}")
    return found


def self_test():
    ok = True
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "tests", "jpk"))
        with open(os.path.join(root, "tests", "jpk", "share_test.cpp"), "w") as f:
            f.write('TEST_F(AdvanceShare, halfGroszIsBooked)\n{\n'
                    '    EXPECT_EQ(booked, QStringLiteral("535,69"));\n    EXPECT_EQ(n, 2320);\n}\n')
        with open(os.path.join(root, "times.txt"), "w") as f:
            f.write("two cores: 41 min 12 s\neight cores: 14 min\n")
        cases = [
            ("sourced figures", "Booked 535,69 of 2 320.[^a]\n\n[^a]: test `AdvanceShare.halfGroszIsBooked`\n", 0),
            ("a record", "Two cores took 41 min.[^t]\n\n[^t]: record `times.txt` \"two cores\"\n", 0),
            ("a paragraph sourced at its end", "Booked\n535,69 of 2 320.[^a]\n\n[^a]: test `AdvanceShare.halfGroszIsBooked`\n", 0),
            ("a numbered list", "1. one\n2. two\n", 0),
            ("names and code", "Built with Qt 6 on Debian 12; `bench/run 100`.\n", 0),
            ("no source", "The suite took 18 minutes.\n", 1),
            ("a figure the source lacks", "Booked 535,68.[^a]\n\n[^a]: test `AdvanceShare.halfGroszIsBooked`\n", 1),
            ("a test that is not there", "Booked 535,69.[^a]\n\n[^a]: test `AdvanceShare.gone`\n", 1),
            ("a record line that is not there", "Took 14 min.[^t]\n\n[^t]: record `times.txt` \"one core\"\n", 1),
            ("an undefined footnote", "Took 14 min.[^x]\n", 1),
            ("an undefined footnote beside no figure", "Measured by hand.[^x]\n", 1),
            ("too long", "line\n" * MAX_LINES, 1),
        ]
        for name, text, expected in cases:
            with open(os.path.join(root, "README.md"), "w") as f:
                f.write(text)
            found = problems(root)
            if len(found) != expected:
                print(f"self-test: {name}: {len(found)} findings, {expected} expected:",
                      *found, sep="\n  ")
                ok = False
    if ok:
        print("self-test passed")
    return 0 if ok else 1


def main(arguments):
    if arguments[:1] == ["--self-test"]:
        return self_test()
    root = arguments[0] if arguments else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    found = problems(root)
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
