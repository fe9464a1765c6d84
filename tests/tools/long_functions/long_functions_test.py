#!/usr/bin/env python3
"""The long-function scanner finds a long function, hears the reason above one, and is not
fooled by braces in strings, comments or initialisers."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tools"))
import long_functions  # noqa: E402


def scan(text):
    with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False) as f:
        f.write(text)
    try:
        lines, found = long_functions.functions(f.name)
        return [(name, first, count, long_functions.has_reason(lines, first))
                for name, first, count in found]
    finally:
        os.unlink(f.name)


BODY = "".join("  x += %d;\n" % i for i in range(85))


class LongFunctions(unittest.TestCase):
    def test_a_long_function_is_found_with_its_first_line_and_length(self):
        found = scan('#include "a.h"\n\nnamespace n {\nint Sum(int x) {\n' + BODY + "}\n}\n")
        self.assertEqual(found, [("Sum", 4, 87, False)])

    def test_a_comment_saying_why_it_is_long_is_its_reason(self):
        found = scan("// Long because it is one table.\nvoid T::Fill() {\n" + BODY + "}\n")
        self.assertEqual(found, [("T::Fill", 2, 87, True)])

    def test_braces_in_strings_comments_and_initialisers_are_not_functions(self):
        text = ('const char* s = "{ {";\n// }\nint table[] = {1, 2};\n'
                'class C {\n public:\n  int F() { return 1; }\n};\n'
                'void G() {\n  if (true) {\n  }\n  auto f = [] { return "}"; };\n}\n')
        self.assertEqual([(n, first, count) for n, first, count, _ in scan(text)],
                         [("F", 6, 1), ("G", 8, 5)])


if __name__ == "__main__":
    unittest.main()
