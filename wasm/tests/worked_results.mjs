// worked_results.mjs WORKED_JSON: the worked results (tools/host/worked_results.h, printed as
// JSON by worked_results_json) through the installed package: each row's frame through
// callFrame, as host_frame.h lays it out, and through the functions wherever a row is a
// composition of 1 to 4 mole fractions (NC <= 0 and NC > 4 must be refused there).
import { readFileSync } from 'node:fs';
import { load } from 'vk38if';
import { float64sOfHex, fromHex, hexAt, hexOf, MARKER_HEX, NAN_HEX, outputMatches, sameResult,
         Tally } from './bits.mjs';

const worked = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const lib = await load();
const tally = new Tally();
const ROUTINES = { molarMass: 'VK38IF_PUAVMOLW', enthalpy: 'VK38IF_PUGENTHM',
                   viscosity: 'VK38IF_PUGVISC' };
let refused = 0;

for (const c of worked.mixtures) {
  const where = `${c.routine}_${c.name}`;
  const t = fromHex(c.t);
  const z = c.z.map(fromHex);
  const expected = fromHex(c.expected);
  const molar = c.routine === 'molarMass';
  const { yout, istat } = lib.callFrame(ROUTINES[c.routine], {
    xin: float64sOfHex(molar ? c.z : [c.t, NAN_HEX, ...c.z]), iin: [c.nc],
    yout: float64sOfHex([MARKER_HEX, MARKER_HEX]), nout: 1, ipxin: molar ? [1] : [1, 2, 3],
    ipyout: [1] });
  tally.check(istat === 1 && outputMatches(c.expected, hexAt(yout, 0)) &&
              outputMatches(MARKER_HEX, hexAt(yout, 1)),
              `${where} (callFrame): ${hexAt(yout, 0)} ${hexAt(yout, 1)} ISTAT ${istat}, ` +
              `expected ${c.expected}`);
  const call = (zs) => (molar ? lib.molarMass(zs) : lib[c.routine](t, zs));
  if (c.nc >= 1 && c.nc <= 4) {
    const actual = call(z.slice(0, c.nc));
    tally.check(sameResult(expected, actual), `${where}: ${hexOf(actual)}, expected ${c.expected}`);
  } else {
    let error = null;
    try { call(c.nc <= 0 ? [] : z); } catch (e) { error = e; }
    tally.check(error instanceof RangeError, `${where}: NC ${c.nc} not refused with a RangeError`);
    ++refused;
  }
}

for (const c of worked.loadings) {
  const where = `inverse_loading_${c.name}`;
  const w = c.w.map(fromHex);
  const p = c.p.map(fromHex);
  const yHex = c.y.map((v, k) => (k < c.written ? v : MARKER_HEX));
  const y = yHex.map(fromHex);
  const { yout, istat } = lib.callFrame('VK38IF_PUGISOW', {
    xin: float64sOfHex([NAN_HEX, NAN_HEX, ...c.w, ...c.p.slice(0, 2 * c.ld), NAN_HEX]),
    iin: [-9, c.ld, 123456], yout: float64sOfHex(new Array(6).fill(MARKER_HEX)), nout: c.nout,
    ipxin: [1, 2, 3, 7, 7 + 2 * c.ld], ipyout: [1] });
  const expected = [...yHex, MARKER_HEX, MARKER_HEX];
  const shown = expected.map((_, k) => hexAt(yout, k));
  tally.check(istat === 1 && expected.every((e, k) => outputMatches(e, shown[k])),
              `${where} (callFrame): ${shown.join(' ')} ISTAT ${istat}`);
  // The functions take P as a1, b1, a2, b2; the columns are ld apart in the frame.
  const params = [p[0], p[1], p[c.ld], p[c.ld + 1]];
  const actual = lib.inverseLoading(w, params, c.nout);
  tally.check(actual.length === c.written && actual.every((v, k) => sameResult(y[k], v)),
              `${where}: ${actual.map(hexOf).join(' ')}, expected ${c.y.slice(0, c.written).join(' ')}`);
}

console.log(`worked results: ${worked.mixtures.length + worked.loadings.length} rows, ` +
            `${refused} of them refused by the functions as they must be (NC <= 0 or > 4)`);
tally.finish('worked results');
