"""Reads what the proofs need from the C++ sources: the constants of the tables header and of
exp10.cpp, and the statements of a function, normalised, for the model's guard."""
import re

_COMMENT = re.compile(r"//[^\n]*")


def strip_comments(text):
    return _COMMENT.sub("", text)


def _number(token):
    token = token.strip()
    if re.fullmatch(r"-?0x[0-9a-fA-F.]+p[-+]?\d+", token):
        return float.fromhex(token)
    if re.fullmatch(r"0x[0-9a-fA-F]+u?", token):
        return int(token.rstrip("u"), 16)
    if re.fullmatch(r"-?\d+", token):
        return int(token)
    raise ValueError(f"not a literal: {token!r}")


def constants(text):
    """name -> value (a double, an integer, or nested lists of them) of every
    `constexpr TYPE NAME[..] = ...;` in text."""
    out = {}
    pattern = re.compile(
        r"constexpr\s+(?:double|std::uint64_t|int)\s+(\w+)((?:\[\w*\])*)\s*=\s*(.*?);", re.S)
    for name, dims, value in pattern.findall(strip_comments(text)):
        value = value.strip()
        if not dims:
            try:
                out[name] = _number(value)
            except ValueError:
                pass  # not a literal (an expression of other constants)
            continue
        tokens = re.findall(r"[{}]|[^{},\s][^{},]*", value)
        stack = [[]]
        for token in tokens:
            if token == "{":
                stack.append([])
            elif token == "}":
                done = stack.pop()
                stack[-1].append(done)
            else:
                stack[-1].append(_number(token))
        out[name] = stack[0][0]
    return out


def function_statements(text, signature):
    """The statements of the function whose definition starts with signature (up to its `{`),
    comments dropped and spaces collapsed: each ends at `;`, `{` or `}`."""
    start = text.find(signature)
    if start < 0:
        raise ValueError(f"function not found: {signature}")
    body_start = text.index("{", start + len(signature))
    depth = 0
    i = body_start
    while True:
        c = text[i]
        if c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                break
        i += 1
    body = strip_comments(text[body_start + 1:i])
    statements = []
    current = ""
    depth_paren = 0
    brace_init = 0
    for c in body:
        current += c
        if c == "(":
            depth_paren += 1
        elif c == ")":
            depth_paren -= 1
        # Braces inside an expression (an initialiser list) belong to the statement.
        if c == "{" and (depth_paren > 0 or brace_init > 0 or _ends_expression(current[:-1])):
            brace_init += 1
            continue
        if c == "}" and brace_init > 0:
            brace_init -= 1
            continue
        if c in ";{}" and depth_paren == 0:
            statement = " ".join(current.split())
            if statement:
                statements.append(statement)
            current = ""
    return statements


def _ends_expression(text):
    """True when a `{` after text opens an initialiser (after a type, `=`, `,` or a name), not a
    block (after `)`, `else` or `do`)."""
    text = text.rstrip()
    if not text:
        return False
    if text.endswith(")") or text.endswith("else") or text.endswith("do") or text.endswith(";"):
        return False
    return True


def lane_constants(text):
    """name -> the scalar constant of each `inline constexpr Both NAME{{A, A}};` of the lanes
    (exp10_lanes.h), written as the scalar code writes it (tb:: for exp10_tables::). Both lanes
    must hold the same constant."""
    out = {}
    pattern = re.compile(r"inline constexpr Both (\w+)\s*\{\s*\{([^{},]+),([^{},]+)\}\s*\}\s*;")
    for name, first, second in pattern.findall(strip_comments(text)):
        first, second = (" ".join(v.split()).replace("exp10_tables::", "tb::") for v in (first, second))
        if first != second:
            raise ValueError(f"the lanes' {name} holds {first} and {second}")
        out[name] = first
    return out
