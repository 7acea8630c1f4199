#!/usr/bin/env python3
"""The format check and the warning check (the build itself) on scratch
copies: clean code passes, a planted difference or warning fails."""
import os
import shutil
import subprocess
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

CLEAN = """#include "planted/Planted.h"

int Planted(int value) {
    if (value > 0) {
        return value * 2;
    }
    return 0;
}
"""


class ScratchTree(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.root)

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)


class FormatCheckTest(ScratchTree):
    def setUp(self):
        super().setUp()
        shutil.copy(os.path.join(ROOT, ".clang-format"), self.root)
        self.write("planted/Planted.h", "#pragma once\n\nint Planted(int value);\n")
        self.write("planted/Planted.cpp", CLEAN)

    def check(self):
        r = subprocess.run(["bash", os.path.join(ROOT, "scripts", "check-format.sh"), self.root],
                           capture_output=True, text=True)
        return r.returncode, r.stdout

    def test_formatted_files_pass(self):
        self.assertEqual(self.check(), (0, ""))

    def test_planted_differences_fail(self):
        cases = [
            ("indent", CLEAN.replace("        return value * 2;", "      return value * 2;")),
            ("include order", '#include <vector>\n#include <string>\n' + CLEAN[CLEAN.index("\n") + 1:]),
            ("long line", CLEAN.replace("value * 2", "value * 2 + " + " + ".join(["value"] * 25))),
        ]
        for name, text in cases:
            with self.subTest(name):
                self.write("planted/Planted.cpp", text)
                rc, out = self.check()
                self.assertEqual(1, rc, out)
                self.assertIn("planted/Planted.cpp differs from .clang-format", out)
                self.assertNotIn("Planted.h", out)


class WarningCheckTest(ScratchTree):
    """A library of one file, built by the project's own toolchain and helpers."""

    def setUp(self):
        super().setUp()
        self.write("CMakeLists.txt", """cmake_minimum_required(VERSION 3.20)
set(CMAKE_TOOLCHAIN_FILE %(root)s/cmake/WineToolchain.cmake)
project(planted CXX)
include(%(root)s/cmake/QuilloModules.cmake)
target_include_directories(qv_module_options INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
qv_library(planted SOURCES planted/Planted.cpp)
""" % {"root": ROOT})
        self.write("planted/Planted.h", "#pragma once\n\nint Planted(int value);\n")
        self.write("planted/Planted.cpp", CLEAN)
        build = os.path.join(self.root, "build")
        env = dict(os.environ, PATH="/usr/lib/wine:" + os.environ.get("PATH", ""))
        r = subprocess.run(["cmake", "-S", self.root, "-B", build], capture_output=True, text=True, env=env)
        self.assertEqual(0, r.returncode, r.stdout + r.stderr)
        self.env, self.build_dir = env, build

    def build(self):
        r = subprocess.run(["cmake", "--build", self.build_dir], capture_output=True, text=True, env=self.env)
        return r.returncode, r.stdout + r.stderr

    def test_clean_code_builds_and_a_planted_warning_fails(self):
        rc, out = self.build()
        self.assertEqual(0, rc, out)
        cases = [
            ("unused variable", CLEAN.replace("    if (value > 0) {", "    int unused;\n    if (value > 0) {"),
             "-Werror=unused-variable"),
            ("sign compare", CLEAN.replace("value > 0", "value > sizeof(value)"), "-Werror=sign-compare"),
        ]
        for name, text, flag in cases:
            with self.subTest(name):
                self.write("planted/Planted.cpp", text)
                rc, out = self.build()
                self.assertNotEqual(0, rc, out)
                self.assertIn(flag, out)


if __name__ == "__main__":
    unittest.main()
