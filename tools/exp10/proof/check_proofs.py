#!/usr/bin/env python3
"""Proves the error bounds of exp10's double and integer paths (see docs/exp10.md, "What is
proven"): Sollya checks every table entry's rounding and bounds each polynomial's approximation
error; Gappa proves each path's steps, in the code's order, up to the bound its rounding test
needs; coqc checks Gappa's certificates. Every constant is read from the sources.

  python3 tools/exp10/proof/check_proofs.py [--source-dir DIR] [--work-dir DIR] [--jobs N]
      [--no-coq] [--report] [--lemmas LEMMA ...] [--tamper-certificate]

Exit status 0 when everything is proven, 1 when a check fails, 2 when a tool is missing.
"""
import argparse
import concurrent.futures
import decimal
import math
import os
import re
import shutil
import subprocess
import sys
import time
from decimal import Decimal as D
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import model  # noqa: E402
import sources  # noqa: E402

PACKAGES = "gappa sollya coq libcoq-gappa libcoq-flocq"

decimal.getcontext().prec = 200


class CheckFailed(Exception):
    pass


def log2(v):
    return math.log2(float(v)) if v > 0 else float("-inf")


def binary(v):
    """An exact Gappa literal for the rational v."""
    v = Fraction(v)
    if v.denominator == 1:
        return str(v.numerator)
    d = v.denominator
    e = d.bit_length() - 1
    if d != 1 << e:
        raise ValueError("not dyadic")
    return f"{v.numerator}b-{e}"


def enclose(value, bits=200):
    """Dyadic bounds lo < value < hi, 2^-bits apart."""
    scaled = value * (D(2) ** bits)
    lo = int(scaled.to_integral_value(decimal.ROUND_FLOOR))
    return binary(Fraction(lo, 1 << bits)), binary(Fraction(lo + 1, 1 << bits))


def decimal_below(v, digits=5):
    """The largest decimal of `digits` significant digits at most v (a float > 0)."""
    exponent = math.floor(math.log10(v)) - digits + 1
    mantissa = math.floor(v / 10.0 ** exponent)
    while Fraction(mantissa) * Fraction(10) ** exponent > Fraction(v):
        mantissa -= 1
    return f"{mantissa}e{exponent}"


def hexd(v):
    return float.hex(float(v))


def find_sources(source_dir):
    """The exp10 sources: src/exp10/ if it exists, else src/props/."""
    for sub in ("src/exp10", "src/props"):
        folder = os.path.join(source_dir, sub)
        if os.path.exists(os.path.join(folder, "exp10.cpp")):
            return folder
    raise CheckFailed(f"no exp10.cpp under {source_dir}/src")


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def bits_to_double(b):
    import struct
    return struct.unpack("<d", struct.pack("<Q", b))[0]


def exact(v):
    """v (a double or an integer) as an exact Sollya or Gappa expression."""
    if isinstance(v, int):
        return str(v)
    return float.hex(v)


def ceil_dyadic(v, bits):
    return Fraction(int((v * D(2) ** bits).to_integral_value(decimal.ROUND_CEILING)), 1 << bits)


class Sources:
    """What the proofs read from the tree."""

    def __init__(self, source_dir):
        folder = find_sources(source_dir)
        self.folder = folder
        self.cpp = read(os.path.join(folder, "exp10.cpp"))
        # "%% lanes" section -> the text of its lanes' header, for the headers that exist
        self.lanes = {}
        for section, (file_name, _, _) in model.LANES.items():
            path = os.path.join(folder, file_name)
            if os.path.exists(path):
                self.lanes[section] = read(path)
        self.tables = sources.constants(read(os.path.join(folder, "exp10_tables.h")))
        self.consts = {}
        for name in sorted(os.listdir(folder)):
            if name.endswith((".h", ".cpp")) and name.startswith("exp10"):
                for key, value in sources.constants(read(os.path.join(folder, name))).items():
                    self.consts.setdefault(key, value)

    def statements(self, signature):
        return sources.function_statements(self.cpp, signature)

    def lane_statements(self, section):
        return sources.function_statements(self.lanes[section], LANES_SIGNATURES[section])


# ---- Sollya: the tables' roundings and the polynomials' errors ----

def sollya_tables_script(tb):
    """A Sollya script that prints MISMATCH for every table entry that is not the rounding its
    comment in the tables header states, then DONE."""
    lines = [
        "prec = 3000!;",
        "procedure check(name, computed, stated) {",
        "  if (computed != stated) then print(\"MISMATCH\", name);",
        "};",
    ]
    add = lines.append
    hi, lo = tb["kLog2Of10Fixed"]
    add(f'check("kLog2Of10Fixed", nearestint(log2(10) * 2^126), {hi} * 2^64 + {lo});')
    add(f'check("kA1", nearestint(log(2) / 128 * 2^71), {tb["kA1"]});')
    for n in range(2, len(tb["kA"])):
        add(f'check("kA[{n}]", nearestint((log(2) / 128)^{n} / {math.factorial(n)} * 2^80), {tb["kA"][n]});')
    for n in range(2):
        add(f'check("kA[{n}]", 0, {tb["kA"][n]});')
    rows = len(tb["kExp2Fixed"])
    for j, (h, l) in enumerate(tb["kExp2Fixed"]):
        add(f'check("kExp2Fixed[{j}]", nearestint(2^({j} / {rows}) * 2^127), {h} * 2^64 + {l});')
    add(f'check("kScaledLog2Of10", round(256 * log2(10), D, RN), {exact(tb["kScaledLog2Of10"])});')
    add(f'check("kShifter", 3 * 2^51, {exact(tb["kShifter"])});')
    s1, s2, s3 = (exact(tb[n]) for n in ("kStep1", "kStep2", "kStep3"))
    add("step = log10(2) / 256;")
    add(f'check("kStep1", round(step, 34, RN), {s1});')
    add(f'check("kStep2", round(step - {s1}, 34, RN), {s2});')
    add(f'check("kStep3", round(step - {s1} - {s2}, D, RN), {s3});')
    for n, c in enumerate(tb["kC"]):
        stated = "0" if n < 2 else f"round(log(10)^{n} / {math.factorial(n)}, D, RN)"
        add(f'check("kC[{n}]", {stated}, {exact(c)});')
    count = len(tb["kExp2Ln10"])
    for j, (t_hi, t_lo, a_hi, a_lo) in enumerate(tb["kExp2Ln10"]):
        t = f"2^({j} / {count})"
        add(f'check("kExp2Ln10[{j}][0]", round({t}, D, RN), {exact(t_hi)});')
        add(f'check("kExp2Ln10[{j}][1]", round({t} - {exact(t_hi)}, D, RN), {exact(t_lo)});')
        add(f'check("kExp2Ln10[{j}][2]", round({t} * log(10), 26, RN), {exact(a_hi)});')
        add(f'check("kExp2Ln10[{j}][3]", round({t} * log(10) - {exact(a_hi)}, D, RN), {exact(a_lo)});')
    limbs = tb["kConstLimbs"]
    for name, value, integer in (("kLog2Of10Fraction", "log2(10)", tb["kLog2Of10Integer"]),
                                 ("kLn2Fraction", "log(2)", 0)):
        whole = 0
        for limb in tb[name]:
            whole = (whole << 64) | limb
        add(f'check("{name}", floor(({value} - {integer}) * 2^{64 * limbs}), {whole});')
    add(f'check("kLog2Of10Integer", floor(log2(10)), {tb["kLog2Of10Integer"]});')
    for n, p in enumerate(tb["kPowersOfTen"]):
        add(f'check("kPowersOfTen[{n}]", round(10^{n}, D, RN), {exact(p)});')
    add('print("DONE");')
    return "\n".join(lines) + "\n"


def sollya_supnorm_script(tb, r_max):
    """Sup norms of each polynomial's approximation error, as dyadic upper bounds."""
    c = tb["kC"]
    double_poly = " + ".join(f"{exact(c[n])} * x^{n}" for n in range(2, len(c)))
    a = tb["kA"]
    integer_poly = f"{tb['kA1']} * 2^-71 * x + " + " + ".join(
        f"{a[n]} * 2^-80 * x^{n}" for n in range(2, len(a)))
    return "\n".join([
        "prec = 300!;",
        "display = dyadic!;",
        f"d = supnorm({double_poly}, 10^x - 1 - x * log(10), [-{r_max}; {r_max}], absolute, 2^-20);",
        'print("double", sup(d));',
        f"i = supnorm({integer_poly}, 2^(x / 128) - 1, [-2^-60; 1 + 2^-60], absolute, 2^-20);",
        'print("integer", sup(i));',
        'print("DONE");',
    ]) + "\n"


def run_sollya(script, work, name):
    path = os.path.join(work, name + ".sollya")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script)
    proc = subprocess.run(["sollya", path], capture_output=True, text=True, stdin=subprocess.DEVNULL)
    out = proc.stdout
    if "DONE" not in out.split():
        raise CheckFailed(f"sollya {path} did not finish:\n{out}{proc.stderr}")
    return out


def parse_dyadic(text):
    m = re.fullmatch(r"(-?\d+)(?:b(-?\d+))?", text.strip())
    if not m:
        raise CheckFailed(f"not a dyadic number: {text!r}")
    e = int(m.group(2) or 0)
    return Fraction(int(m.group(1))) * (Fraction(2) ** e)


def poly_difference(names, a="u", b="Ut"):
    """(P(a) - P(b)) / (a - b) for P = sum names[n-1] x^n, as a Gappa expression."""
    terms = []
    for n, name in enumerate(names, 1):
        parts = []
        for i in range(n):
            factors = [a] * i + [b] * (n - 1 - i)
            parts.append(" * ".join(factors) if factors else "1")
        terms.append(f"{name} * ({' + '.join(parts)})")
    return " + ".join(terms)


def mulhi(a, b):
    return (a * b) >> 64


def integer_path_y(tb, j, u):
    """The integer path's y (units of 2^-126) for row j and fraction u, in the code's integer
    steps: every step is non-decreasing in u and in the row, so row 127 at u = 2^64 - 1 gives
    the largest y."""
    a = tb["kA"]
    u2 = mulhi(u, u)
    b0 = a[2] + mulhi(a[3], u)
    b1 = a[4] + mulhi(a[5], u)
    b2 = a[6] + mulhi(a[7], u)
    b12 = b1 + mulhi(u2, b2)
    q = b0 + mulhi(u2, b12)
    s = tb["kA1"] + (mulhi(q, u) >> 9)
    p = mulhi(s, u)
    t_high, t_low = tb["kExp2Fixed"][j]
    tp = t_high * p + mulhi(t_low, p)
    t126 = (t_high << 63) | (t_low >> 1)
    return t126 + (tp >> 8)


# ---- the values the models' @names@ stand for ----

DOUBLE_SIGNATURE = "detail::PathValue double_path_value(double x)"
INTEGER_SIGNATURE = "IntegerPathValue integer_path_value(double x)"
LANES_SIGNATURES = {
    "lanes": "__m128d double_path(__m128d x, __m128d *decided)",
    "lanes avx2": "__m256d double_path(__m256d x, __m256d *decided)",
}
PIECES = 64  # rows T of each path's table, split into this many intervals


def claimed_bound(cpp, label):
    """The relative error bound that exp10.cpp's header comment states for a path, as a
    decimal just below it: the double path's "Error below 2^-N y", the integer path's
    "total ... < 2^-N y"."""
    patterns = {
        "double": r"Error below 2\^(-[\d.]+) y",
        "integer": r"total \.+ < 2\^(-[\d.]+) y",
    }
    m = re.search(patterns[label], cpp)
    if not m:
        raise CheckFailed(f"exp10.cpp's header comment states no {label}-path error bound")
    return float(m.group(1)), decimal_below(2.0 ** float(m.group(1)))


def double_path_values(src, captured, eps):
    tb = src.tables
    v = dict(captured)
    for name in ("kScaledLog2Of10", "kShifter", "kStep1", "kStep2", "kStep3"):
        v[name] = hexd(tb[name])
    for n in range(2, 7):
        v[f"kC{n}"] = hexd(tb["kC"][n])
    v["margin"] = hexd(src.consts["kDoublePathBound"])
    ln10 = D(10).ln()
    big_l = D(2).ln() / ln10 / 256
    steps = sum(D(Fraction(tb[n]).numerator) / D(Fraction(tb[n]).denominator)
                for n in ("kStep1", "kStep2", "kStep3"))
    scaled = Fraction(tb["kScaledLog2Of10"])
    v["L_lo"], v["L_hi"] = enclose(big_l)
    v["Ln10_lo"], v["Ln10_hi"] = enclose(ln10)
    v["dL_lo"], v["dL_hi"] = enclose(big_l - steps, 250)
    v["dS_lo"], v["dS_hi"] = enclose(1 - D(scaled.numerator) / D(scaled.denominator) * big_l, 250)
    x_max = bits_to_double(src.consts["kDoublePathToBits"])
    x_min = bits_to_double(src.consts["kDoublePathFromBits"])
    v["x_max"] = hexd(x_max)
    v["x_min"] = hexd(x_min)
    v["x_min_fix"] = math.frexp(x_min)[1] - 1 - 52  # x_min's ulp: x's for |x| >= x_min
    v["k_max"] = math.floor(Fraction(x_max) * scaled + Fraction(1, 2))
    v["r_max"] = binary(double_r_max())
    v["t_max"] = binary(ceil_dyadic(D(2) ** (D(len(tb["kExp2Ln10"]) - 1) / len(tb["kExp2Ln10"])), 60))
    v["eps"] = binary(eps)
    v["claimed"] = claimed_bound(src.cpp, "double")[1]
    v["pieces"] = PIECES
    splits = []
    for a in range(round(math.log2(x_min)), -11):
        splits += [f"-0x1p{a}", f"0x1p{a}"]
    v["small_splits"] = ", ".join(sorted(splits, key=float.fromhex))
    return v


def double_r_max():
    """|r| <= (1/2 + 2^-35) log10(2)/256: k is the nearest integer to x 256 log2(10) but for
    the roundings of t and of the constant (Gappa proves it; Sollya's domain)."""
    big_l = D(2).ln() / D(10).ln() / 256
    return ceil_dyadic((D(1) / 2 + D(2) ** -35) * big_l, 80)


def integer_path_values(src, captured, eps):
    tb = src.tables
    v = dict(captured)
    v["kA1"] = tb["kA1"]
    for n in range(2, 8):
        v[f"kA{n}"] = tb["kA"][n]
    v["u_max"] = binary(1 - Fraction(1, 1 << 64))
    rows = len(tb["kExp2Fixed"])
    v["t_max"] = binary(ceil_dyadic(D(2) ** (D(rows - 1) / rows), 60))
    v["d_max"] = binary(integer_d_max(src, captured))
    v["eps"] = binary(eps)
    drop, test, subnormal = (int(captured[n]) for n in ("rest_drop", "rest_test", "subnormal_test"))
    v["abs_needed"] = binary(Fraction(min((1 << (test + drop)) - (1 << drop), 1 << subnormal), 1 << 126))
    v["limit80"] = binary(Fraction((1 << 64) - 1, 1 << 80))
    v["limit71"] = binary(Fraction((1 << 64) - 1, 1 << 71))
    v["limit134"] = binary(Fraction((1 << 128) - 1, 1 << 134))
    v["claimed"] = claimed_bound(src.cpp, "integer")[1]
    v["pieces"] = PIECES
    v["poly_difference"] = poly_difference([f"A{n}" for n in range(1, 8)])
    return v


def integer_d_max(src, captured):
    """|128 |x| log2(10) - (k + u)|: the fraction's truncation to 64 bits, the dropped limb
    (worth below 2^-(sh - 64), sh >= 163 for |x| < 330) and log2(10)'s rounding to 2^-126,
    times 128 |x|."""
    hi, lo = src.tables["kLog2Of10Fixed"]
    constant_error = abs(D(hi * 2 ** 64 + lo) / D(2) ** 126 - D(10).ln() / D(2).ln())
    top = src.consts["kBits330"]
    sh_min = 1075 - (top >> 52) + int(captured["sh_offset"])
    return ceil_dyadic(D(2) ** -64 + D(2) ** (64 - sh_min)
                       + 128 * D(bits_to_double(top)) * constant_error, 120)


# ---- Gappa and Coq ----

# (model file, function, values, lemmas)
MODELS = (
    ("double_path.model", DOUBLE_SIGNATURE, double_path_values,
     ("reduction", "reduction_small", "error", "error_small")),
    ("integer_path.model", INTEGER_SIGNATURE, integer_path_values, ("integer_path",)),
)

# Axioms that Coq's own real numbers rest on; a certificate may use these and nothing else.
STANDARD_AXIOMS = {
    "ClassicalDedekindReals.sig_forall_dec",
    "ClassicalDedekindReals.sig_not_dec",
    "FunctionalExtensionality.functional_extensionality_dep",
    "Classical_Prop.classic",
    "PropExtensionality.propositional_extensionality",
}


# Each split is the model's own ($ hints): no automatic splitting, which only makes a failing
# lemma slower to fail.
GAPPA_OPTIONS = ("-Eno-auto-dichotomy",)


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, stdin=subprocess.DEVNULL, **kwargs)


def gappa_prove(path):
    """Runs Gappa on one lemma; returns its error text, or '' when every goal is proven."""
    proc = run(["gappa", *GAPPA_OPTIONS, path])
    errors = [line for line in proc.stderr.splitlines() if not line.startswith("Warning:")]
    if proc.returncode != 0 or errors:
        return "\n".join(errors) or f"gappa exited with {proc.returncode}"
    return ""


def gappa_enclosures(text):
    """Gappa's enclosures of a lemma's goals when each bound is replaced by `?`: the proven
    bounds, for the report."""
    arrow = text.index("->", text.index("{"))
    close = text.index("}", arrow)
    asked = text[:arrow] + re.sub(r"(<=|>=) [-0-9a-fx.pbe+]+", "in ?", text[arrow:close]) + text[close:]
    proc = subprocess.run(["gappa", *GAPPA_OPTIONS], input=asked, capture_output=True, text=True)
    found = {}
    for line in proc.stderr.splitlines() + proc.stdout.splitlines():
        m = re.match(r"\s+(.*) in \[([-\db]+)(?: \{[^}]*\})?, ([-\db]+)(?: \{[^}]*\})?\]", line)
        if m:
            found[m.group(1)] = (parse_gappa_number(m.group(2)), parse_gappa_number(m.group(3)))
    return found


def parse_gappa_number(text):
    m = re.fullmatch(r"(-?\d+)(?:b(-?\d+))?", text)
    if not m:
        return None
    return Fraction(int(m.group(1))) * Fraction(2) ** int(m.group(2) or 0)


_UNKNOWN = re.compile(r"refine \(UNKNOWN_(\w+)\) ; finalize\.")


def certificate(gappa_v):
    """Gappa's Coq output made checkable: each rewriting hint (an equality Gappa assumes)
    proved by `ring`, each step Gappa's library cannot prove (UNKNOWN) replaced by the lemmas of
    zr_rounding.v, and the axioms the proof uses printed at the end."""
    lines = gappa_v.splitlines()
    defs = {}
    for line in lines:
        m = re.match(r"(?:Definition|Notation) (\w+) := (.*?)\.(?: \(\*.*)?$", line)
        if m:
            defs[m.group(1)] = m.group(2)
    out = []
    last_lemma = None
    for line in lines:
        m = re.match(r"Hypothesis (a\d+) : (.*)\.$", line)
        if m:
            out.append(f"Lemma {m.group(1)} : {m.group(2)}.")
            out.append("Proof. unfold Float1. ring. Qed.")
            continue
        m = re.match(r"Lemma (\w+) : (\w+) -> (\w+)\.$", line)
        if m:
            last_lemma = m.groups()
        u = _UNKNOWN.search(line)
        if u:
            out.append(line[:u.start()] + unknown_step(u.group(1), last_lemma, defs) + line[u.end():])
            continue
        if line.startswith("Require Import Gappa.Gappa_library."):
            # Reals first (for ring), so that Gappa's names (neg, ...) are the ones in scope.
            out.append("Require Import Reals.")
            out.append(line)
            out.append("Require Import Exp10Proof.zr_rounding.")
            continue
        out.append(line)
    out.append("Print Assumptions l1.")
    return "\n".join(out) + "\n"


def _interval(defs, name):
    m = re.fullmatch(r"\(\w+ \S+ (i\d+)\)", defs[name])
    pair = re.fullmatch(r"makepairF (f\d+) (f\d+)", defs[m.group(1)])
    bounds = []
    for f in pair.groups():
        num, exp = re.fullmatch(r"Float2 \((-?\d+)\) \((-?\d+)\)", defs[f]).groups()
        bounds.append(Fraction(int(num)) * Fraction(2) ** int(exp))
    return bounds


def unknown_step(kind, lemma, defs):
    """The proof of one step that Gappa's library lacks, from zr_rounding.v."""
    if kind == "rel_of_fix_float_zr":
        return "refine (zr27_rel _ _ _ h0 _ _ _) ; finalize."
    if kind == "float_absolute_wide_zr":
        lo, hi = _interval(defs, lemma[1])
        e = math.ceil(math.log2(max(abs(lo), abs(hi))))
        while Fraction(2) ** (e - 1) >= max(abs(lo), abs(hi)):
            e -= 1
        while Fraction(2) ** e < max(abs(lo), abs(hi)):
            e += 1
        return f"refine (zr27_abs _ _ _ ({e}) h0 _ _ _ _ _) ; finalize."
    raise CheckFailed(f"Gappa left a step that no lemma covers: UNKNOWN_{kind}")


def tampered(text, k_max):
    """The reduction's certificate with its goal |k| <= k_max changed to |k| <= k_max - 1 in the
    statement alone (the proof's steps left as they are), which coqc must refuse."""
    line = re.compile(rf"^(Definition f\d+ := Float2 \(){k_max}(\) \(0\)\.)$", re.M)
    text, count = line.subn(rf"\g<1>{int(k_max) - 1}\g<2>", text)
    if count != 1:
        raise CheckFailed(f"the reduction's certificate does not state |k| <= {k_max} once")
    return text


def coq_check(v_path, work):
    """coqc on one certificate: '' when it checks with no axiom beyond Coq's standard ones."""
    proc = run(["coqc", "-Q", work, "Exp10Proof", v_path], cwd=work)
    if proc.returncode != 0:
        return (proc.stdout + proc.stderr)[-3000:]
    text = proc.stdout
    certificate_text = read(v_path)
    if "UNKNOWN" in certificate_text:
        return "an UNKNOWN step is left"
    # A section's hypothesis would become a premise of the lemma, which Print Assumptions does
    # not show: every one must have been replaced by a proved lemma. Variables (the reals the
    # lemma is about) are the only assumptions allowed.
    assumed = re.findall(r"^\s*(Hypothesis|Hypotheses|Axiom|Parameter|Admitted|admit)\b",
                         certificate_text, re.M)
    if assumed:
        return "the certificate assumes what it does not prove: " + ", ".join(sorted(set(assumed)))
    if "Closed under the global context" in text:
        return ""
    m = re.search(r"Axioms:\n(.*)", text, re.S)
    if not m:
        return "no Print Assumptions output:\n" + text[-2000:]
    names = set(re.findall(r"^(\S+) :", m.group(1), re.M))
    extra = names - STANDARD_AXIOMS
    if extra:
        return "axioms beyond Coq's standard ones: " + ", ".join(sorted(extra))
    return ""


# ---- the check ----

def missing_tools(work):
    missing = [tool for tool in ("gappa", "sollya", "coqc") if shutil.which(tool) is None]
    if missing:
        return "not found: " + ", ".join(missing)
    probe = os.path.join(work, "libraries_probe.v")
    with open(probe, "w", encoding="utf-8") as f:
        f.write("Require Import Gappa.Gappa_library.\nFrom Flocq Require Import Core.\n")
    proc = run(["coqc", probe], cwd=work)
    if proc.returncode != 0:
        return "Coq cannot load Gappa's and Flocq's libraries:\n" + proc.stderr.strip()
    return ""


def check(args):
    started = time.monotonic()
    work = os.path.abspath(args.work_dir)
    os.makedirs(work, exist_ok=True)
    problem = missing_tools(work)
    if problem:
        print(f"check_proofs: {problem}\nInstall the Debian packages {PACKAGES} "
              "(tools/packages.txt lists them; tools/bootstrap installs them).", file=sys.stderr)
        return 2
    src = Sources(args.source_dir)
    timings = []

    def lap(what, since):
        timings.append((what, time.monotonic() - since))

    # The guard: each model's statements are the function's.
    t0 = time.monotonic()
    models = []
    for file_name, signature, values, lemmas in MODELS:
        m = model.Model(os.path.join(HERE, file_name))
        try:
            captured = m.guard(src.statements(signature))
            # The model of the lanes (double_path.model) covers every lanes header there is.
            for section in sorted(set(m.lanes) | set(src.lanes)) if m.lanes else ():
                lanes_file = model.LANES[section][0]
                if section not in src.lanes:
                    raise CheckFailed(f"{file_name} models the lanes of {lanes_file}, "
                                      "and there is no such file")
                if section not in m.lanes:
                    raise CheckFailed(f"{file_name} has no \"%% {section}\" section for "
                                      f"the lanes of {lanes_file}")
                m.lanes_guard(src.statements(signature), src.lane_statements(section),
                              sources.lane_constants(src.lanes.get("lanes", "")), section)
        except (model.ModelError, ValueError) as e:
            raise CheckFailed(str(e))
        models.append((m, captured, values, lemmas))

    # Sollya: every table entry is the rounding its comment states.
    out = run_sollya(sollya_tables_script(src.tables), work, "tables")
    mismatches = [line for line in out.splitlines() if line.startswith("MISMATCH")]
    if mismatches:
        raise CheckFailed("table entries that are not the stated rounding:\n  " +
                          "\n  ".join(mismatches))
    # Sollya: the polynomials' approximation errors.
    r_max = double_r_max()
    out = run_sollya(sollya_supnorm_script(src.tables, binary(r_max).replace("b", "b")), work, "supnorm")
    norms = dict(line.split() for line in out.splitlines() if line.split()[:1] in (["double"], ["integer"]))
    eps = {"double": parse_dyadic(norms["double"]), "integer": parse_dyadic(norms["integer"])}
    lap("Sollya: tables and sup norms", t0)

    # y < 2 on the integer path: its largest y, at row 127 and u = 2^64 - 1.
    rows = len(src.tables["kExp2Fixed"])
    y_max = integer_path_y(src.tables, rows - 1, (1 << 64) - 1)
    if y_max >= 1 << 127:
        raise CheckFailed(f"the integer path's y reaches 2 (row {rows - 1}, u = 2^64 - 1)")

    # Gappa, one lemma a process.
    t0 = time.monotonic()
    scripts = {}
    lemma_values = {}
    for (m, captured, values, lemmas), key in zip(models, ("double", "integer")):
        v = values(src, captured, eps[key])
        for lemma in lemmas:
            if args.lemmas and lemma not in args.lemmas:
                continue
            lemma_values[lemma] = v
            path = os.path.join(work, lemma + ".g")
            with open(path, "w", encoding="utf-8") as f:
                f.write(m.gappa(lemma, v))
            scripts[lemma] = path
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        results = dict(zip(scripts, pool.map(gappa_prove, scripts.values())))
    failed = {k: v for k, v in results.items() if v}
    if failed:
        raise CheckFailed("Gappa does not prove:\n" + "\n".join(
            f"  {k} ({scripts[k]}):\n    " + v.replace("\n", "\n    ") for k, v in failed.items()))
    lap("Gappa: " + ", ".join(scripts), t0)

    report = {}
    if args.report:
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            report = dict(zip(scripts, pool.map(lambda p: gappa_enclosures(read(p)), scripts.values())))

    # Coq: Gappa's certificates, checked by coqc.
    if not args.no_coq:
        t0 = time.monotonic()
        shutil.copy(os.path.join(HERE, "zr_rounding.v"), work)
        proc = run(["coqc", "-Q", work, "Exp10Proof", os.path.join(work, "zr_rounding.v")], cwd=work)
        if proc.returncode != 0:
            raise CheckFailed("zr_rounding.v does not check:\n" + proc.stdout + proc.stderr)

        def make(lemma):
            proc = run(["gappa", *GAPPA_OPTIONS, "-Bcoq", scripts[lemma]])
            if proc.returncode != 0:
                return proc.stderr
            v_path = os.path.join(work, f"cert_{lemma}.v")
            text = certificate(proc.stdout)
            if args.tamper_certificate and lemma == "reduction":
                text = tampered(text, lemma_values[lemma]["k_max"])
            with open(v_path, "w", encoding="utf-8") as f:
                f.write(text)
            return coq_check(v_path, work)

        # The largest first, so that the others fill the remaining processes.
        order = sorted(scripts, key=lambda k: -os.path.getsize(scripts[k]))
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            results = dict(zip(order, pool.map(make, order)))
        failed = {k: v for k, v in results.items() if v}
        if failed:
            raise CheckFailed("Coq does not accept:\n" + "\n".join(
                f"  {k}:\n    " + v.replace("\n", "\n    ") for k, v in failed.items()))
        lap("Coq: " + ", ".join(order), t0)

    print(f"exp10 proofs: sources {os.path.relpath(src.folder, args.source_dir)}, "
          f"{len(src.tables['kExp2Ln10'])} + {rows} table rows checked by Sollya")
    print(f"  Sollya sup norms: double path 2^{log2(eps['double']):.2f} on |r| <= {float(r_max):.5g}, "
          f"integer path 2^{log2(eps['integer']):.2f} on [-2^-60, 1 + 2^-60]")
    print(f"  integer path's largest y: 2 - 2^{log2(Fraction((1 << 127) - y_max, 1 << 126)):.2f}")
    for lemma, found in report.items():
        for term, (lo, hi) in found.items():
            width = max(abs(lo), abs(hi))
            print(f"  {lemma}: {term} in [{float(lo):.6g}, {float(hi):.6g}] (|.| <= 2^{log2(width):.2f})")
    for what, seconds in timings:
        print(f"  {seconds:6.1f} s  {what}")
    print(f"  {time.monotonic() - started:6.1f} s  in all; proven")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source-dir", default=os.path.join(HERE, "..", "..", ".."),
                        help="the project's source tree (default: this checkout)")
    parser.add_argument("--work-dir", default="exp10_proofs",
                        help="where the scripts and certificates are written")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--no-coq", action="store_true", help="Sollya and Gappa only")
    parser.add_argument("--lemmas", nargs="+", metavar="LEMMA",
                        help="only these Gappa lemmas (default: all)")
    parser.add_argument("--tamper-certificate", action="store_true",
                        help="change the goal of the reduction's certificate before coqc checks "
                             "it (to show that coqc refuses it)")
    parser.add_argument("--report", action="store_true",
                        help="also print Gappa's enclosures of each goal (the proven bounds)")
    args = parser.parse_args()
    try:
        return check(args)
    except CheckFailed as e:
        print(f"check_proofs: FAILED: {e}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
