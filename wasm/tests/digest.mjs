// digest.mjs DIGEST_FILE: the exact build's viscosity digest over random frames
// (tests/exact/frames_digest.txt, from the reference model), through the installed package: the
// frames of tests/exact_identity_test.cpp, evaluated in one viscosityMany call, hashed as there.
import { readFileSync } from 'node:fs';
import { load } from 'vk38if';

const line = readFileSync(process.argv[2], 'utf8').split('\n').find((l) => l && !l.startsWith('#'));
const [framesText, expectedHex] = line.trim().split(/\s+/);
const frames = Number(framesText);
const lib = await load();

// xorshift64*, the stream of tools/host/random_stream.h (all arithmetic modulo 2^64).
const M64 = (1n << 64n) - 1n;
let s = 0x9E3779B97F4A7C15n;
function next() {
  s ^= s >> 12n;
  s = (s ^ (s << 25n)) & M64;
  s ^= s >> 27n;
  return (s * 0x2545F4914F6CDD1Dn) & M64;
}

const span = 2900n << 40n;
const t = new Float64Array(frames);
const z = new Float64Array(4 * frames);
for (let k = 0; k < frames; ++k) {
  // Exact conversions and power-of-two scalings: the doubles of the C++ test.
  t[k] = Number((100n << 40n) + next() % span) * 2 ** -40;
  for (let i = 0; i < 4; ++i) z[4 * k + i] = Number(next() >> 11n) * 2 ** -53;
}
const v = lib.viscosityMany(t, z);

// FNV-1a over the 8 bytes of each result, lowest first, in two 32-bit halves:
// h * 0x100000001B3 = h * 0x1B3 + (h << 40) modulo 2^64.
const bytes = new Uint8Array(v.buffer);
let hi = 0xCBF29CE4 >>> 0;
let lo = 0x84222325 >>> 0;
for (let k = 0; k < bytes.length; ++k) {  // little-endian: each double's lowest byte first
  lo = (lo ^ bytes[k]) >>> 0;
  const loTimes = lo * 0x1B3;                       // < 2^41, exact
  const carry = Math.floor(loTimes / 2 ** 32);
  const newLo = loTimes >>> 0;
  const newHi = (Math.imul(hi, 0x1B3) + carry + ((lo << 8) >>> 0)) >>> 0;
  lo = newLo;
  hi = newHi;
}
const digest = hi.toString(16).padStart(8, '0') + lo.toString(16).padStart(8, '0');
console.log(`${frames} frames: digest ${digest}, expected ${expectedHex}`);
if (digest !== expectedHex.toLowerCase()) process.exitCode = 1;
