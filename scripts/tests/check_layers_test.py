#!/usr/bin/env python3
"""The layer check on a small tree of its own: clean as written, failing on
each kind of fault planted into a copy."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-layers.py")

# Two floors and a header-only contracts library, as the tree has them.
TREE = {
    "contracts/CMakeLists.txt": "add_library(contracts INTERFACE Ids.h)\n",
    "contracts/Ids.h": "#pragma once\n",
    "low/CMakeLists.txt": "qv_library(low SOURCES\n    CLow.cpp\n    LIBS contracts ole32)\nadd_subdirectory(tests)\n",
    "low/CLow.h": '#pragma once\n#include "contracts/Ids.h"\n#include <windows.h>\n',
    "low/CLow.cpp": '#include "low/CLow.h"\n',
    "low/tests/CMakeLists.txt": "qv_test(low_tests SOURCES\n    CLowTest.cpp\n    LIBS high)\n",
    "low/tests/CLowTest.cpp": '#include "low/CLow.h"\n#include "high/CHigh.h"\n',
    "high/CMakeLists.txt": "# The upper floor.\nqv_library(high SOURCES\n    CHigh.cpp\n    LIBS low)\n",
    "high/CHigh.h": '#pragma once\n#include "low/CLow.h"\n',
    "high/CHigh.cpp": '#include "high/CHigh.h"\n',
}


class CheckLayersTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        for path, text in TREE.items():
            self.write(path, text)

    def tearDown(self):
        shutil.rmtree(self.root)

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)

    def read(self, path):
        with open(os.path.join(self.root, path)) as f:
            return f.read()

    def check(self):
        r = subprocess.run([sys.executable, CHECK, self.root], capture_output=True, text=True)
        return r.returncode, r.stdout

    def test_clean_tree_passes(self):
        self.assertEqual(self.check(), (0, ""))

    def test_planted_faults_fail(self):
        cases = [
            # an include running up: the lower floor does not link the upper one
            ("include up", "low/CLow.cpp", '#include "low/CLow.h"\n#include "high/CHigh.h"\n',
             "low/CLow.cpp includes high/CHigh.h of high, which low does not link"),
            # a header's include counts for the library that owns the header
            ("header include", "high/CHigh.h", '#pragma once\n#include "low/CLow.h"\n#include "other/COther.h"\n',
             "high/CHigh.h includes other/COther.h of other, which high does not link"),
            # a link nothing includes
            ("unused link", "high/CMakeLists.txt", "qv_library(high SOURCES\n    CHigh.cpp\n    LIBS low contracts)\n",
             "high links contracts, which none of its files include"),
            # two libraries linking each other
            ("circle", "low/CMakeLists.txt",
             "qv_library(low SOURCES\n    CLow.cpp\n    LIBS contracts high ole32)\n",
             "link lists make a circle: high -> low"),
            # a test reaches what it includes only through what it links
            ("test link", "low/tests/CMakeLists.txt", "qv_test(low_tests SOURCES\n    CLowTest.cpp\n    LIBS low)\n",
             "low/tests/CLowTest.cpp includes high/CHigh.h of high, which low_tests does not link"),
        ]
        for name, path, text, message in cases:
            with self.subTest(name):
                original = self.read(path)
                self.write(path, text)
                if name == "header include":
                    self.write("other/CMakeLists.txt", "qv_library(other SOURCES COther.cpp)\n")
                    self.write("other/COther.h", "#pragma once\n")
                    self.write("other/COther.cpp", '#include "other/COther.h"\n')
                if name == "circle":
                    self.write("low/CLow.cpp", '#include "low/CLow.h"\n#include "high/CHigh.h"\n')
                rc, out = self.check()
                self.assertEqual(rc, 1, out)
                self.assertIn(message, out)
                self.write(path, original)
                self.write("low/CLow.cpp", TREE["low/CLow.cpp"])

    def test_program_reaches_libraries_at_any_depth(self):
        self.write("app/CMakeLists.txt", "qv_program(app SOURCES\n    main.cpp\n    LIBS high)\n")
        self.write("app/main.cpp", '#include "low/CLow.h"\n#include "contracts/Ids.h"\n')
        self.assertEqual(self.check(), (0, ""))


if __name__ == "__main__":
    unittest.main()
