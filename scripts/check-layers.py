#!/usr/bin/env python3
"""Checks that the build files are the dependency picture of the tree.

Reads every CMakeLists.txt for its targets (sources and link lists) and every
source and header for its includes of the project's own files, then fails when
- a file includes a header of a library that the file's own target does not
  link (a library must name it in its own link list; a program, module or
  test may reach it through the libraries it links),
- a library links a project library none of its files include (the link
  lists say what each library uses, nothing more),
- the libraries' link lists make a circle.
A header belongs to the library that compiles the source of the same stem
beside it, else to the one library of its folder. Usage: check-layers.py [ROOT]
"""
import os
import re
import sys

COMMANDS = {"qv_library", "qv_program", "qv_wine_dll", "qv_test", "add_library", "add_executable",
            "target_link_libraries", "target_sources", "target_include_directories"}
KEYWORDS = {"SOURCES", "LIBS", "SPEC", "VERSION", "GUI", "NO_DISPLAY", "SELF_REGISTER", "TEST_MODULE",
            "PUBLIC", "PRIVATE", "INTERFACE", "STATIC", "SHARED", "OBJECT"}
SOURCE_EXT = (".cpp", ".c", ".h")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


class Target:
    def __init__(self, name, kind, folder):
        self.name = name
        self.kind = kind  # library, interface, object, program, module, test
        self.folder = folder
        self.sources = []
        self.links = []
        self.include_dirs = []

    def is_library(self):
        return self.kind in ("library", "interface", "object")


def cmake_commands(text):
    """Yields (command, [arguments]) of a CMake file, comments removed."""
    text = re.sub(r"#[^\n]*", "", text)
    for m in re.finditer(r"\b([A-Za-z_][A-Za-z0-9_]*)\s*\(", text):
        name = m.group(1)
        if name not in COMMANDS:
            continue
        depth, i = 1, m.end()
        while depth and i < len(text):
            depth += {"(": 1, ")": -1}.get(text[i], 0)
            i += 1
        yield name, re.findall(r'"[^"]*"|[^\s()]+', text[m.end():i - 1])


def read_targets(root):
    targets = {}
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith(".") and d != "build")
        if "CMakeLists.txt" not in files:
            continue
        rel = os.path.relpath(folder, root).replace(os.sep, "/")
        rel = "" if rel == "." else rel
        with open(os.path.join(folder, "CMakeLists.txt")) as f:
            text = f.read()

        def path(arg):
            arg = arg.replace("${PROJECT_SOURCE_DIR}", root).replace("${CMAKE_CURRENT_SOURCE_DIR}", folder)
            return os.path.relpath(os.path.normpath(os.path.join(folder, arg)), root).replace(os.sep, "/")

        for cmd, args in cmake_commands(text):
            if not args:
                continue
            name, rest = args[0], args[1:]
            if cmd in ("target_link_libraries", "target_sources", "target_include_directories"):
                t = targets.get(name)
                if t is None:
                    continue
                for a in rest:
                    if a in KEYWORDS:
                        continue
                    if cmd == "target_link_libraries":
                        t.links.append(a)
                    elif cmd == "target_sources" and a.endswith(SOURCE_EXT):
                        t.sources.append(path(a))
                    elif cmd == "target_include_directories":
                        t.include_dirs.append(path(a))
                continue
            kind = {"qv_library": "library", "qv_program": "program", "qv_wine_dll": "module",
                    "qv_test": "test", "add_executable": "program"}.get(cmd)
            if cmd == "add_library":
                kind = "interface" if "INTERFACE" in rest else "object" if "OBJECT" in rest else "library"
            t = targets.setdefault(name, Target(name, kind, rel))
            if cmd == "qv_test":
                t.links.append("platform_gtest_main")
            in_libs = False
            for a in rest:
                if a == "LIBS":
                    in_libs = True
                elif a in ("SOURCES",):
                    in_libs = False
                elif a in KEYWORDS:
                    continue
                elif in_libs:
                    t.links.append(a)
                elif a.endswith(SOURCE_EXT):
                    t.sources.append(path(a))
    return targets


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    targets = read_targets(root)
    libraries = {n: t for n, t in targets.items() if t.is_library()}

    # Which target owns each file: sources by their target, headers by the stem
    # of a source beside them, else by the one library of their folder.
    compiled_by = {}
    for t in targets.values():
        for s in t.sources:
            compiled_by.setdefault(s, []).append(t)
    owner = {}
    by_folder = {}
    for t in libraries.values():
        by_folder.setdefault(t.folder, []).append(t)
        for s in t.sources:
            stem = os.path.splitext(s)[0]
            owner.setdefault(stem + ".h", t)
    files = []
    for folder, dirs, names in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith(".") and d != "build")
        for n in sorted(names):
            if n.endswith(SOURCE_EXT):
                files.append(os.path.relpath(os.path.join(folder, n), root).replace(os.sep, "/"))
    for f in files:
        if f in owner or not f.endswith(".h"):
            continue
        folder = os.path.dirname(f)
        owners = [t for t in by_folder.get(folder, []) if t.kind != "object"]
        if len(owners) == 1:
            owner[f] = owners[0]
    angle_dirs = [d for t in targets.values() for d in t.include_dirs]

    def resolve(f, kind, inc):
        cands = [inc] if kind == "<" else [os.path.normpath(os.path.join(os.path.dirname(f), inc)), inc]
        cands += [d + "/" + inc for d in angle_dirs]
        for c in cands:
            c = c.replace(os.sep, "/")
            if os.path.isfile(os.path.join(root, c)):
                return c
        return None

    def closure(t, through_all):
        """The libraries a target links: directly (through aggregates that have
        no sources of their own) or, for programs, modules and tests, at any depth."""
        seen, todo = set(), list(t.links)
        while todo:
            n = todo.pop()
            if n in seen or n not in libraries:
                continue
            seen.add(n)
            lib = libraries[n]
            if through_all or not lib.sources or lib.kind == "object":
                todo.extend(lib.links)
        return seen

    errors = []
    used = {n: set() for n in libraries}
    for f in files:
        users = list(compiled_by.get(f, []))
        if f in owner and owner[f] not in users:
            users.append(owner[f])
        if not users:
            continue
        with open(os.path.join(root, f), errors="replace") as fh:
            text = fh.read()
        for kind, inc in INCLUDE.findall(text):
            target_file = resolve(f, kind, inc)
            if target_file is None:
                continue
            lib = owner.get(target_file)
            if lib is None:
                continue
            for t in users:
                if lib is t:
                    continue
                if t.is_library():
                    used[t.name].add(lib.name)
                if lib.name not in closure(t, not t.is_library()):
                    errors.append("%s includes %s of %s, which %s does not link" % (f, inc, lib.name, t.name))

    for n, t in sorted(libraries.items()):
        if not t.sources or t.kind == "object":
            continue
        direct = closure(t, False)
        for link in t.links:
            if link in libraries and link not in used[n] and not (set(closure(libraries[link], False)) & used[n]):
                errors.append("%s links %s, which none of its files include" % (n, link))

    # Circles among the libraries' link lists (Tarjan's strongly connected components).
    index, low, stack, on, counter, circles = {}, {}, [], set(), [0], []

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in libraries[v].links:
            if w not in libraries:
                continue
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1 or v in libraries[v].links:
                circles.append(sorted(comp))

    sys.setrecursionlimit(10000)
    for v in sorted(libraries):
        if v not in index:
            visit(v)
    for c in circles:
        errors.append("link lists make a circle: " + " -> ".join(c))

    for e in errors:
        print("check-layers: " + e)
    if errors:
        print("check-layers: %d problems" % len(errors))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
