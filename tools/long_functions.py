#!/usr/bin/env python3
"""Lists the functions of engine/, game/ and app/ that run over 80 lines.

A function may be longer when the comment just above it says why, in a sentence with the word
"long" in it ("Long because it is one table of ..."): most long functions can be split into named
steps, and the few that cannot should say so where a reader meets them.

    python3 tools/long_functions.py            every function over 80 lines, longest first
    python3 tools/long_functions.py --check    only those without a reason; exit 1 if any

Reads the code with a small scanner (comments, strings and braces), not a compiler: a function
is a brace block whose header has a parameter list, at the top of a file, a namespace or a class.
"""
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
FOLDERS = ("engine", "game", "app")
LIMIT = 80
SCOPE = re.compile(r"\b(namespace|class|struct|union|enum|extern)\b")
CONTROL = re.compile(r"^\s*(if|for|while|switch|do|else|return|case)\b")
NAME = re.compile(r"([~\w:]+(?:operator\s*[^\s(]+)?)\s*\($")


def code_only(text):
    """The text with comments, string and character literals blanked (newlines kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == "R" and text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(" " * (j + 1 - i))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def functions(path):
    """(name, first line, line count) of each function defined in the file."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    code = re.sub(r"(?m)^[ \t]*#.*$", lambda m: " " * len(m.group(0)), code_only(text))
    found = []
    stack = []  # "scope", "function" or "block" per open brace
    header_start = 0
    line_of = lambda pos: code.count("\n", 0, pos) + 1  # noqa: E731
    for pos, c in enumerate(code):
        if c in ";}" and all(s == "scope" for s in stack):
            if c == "}" and stack:
                stack.pop()
            header_start = pos + 1
            continue
        if c == "{":
            if all(s == "scope" for s in stack):
                header = code[header_start:pos]
                kind = "block"
                if "(" in header and not CONTROL.match(header) and "=" not in header.split("(")[0]:
                    kind = "function"
                elif SCOPE.search(header.split("(")[0]):
                    kind = "scope"
                if kind == "function":
                    lead = re.match(r"(\s|(public|private|protected)\s*:(?!:))*", header)
                    start = header_start + lead.end()
                    before = header[: header.index("(")].rstrip() + "("
                    m = NAME.search(before)
                    found.append([m.group(1) if m else "?", line_of(start), pos])
                stack.append(kind)
                header_start = pos + 1
            else:
                stack.append("block")
        elif c == "}" and stack:
            kind = stack.pop()
            if kind == "function" and all(s == "scope" for s in stack):
                found[-1][2] = line_of(pos) - found[-1][1] + 1
                header_start = pos + 1
    return text.split("\n"), [tuple(f) for f in found]


def has_reason(lines, first):
    """Whether the comment lines just above line `first` (1-based) say why it is long."""
    i = first - 2
    while i >= 0 and lines[i].strip().startswith("//"):
        if "long" in lines[i].lower():
            return True
        i -= 1
    return False


def main(argv):
    check = "--check" in argv[1:]
    long_ones = []
    for folder in FOLDERS:
        for base, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(base, name)
                lines, found = functions(path)
                for function, first, count in found:
                    if count > LIMIT:
                        reason = has_reason(lines, first)
                        where = os.path.relpath(path, ROOT)
                        long_ones.append((count, f"{where}:{first}", function, reason))
    long_ones.sort(reverse=True)
    unexplained = [f for f in long_ones if not f[3]]
    for count, where, function, reason in unexplained if check else long_ones:
        print(f"{where}: {function}: {count} lines" + ("" if reason else ", no reason above it"))
    if check:
        print(f"long functions: {len(long_ones)} over {LIMIT} lines, {len(unexplained)} without "
              "a reason above them")
    return 1 if check and unexplained else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
