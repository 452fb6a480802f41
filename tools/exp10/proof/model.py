"""The models of exp10's paths (*.model) and their guard against the C++ function.

A model file holds, in the function's order, each C++ statement (a line "| statement",
normalised as sources.function_statements gives it; "@name@" in it captures a literal from the
code) followed by its Gappa model (none for a statement that only moves bits the proof does not
use, with a comment saying why). After "%% common" come definitions the lemmas share, then
"%% lemma NAME [cut A B ...]" sections (a Gappa goal and its hints; the doubles after "cut"
are taken as given, any double, so that the hypotheses, which another lemma proves, say what
the lemma needs of them and Gappa's certificate stays small) and "%% hints NAME" sections, pasted into
a lemma where "@NAME@" stands alone on a line.

A "%% lanes" section (double_path.model) lists, as "| statement" lines, the statements of the
SSE2 lanes' double path (exp10_lanes.h) that are not one IEEE operation: the bit moves, loads
and the test; a "%% lanes avx2" section the same for the AVX2 lanes' (exp10_lanes_avx2.h).
Model.lanes_guard requires every other statement of the lanes to be an IEEE operation that the
scalar function performs under the same name, on the same operands, and every such scalar
operation to be in the lanes."""
import re

_CAPTURE = re.compile(r"@(\w+)@")
# One IEEE operation: `const double NAME = A op B;` in the scalar code and
# `const __m128d NAME = _mm_OP_pd(A, B);` (or `return _mm_mul_pd(A, B);`) in the lanes, A and B
# a named value, a constant of both lanes (`load(NAME)`) or a broadcast (`_mm_set1_pd(C)`).
_SCALAR_OPERATION = re.compile(r"const double (\w+) = ([\w:\[\]]+) ([-+*]) ([\w:\[\]]+);")
_LANE_OPERATORS = {"add": "+", "sub": "-", "mul": "*"}
# The lanes of each "%% lanes ..." section: its file, its register type, its intrinsics' prefix.
LANES = {
    "lanes": ("exp10_lanes.h", "__m128d", "_mm"),
    "lanes avx2": ("exp10_lanes_avx2.h", "__m256d", "_mm256"),
}


def _lane_operation(vector, prefix):
    operand = rf"(\w+|load\(\w+\)|{prefix}_set1_pd\([\w:\[\]]+\))"
    return re.compile(
        rf"(?:const {vector} (\w+) = |return ){prefix}_(add|sub|mul)_pd\({operand}, {operand}\);")


def _lane_broadcast(vector, prefix):
    """`const __m256d NAME = _mm256_set1_pd(C);`: NAME is the scalar constant C."""
    return re.compile(rf"const {vector} (\w+) = {prefix}_set1_pd\(([\w:\[\]]+)\);")


class ModelError(Exception):
    pass


class Model:
    def __init__(self, path):
        self.path = path
        self.statements = []  # (pattern text, [gappa lines])
        self.preamble = []  # the parameters' models, before the first statement
        self.common = []
        self.lemmas = {}  # name -> [lines], in file order
        self.hints = {}
        self.cuts = {}  # lemma -> the doubles it takes as given (their own lemma proves them)
        # section ("lanes", "lanes avx2") -> the lanes' statements that are not IEEE
        # operations, verbatim
        self.lanes = {}
        section = None
        current = None
        with open(path, encoding="utf-8") as f:
            for number, raw in enumerate(f, 1):
                line = raw.rstrip("\n")
                if line.startswith("%% "):
                    words = line[3:].split()
                    if words == ["common"]:
                        section, current = "common", self.common
                    elif len(words) >= 2 and words[0] == "lemma" and (
                            len(words) == 2 or words[2] == "cut"):
                        current = []
                        self.lemmas[words[1]] = current
                        self.cuts[words[1]] = words[3:]
                        section = "lemma"
                    elif " ".join(words) in LANES:
                        section, current = "lanes", []
                        self.lanes[" ".join(words)] = current
                    elif len(words) == 2 and words[0] == "hints":
                        current = []
                        self.hints[words[1]] = current
                        section = "hints"
                    else:
                        raise ModelError(f"{path}:{number}: unknown section {line!r}")
                    continue
                if section is None:
                    if line.startswith("| "):
                        self.statements.append((line[2:].strip(), []))
                    elif line.strip() and not line.startswith("#"):
                        (self.statements[-1][1] if self.statements else self.preamble).append(line)
                    continue
                if section == "lanes":
                    if line.startswith("| "):
                        current.append(line[2:].strip())
                    continue
                current.append(line)

    def guard(self, code_statements):
        """Matches the model's statements with the code's, in order. Returns the captured
        literals; raises ModelError naming the first statement that differs."""
        captured = {}
        for index in range(max(len(self.statements), len(code_statements))):
            mine = self.statements[index][0] if index < len(self.statements) else None
            theirs = code_statements[index] if index < len(code_statements) else None
            if mine is None or theirs is None:
                raise ModelError(
                    f"{self.path}: statement {index + 1}: the model has {mine!r}, the code "
                    f"{theirs!r}; update the model (and its proof) with the code")
            parts = _CAPTURE.split(mine)
            regex = "".join(re.escape(p) if i % 2 == 0 else f"(?P<{p}>[-+0-9a-fA-FxXp.]+)"
                            for i, p in enumerate(parts))
            match = re.fullmatch(regex, theirs)
            if not match:
                raise ModelError(
                    f"{self.path}: statement {index + 1} differs:\n  model: {mine}\n  code:  {theirs}\n"
                    "update the model (and its proof) with the code")
            for name, value in match.groupdict().items():
                if name in captured and captured[name] != value:
                    raise ModelError(f"{self.path}: @{name}@ is {captured[name]} and {value}")
                captured[name] = value
        return captured

    def lanes_guard(self, scalar_statements, lanes_statements, lanes_constants, section="lanes"):
        """Matches the lanes' IEEE operations with the scalar function's, operation by operation:
        each named value the same operation of the same operands (a constant of both lanes, or
        a broadcast of a constant, is the scalar constant). The lanes may order their statements
        differently (each value is computed once from named operands, so the results do not
        depend on it); any other statement must be one of the model's lines of that section
        ("%% lanes", "%% lanes avx2"), each of which must be there."""
        file_name, vector, prefix = LANES[section]
        operation = _lane_operation(vector, prefix)
        broadcast = _lane_broadcast(vector, prefix)
        set1 = re.compile(rf"{prefix}_set1_pd\(([\w:\[\]]+)\)")

        def fail(message):
            raise ModelError(f"{self.path} (the lanes, {file_name}): {message}\n"
                             "update the model (and its proof) with the code")

        scalar = {}
        for statement in scalar_statements:
            m = _SCALAR_OPERATION.fullmatch(statement)
            if m:
                scalar[m.group(1)] = (m.group(3), m.group(2), m.group(4))
        broadcasts = {}
        for statement in lanes_statements:
            b = broadcast.fullmatch(statement)
            if b:
                broadcasts[b.group(1)] = b.group(2)
        lanes = {}
        others = []
        for statement in lanes_statements:
            m = operation.fullmatch(statement)
            if not m:
                others.append(statement)  # broadcasts too: the model lists them
                continue
            name = m.group(1) or "result"  # the returned product: the scalar code's result
            operands = []
            for operand in (m.group(3), m.group(4)):
                load = re.fullmatch(r"load\((\w+)\)", operand)
                constant = set1.fullmatch(operand)
                if load:
                    if load.group(1) not in lanes_constants:
                        fail(f"{name} loads {load.group(1)}, not a constant of both lanes")
                    operand = lanes_constants[load.group(1)]
                elif constant:
                    operand = constant.group(1)
                elif operand in broadcasts:
                    operand = broadcasts[operand]
                operands.append(operand)
            if name in lanes:
                fail(f"{name} is computed twice")
            lanes[name] = (_LANE_OPERATORS[m.group(2)], *operands)
        for name in sorted(set(scalar) | set(lanes), key=lambda n: list(scalar).index(n)
                           if n in scalar else len(scalar)):
            mine, theirs = scalar.get(name), lanes.get(name)
            if mine != theirs:
                show = lambda v: f"{v[1]} {v[0]} {v[2]}" if v else "nothing"
                fail(f"{name}: the scalar code computes {show(mine)}, the lanes {show(theirs)}")
        known = self.lanes.get(section, [])
        unknown = [s for s in others if s not in known]
        if unknown:
            fail("statements the model does not know:\n  " + "\n  ".join(unknown))
        gone = [s for s in known if s not in others]
        if gone:
            fail("statements the model has and the lanes do not:\n  " + "\n  ".join(gone))

    def gappa(self, lemma, values):
        """The Gappa script of one lemma: the rounding, the model's definitions, the common
        ones, then the lemma, with every @name@ replaced from values."""
        lines = ["@rnd = float<ieee_64, ne>;"] + self.preamble
        cuts = set(self.cuts.get(lemma, ()))
        for _, gappa_lines in self.statements:
            for line in gappa_lines:
                d = re.match(r"(\w+) = rnd\(.*\);$", line)
                if d and d.group(1) in cuts:
                    # A double the lemma takes as given: its value is the hypotheses' business.
                    line = f"{d.group(1)} = rnd({d.group(1)}_given);"
                    cuts.discard(d.group(1))
                lines.append(line)
        if cuts:
            raise ModelError(f"{self.path}: lemma {lemma} cuts {sorted(cuts)}, not rounded definitions")
        lines.extend(self.common)
        for line in self.lemmas[lemma]:
            alone = re.fullmatch(r"\s*@(\w+)@\s*", line)
            if alone and alone.group(1) in self.hints:
                lines.extend(self.hints[alone.group(1)])
            else:
                lines.append(line)
        text = "\n".join(line for line in lines if line.strip() and not line.lstrip().startswith("#"))

        def substitute(match):
            name = match.group(1)
            if name not in values:
                raise ModelError(f"{self.path}: no value for @{name}@ in lemma {lemma}")
            return str(values[name])

        # Gappa's own @FIX/@FLT predicates are not placeholders: they are followed by "(".
        return re.sub(r"@(\w+)@", substitute, text) + "\n"
