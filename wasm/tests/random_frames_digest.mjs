// random_frames_digest.mjs --seed HEX [--frames N]: the frames of
// tests/exact/random_frames_digest.cpp, drawn from the same seed by the same stream, evaluated
// through the installed package, and the same four digest lines; compare_digests.cmake holds
// them to the x86-64 exact library's.
//
// Each frame goes through the package's form that holds it as the frame lays it out:
//   - the mixture frames with four components (NC = 4): the Float64Array forms, all of one
//     routine's in one viscosityMany, enthalpyMany or molarMassMany call;
//   - one to three components: a scalar call with z cut to NC numbers;
//   - NC = 0 and -1, which the functions refuse: callFrame on the frame as the program lays it
//     out, YOUT and ISTAT as the call leaves them;
//   - the inverse-loading frames: inverseLoading(w, [a1, b1, a2, b2], NOUT), every NOUT the
//     frames draw (-1 to 6), the parameters taken from the frame's two columns.
// Where a form gives the written results alone, the rest of the frame is what a call leaves:
// the elements past the results keep their markers and ISTAT is 1 (docs/properties.md).
//
// Inputs are drawn into Float64Arrays through their bits, so that a drawn NaN keeps its
// payload where the form copies bits. Results are hashed as the program hashes them: FNV-1a
// over the 8 bytes of each YOUT element and of ISTAT, a computed NaN as 0x7FF8000000000000,
// the marker with its own bits.
import { load } from 'vk38if';

const args = process.argv.slice(2);
let seed = 0n;
let frames = 1000000;
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--seed' && i + 1 < args.length) seed = BigInt(`0x${args[++i]}`);
  else if (args[i] === '--frames' && i + 1 < args.length) frames = Number(args[++i]);
  else frames = NaN;
}
if (seed === 0n || !Number.isSafeInteger(frames) || frames < 10) {
  console.error('usage: random_frames_digest.mjs --seed HEX [--frames N]');
  process.exit(2);
}
const lib = await load();

const M64 = (1n << 64n) - 1n;
const MARKER = 0x7FF8DEADBEEF0042n;
const CANONICAL_NAN = 0x7FF8000000000000n;
const STATUS_PRESET = -7n;

// xorshift64*, the stream of tools/host/random_stream.h (all arithmetic modulo 2^64).
class Draws {
  constructor(s) { this.s = s; }
  next() {
    let s = this.s;
    s ^= s >> 12n;
    s = (s ^ (s << 25n)) & M64;
    s ^= s >> 27n;
    this.s = s;
    return (s * 0x2545F4914F6CDD1Dn) & M64;
  }
  unit() { return Number(this.next() >> 11n) * 2 ** -53; }
  // T in [100, 3000) K, an exact conversion and scaling, or one time in eight any pattern:
  // into element k of out (a Float64Array) and its bits (a BigUint64Array on the same buffer).
  temperature(out, bits, k) {
    if (this.next() % 8n === 0n) { bits[k] = this.next(); return; }
    out[k] = Number((100n << 40n) + this.next() % (2900n << 40n)) * 2 ** -40;
  }
  // [0, scale), or one time in sixteen any pattern.
  real(out, bits, k, scale) {
    if (this.next() % 16n === 0n) { bits[k] = this.next(); return; }
    out[k] = this.unit() * scale;
  }
  count() { return [-1, 0, 1, 2, 3, 4, 4, 4][Number(this.next() % 8n)]; }
  below(n) { return Number(this.next() % BigInt(n)); }
}

// FNV-1a over 64-bit words, lowest byte first, in two 32-bit halves:
// h * 0x100000001B3 = h * 0x1B3 + (h << 40) modulo 2^64.
const word = new BigUint64Array(1);
const wordBytes = new Uint8Array(word.buffer);
const one = new Float64Array(1);
const oneBits = new BigUint64Array(one.buffer);
class Digest {
  constructor() { this.hi = 0xCBF29CE4; this.lo = 0x84222325; }
  add(w) {
    word[0] = BigInt.asUintN(64, w);
    let { hi, lo } = this;
    for (let b = 0; b < 8; ++b) {
      lo = (lo ^ wordBytes[b]) >>> 0;
      const loTimes = lo * 0x1B3;  // < 2^41, exact
      const carry = Math.floor(loTimes / 2 ** 32);
      const newLo = loTimes >>> 0;
      hi = (Math.imul(hi, 0x1B3) + carry + ((lo << 8) >>> 0)) >>> 0;
      lo = newLo;
    }
    this.hi = hi;
    this.lo = lo;
  }
  addBits(bits, isNaN) { this.add(isNaN && bits !== MARKER ? CANONICAL_NAN : bits); }
  // A result as a number (a scalar form's) or as element k of a Float64Array.
  addResult(x) { one[0] = x; this.addBits(oneBits[0], x !== x); }
  addElement(array, bits, k) { this.addBits(bits[k], array[k] !== array[k]); }
  addMarkers(n) { for (let i = 0; i < n; ++i) this.add(MARKER); }
  hex() { return this.hi.toString(16).padStart(8, '0') + this.lo.toString(16).padStart(8, '0'); }
}

const f64s = (n) => { const a = new Float64Array(n); return [a, new BigUint64Array(a.buffer)]; };

function mixtureDigest(routine, draws, n) {
  const molar = routine === 'molarMass';
  const counts = new Int8Array(n);
  const [t, tBits] = f64s(n);
  const [z, zBits] = f64s(6 * n);  // frame k's six mole fractions at z[6k..6k+5]
  for (let k = 0; k < n; ++k) {
    counts[k] = draws.count();
    if (!molar) draws.temperature(t, tBits, k);
    for (let i = 0; i < 6; ++i) draws.real(z, zBits, 6 * k + i, 1.0);
  }

  // The four-component frames in one call of the Float64Array form.
  let many = 0;
  for (let k = 0; k < n; ++k) many += counts[k] === 4 ? 1 : 0;
  const [t4, t4Bits] = f64s(many);
  const [z4, z4Bits] = f64s(4 * many);
  for (let k = 0, j = 0; k < n; ++k) {
    if (counts[k] !== 4) continue;
    t4Bits[j] = tBits[k];
    for (let i = 0; i < 4; ++i) z4Bits[4 * j + i] = zBits[6 * k + i];
    ++j;
  }
  const y4 = molar ? lib.molarMassMany(z4) : lib[`${routine}Many`](t4, z4);
  const y4Bits = new BigUint64Array(y4.buffer);

  const name = { molarMass: 'VK38IF_PUAVMOLW', enthalpy: 'VK38IF_PUGENTHM',
                 viscosity: 'VK38IF_PUGVISC' }[routine];
  const digest = new Digest();
  const [xin, xinBits] = f64s(molar ? 6 : 8);
  const [yout, youtBits] = f64s(2);
  for (let k = 0, j = 0; k < n; ++k) {
    const count = counts[k];
    if (count === 4) {
      digest.addElement(y4, y4Bits, j++);
    } else if (count > 0) {
      const zk = z.subarray(6 * k, 6 * k + count);
      digest.addResult(molar ? lib.molarMass(zk) : lib[routine](t[k], zk));
    } else {
      // XIN = (z(1..6)) with IPXIN = (1), or (T, NaN, z(1..6)) with IPXIN = (1, 2, 3).
      const at = molar ? 0 : 2;
      if (!molar) { xinBits[0] = tBits[k]; xin[1] = NaN; }
      for (let i = 0; i < 6; ++i) xinBits[at + i] = zBits[6 * k + i];
      youtBits[0] = MARKER;
      youtBits[1] = MARKER;
      const after = lib.callFrame(name, {
        xin, iin: [count], yout, nout: 1, ipxin: molar ? [1] : [1, 2, 3], ipyout: [1],
        istat: STATUS_PRESET,
      });
      const afterBits = new BigUint64Array(after.yout.buffer);
      for (let i = 0; i < 2; ++i) digest.addElement(after.yout, afterBits, i);
      digest.add(BigInt(after.istat));
      continue;
    }
    digest.addMarkers(1);
    digest.add(1n);
  }
  return digest.hex();
}

function loadingDigest(draws, n) {
  const digest = new Digest();
  const [w, wBits] = f64s(4);
  const [p, pBits] = f64s(8);
  const [params, paramsBits] = f64s(4);
  for (let k = 0; k < n; ++k) {
    const count = draws.count();
    const nout = count + (draws.below(4) === 0 ? 2 : 0);
    const ld = 2 + draws.below(3);
    for (let i = 0; i < 4; ++i) draws.real(w, wBits, i, 10.0);
    for (let i = 0; i < 8; ++i) draws.real(p, pBits, i, 5.0);
    // The frame's P: column 1 (a1, b1) at P(1), column 2 (a2, b2) at P(1 + ld).
    paramsBits[0] = pBits[0];
    paramsBits[1] = pBits[1];
    paramsBits[2] = pBits[ld];
    paramsBits[3] = pBits[ld + 1];
    const y = lib.inverseLoading(w, params, nout);
    for (const v of y) digest.addResult(v);
    digest.addMarkers(6 - y.length);
    digest.add(1n);
  }
  return digest.hex();
}

console.log(`processor wasm32\nlibrary vk38if ${lib.version} (${lib.pow10}), imported as 'vk38if' from ${process.cwd()}`);
const rows = [['viscosity', 'viscosity', frames, 1n], ['molar_mass', 'molarMass', frames / 10, 2n],
              ['enthalpy', 'enthalpy', frames / 10, 3n], ['inverse_loading', null, frames / 10, 4n]];
for (const [name, routine, rowFrames, stream] of rows) {
  const n = Math.trunc(rowFrames);
  const streamSeed = seed ^ ((stream * 0x9E3779B97F4A7C15n) & M64);
  const draws = new Draws(streamSeed !== 0n ? streamSeed : stream);
  const digest = routine ? mixtureDigest(routine, draws, n) : loadingDigest(draws, n);
  console.log(`digest ${name} ${n} frames ${digest}`);
}
