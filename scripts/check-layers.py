#!/usr/bin/env python3
"""Checks the include graph of src/ against the layer order of the areas.

An area may include its own headers and those of the areas on lower layers; an include
into a higher layer, or into another area of the same layer, is an arrow up and fails
the check. Every folder of src/ must have its place in the order.

Windows live in the areas' ui/ folders: with --widgets, the folder of Qt's widget headers
(QtWidgets), a file of src/ outside a ui/ folder (app aside) that includes a widget header
fails the check instead.

    check-layers.py [SRC]                  check SRC (default: the src/ beside this script)
    check-layers.py --widgets DIR [SRC]    check that only ui/ folders include widget headers
    check-layers.py --self-test
"""

import os
import re
import sys
import tempfile

# Lowest first; the areas of one layer do not include each other.
LAYERS = [
    ["platform"],
    ["frame"],
    ["database"],
    ["masterdata"],
    ["documents"],
    ["printing", "registers"],
    ["auxdocs", "jpk"],
    ["taxbook"],
    ["issuing"],
    ["mainwindow"],
    ["app"],
]

LAYER_OF = {area: level for level, areas in enumerate(LAYERS) for area in areas}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".h", ".cpp")
# The dialogs of Qt's print support are widgets too, though they live beside QPrinter.
PRINT_DIALOGS = {"QAbstractPrintDialog", "QPageSetupDialog", "QPrintDialog",
                 "QPrintPreviewDialog", "QPrintPreviewWidget"}


def area_of(path, src):
    """The area (first folder under src) that holds path, or None outside src."""
    relative = os.path.relpath(path, src)
    if relative.startswith(".."):
        return None
    return relative.split(os.sep)[0]


def included_area(header, quote, including_file, src):
    """The area of the header an include names; None for a header outside src (Qt, the
    standard library, other libraries)."""
    if quote == '"':
        beside = os.path.normpath(os.path.join(os.path.dirname(including_file), header))
        if os.path.exists(beside):
            return area_of(beside, src)
    first = header.split("/")[0]
    if "/" in header and os.path.isdir(os.path.join(src, first)):
        return first
    return None


def arrows_up(src):
    """Every include that breaks the order, as readable lines."""
    problems = []
    for entry in sorted(os.listdir(src)):
        if os.path.isdir(os.path.join(src, entry)) and entry not in LAYER_OF:
            problems.append(f"{entry}: an area without a place in the layer order")
    for path, number, quote, header in includes(src):
        area = area_of(path, src)
        if area not in LAYER_OF:
            continue
        target = included_area(header, quote, path, src)
        if target is None or target == area or target not in LAYER_OF:
            continue
        if LAYER_OF[target] >= LAYER_OF[area]:
            where = os.path.relpath(path, src)
            problems.append(f"{where}:{number}: {area} includes {header}"
                            f" of {target}, which is not below it")
    return problems


def includes(src):
    """Every include of the areas' sources: (path, line number, quote, header)."""
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if match:
                        yield path, number, match.group(1), match.group(2)


def widget_headers(qt_widgets):
    """The names of the widget headers: those in Qt's QtWidgets folder and the print
    dialogs."""
    names = {name for name in os.listdir(qt_widgets) if not name.endswith(".h")}
    return names | PRINT_DIALOGS


def widgets_outside_ui(src, widgets):
    """Every include of a widget header by a file outside a ui/ folder, app aside."""
    problems = []
    for path, number, quote, header in includes(src):
        relative = os.path.relpath(path, src)
        parts = relative.split(os.sep)
        if parts[0] == "app" or "ui" in parts[:-1] or quote != "<":
            continue
        if header.startswith("QtWidgets/") or header in widgets:
            problems.append(f"{relative}:{number}: includes the widget header {header}"
                            " outside a ui/ folder")
    return problems


def self_test():
    """The check finds an arrow up, an include across one layer and an unknown area, and
    passes a tree that keeps the order."""
    with tempfile.TemporaryDirectory() as src:
        def write(path, text):
            full = os.path.join(src, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as file:
                file.write(text)

        write("documents/numeration.h", "#pragma once\n")
        write("documents/ui/numbering.h", '#include "../numeration.h"\n')
        write("masterdata/vendor.h", "#include <QString>\n#include <frame/inifile.h>\n")
        write("frame/inifile.h", "#pragma once\n")
        write("registers/model.h", "#include <documents/numeration.h>\n")
        if arrows_up(src):
            print("self-test: a tree in order was refused:", *arrows_up(src), sep="\n")
            return 1
        cases = {
            "masterdata/ui/vendorform.cpp": '#include <documents/ui/numbering.h>\n',
            "masterdata/quoted.cpp": '#include "../documents/numeration.h"\n',
            "printing/printout.cpp": '#include <registers/model.h>\n',
            "widgets/thing.h": "#pragma once\n",
        }
        for path, text in cases.items():
            write(path, text)
            found = arrows_up(src)
            if len(found) != 1:
                print(f"self-test: {path} gave {len(found)} findings:", *found, sep="\n")
                return 1
            os.remove(os.path.join(src, path))
            if path.startswith("widgets/"):
                os.rmdir(os.path.join(src, "widgets"))
        widgets = {"QDialog", "QWidget"} | PRINT_DIALOGS
        write("printing/ui/preview.cpp", "#include <QDialog>\n#include <QPrintDialog>\n")
        write("app/main.cpp", "#include <QWidget>\n")
        write("printing/printout.cpp", "#include <QPrinter>\n")
        if widgets_outside_ui(src, widgets):
            print("self-test: windows in ui/ were refused:",
                  *widgets_outside_ui(src, widgets), sep="\n")
            return 1
        for text in ("#include <QWidget>\n", "#include <QPrintDialog>\n",
                     "#include <QtWidgets/QDialog>\n"):
            write("printing/printout.cpp", text)
            found = widgets_outside_ui(src, widgets)
            if len(found) != 1:
                print(f"self-test: {text.strip()} outside ui/ gave {len(found)} findings:",
                      *found, sep="\n")
                return 1
    print("self-test passed")
    return 0


def main(arguments):
    if arguments[:1] == ["--self-test"]:
        return self_test()
    if arguments[:1] == ["--widgets"] and len(arguments) >= 2:
        here = os.path.dirname(os.path.abspath(__file__))
        src = os.path.abspath(arguments[2] if len(arguments) > 2
                              else os.path.join(here, "..", "src"))
        problems = widgets_outside_ui(src, widget_headers(arguments[1]))
        for problem in problems:
            print(problem)
        if problems:
            print(f"{len(problems)} widget header(s) included outside a ui/ folder")
            return 1
        print("only the ui/ folders include widget headers")
        return 0
    here = os.path.dirname(os.path.abspath(__file__))
    src = os.path.abspath(arguments[0] if arguments else os.path.join(here, "..", "src"))
    problems = arrows_up(src)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) against the layer order "
              f"({' < '.join('/'.join(areas) for areas in LAYERS)})")
        return 1
    print("every include keeps the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
