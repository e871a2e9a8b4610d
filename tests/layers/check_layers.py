#!/usr/bin/env python3
"""Walks every #include under src/ and fails on one that points up the layer table.

The table is the one in docs/engine.md ("## Layers"), so the document and the check cannot drift:
each row names a layer, its folders under src/, the layers it may include besides itself, and the
libraries it never includes. A folder belongs to the row with the longest matching folder.

    tests/layers/check_layers.py [SOURCE_ROOT]      (ctest runs it as layers/includes)
"""
import pathlib
import re
import sys

# What a library name in the table's last column means as #include <...> paths.
LIBRARIES = {
    "SDL": re.compile(r"^SDL"),
    "GL": re.compile(r"^(GL/|GLES|EGL/|SDL_opengl)"),
    "Bullet": re.compile(r"^(btBulletDynamicsCommon\.h|btBulletCollisionCommon\.h|BulletCollision/|BulletDynamics/|LinearMath/)"),
    "ImGui": re.compile(r"^(imgui|backends/imgui)"),
    "httplib": re.compile(r"^httplib\.h$"),
    "OpenSSL": re.compile(r"^openssl/"),
    "SQLite": re.compile(r"^sqlite3\.h$"),
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def cells(line):
    return [c.strip() for c in line.strip().strip("|").split("|")]


def names(cell):
    """`a`, `b` and plain words: the names in a table cell ("-" or empty for none)."""
    return [n for n in re.findall(r"[A-Za-z0-9_/.]+", cell.replace("`", " ")) if n != "-"]


def read_table(doc):
    layers = {}
    rows = doc.split("## Layers", 1)[1].splitlines()
    table = [l for l in rows[1:] if l.startswith("|")]
    for line in table[2:]:  # the header and its rule
        layer, folders, may, never = cells(line)[:4]
        unknown = [n for n in names(never) if n not in LIBRARIES]
        if unknown:
            sys.exit(f"docs/engine.md: unknown library {unknown} in the row of {layer}")
        layers[layer] = {"folders": names(folders), "may": set(names(may)) | {layer}, "never": names(never)}
    for layer, row in layers.items():
        for other in row["may"]:
            if other not in layers:
                sys.exit(f"docs/engine.md: {layer} may include '{other}', which is no layer of the table")
    return layers


def layer_of(path, layers):
    best, best_len = None, -1
    for layer, row in layers.items():
        for folder in row["folders"]:
            if (path == folder or path.startswith(folder + "/")) and len(folder) > best_len:
                best, best_len = layer, len(folder)
    return best


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    layers = read_table((root / "docs" / "engine.md").read_text())
    src = root / "src"
    faults = []
    files = sorted(p for p in src.rglob("*") if p.suffix in (".h", ".cpp"))
    for file in files:
        here_path = file.relative_to(src).as_posix()
        here = layer_of(here_path, layers)
        if here is None:
            faults.append(f"src/{here_path}: in no layer: add its folder to the table of docs/engine.md")
            continue
        for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, target = m.groups()
            where = f"src/{here_path}:{number}"
            if kind == '"' and (src / target).exists():
                there = layer_of(target, layers)
                if there is not None and there not in layers[here]["may"]:
                    faults.append(f"{where}: {here} includes {target} of {there}, which is above it or beside it")
                continue
            for library in layers[here]["never"]:
                if LIBRARIES[library].match(target):
                    faults.append(f"{where}: {here} includes <{target}> ({library}), which it must not see")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layer table of docs/engine.md")
        return 1
    print(f"{len(files)} files, every include points down the layer table")
    return 0


if __name__ == "__main__":
    sys.exit(main())
