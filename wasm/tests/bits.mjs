// bits.mjs: doubles as the 16 hex digits of their bits, and the comparisons of the native
// tests (tools/host/double_bits.h, host_frame.h): an expected NaN matches any NaN, every other
// result its exact bits; an element that must be left alone keeps the marker's bits.
const view = new DataView(new ArrayBuffer(8));

export function fromHex(hex) {
  view.setBigUint64(0, BigInt('0x' + hex));
  return view.getFloat64(0);
}

export function hexOf(value) {
  view.setFloat64(0, value);
  return view.getBigUint64(0).toString(16).padStart(16, '0');
}

export const MARKER_HEX = '7ff8deadbeef0042';

// A JavaScript engine may make a NaN held in a plain number or array its own quiet NaN (V8
// does in arrays of doubles), so the frames' elements, whose NaN payloads are part of what is
// checked, travel in Float64Arrays, written and read as bits.
export function float64sOfHex(hexes) {
  const out = new Float64Array(hexes.length);
  const bits = new BigUint64Array(out.buffer);
  hexes.forEach((hex, k) => { bits[k] = BigInt('0x' + hex); });
  return out;
}

export function hexAt(array, k) {
  return new BigUint64Array(array.buffer, array.byteOffset + 8 * k, 1)[0]
    .toString(16).padStart(16, '0');
}

export const NAN_HEX = '7ff8000000000000';

export function sameResult(expected, actual) {
  if (Number.isNaN(expected)) return Number.isNaN(actual);
  return hexOf(expected) === hexOf(actual);
}

// An output element of a frame, both as hex: the marker's exact bits, or sameResult.
export function outputMatches(expectedHex, actualHex) {
  return expectedHex === MARKER_HEX ? actualHex === MARKER_HEX
                                    : sameResult(fromHex(expectedHex), fromHex(actualHex));
}

// Counts and the first few mismatches, for a summary at the end of a test.
export class Tally {
  constructor() { this.checked = 0; this.failures = []; this.total = 0; }
  check(ok, message) {
    ++this.checked;
    if (!ok) {
      ++this.total;
      if (this.failures.length < 20) this.failures.push(message);
    }
  }
  finish(what) {
    for (const f of this.failures) console.error(f);
    console.log(`${what}: ${this.checked} checked, ${this.total} mismatches`);
    if (this.total || !this.checked) process.exitCode = 1;
  }
}
