// vectors.mjs VECTOR_DIR: every row of the reference model's vector files (tests/vectors/,
// format in tools/host/vector_file.h) through the installed package, as a user imports it:
// each row's host frame through callFrame, laid out as the native tests lay it out (markers in
// every output element, NaN in every input that must not be read); and the row through the
// functions of numbers and arrays and the Float64Array forms, where they can state it.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { load } from 'vk38if';
import { float64sOfHex, fromHex, hexAt, hexOf, MARKER_HEX, NAN_HEX, outputMatches, sameResult,
         Tally } from './bits.mjs';

const dir = process.argv[2];
const lib = await load();
const tally = new Tally();

const COLUMNS = {
  molar_mass: ['VK38IF_PUAVMOLW', 'NC z1 z2 z3 z4 z5 z6 M', 8],
  enthalpy: ['VK38IF_PUGENTHM', 'NC T z1 z2 z3 z4 z5 z6 H', 9],
  viscosity: ['VK38IF_PUGVISC', 'NC T z1 z2 z3 z4 z5 z6 V e1 e2 e3 e4 p1 p2 p3 p4 o1 o2 o3 o4', 21],
  inverse_loading: ['VK38IF_PUGISOW', 'NOUT L w1 w2 w3 w4 a1 b1 a2 b2 y1 y2 y3 y4', 14],
};

function rowsOf(file) {
  const [routine, columns, fields] = COLUMNS[file];
  const text = readFileSync(join(dir, `${file}.txt`), 'utf8');
  let declared = -1;
  let seen = 0;
  const rows = [];
  text.split('\n').forEach((raw, k) => {
    const line = raw.replace(/\r$/, '');
    if (line === '') return;
    if (line.startsWith('#')) {
      if (line.startsWith('# routine ') && line.slice(10) !== routine) {
        throw new Error(`${file}.txt:${k + 1}: vectors of ${line.slice(10)}, not ${routine}`);
      }
      if (line.startsWith('# columns ')) {
        if (line.slice(10) !== columns) throw new Error(`${file}.txt:${k + 1}: columns differ`);
        ++seen;
      }
      if (line.startsWith('# rows ')) declared = Number(line.slice(7));
      return;
    }
    const f = line.split(' ');
    if (f.length !== fields) throw new Error(`${file}.txt:${k + 1}: ${f.length} fields`);
    rows.push({ line: k + 1, f });
  });
  if (!seen) throw new Error(`${file}.txt: no columns line`);
  if (declared >= 0 && declared !== rows.length) {
    throw new Error(`${file}.txt: declares ${declared} rows, holds ${rows.length}`);
  }
  return rows;
}

const real = (field) => fromHex(field);

// A frame of hex fields: XIN and YOUT as Float64Arrays of those exact bits.
function checkFrame(routine, frame, expected, where) {
  const { yout, istat } = lib.callFrame(routine, {
    ...frame, xin: float64sOfHex(frame.xin), yout: float64sOfHex(frame.yout) });
  tally.check(istat === 1, `${where}: ISTAT ${istat}`);
  expected.forEach((e, k) => tally.check(outputMatches(e, hexAt(yout, k)),
    `${where}: YOUT(${k + 1}) ${hexAt(yout, k)}, expected ${e}`));
}

function checkValue(expected, actual, where) {
  tally.check(sameResult(expected, actual), `${where}: ${hexOf(actual)}, expected ${hexOf(expected)}`);
}

let viaFunctions = 0;
let viaMany = 0;
let frames = 0;

// Molar mass, enthalpy, viscosity.
for (const file of ['molar_mass', 'enthalpy', 'viscosity']) {
  const routine = COLUMNS[file][0];
  const molar = file === 'molar_mass';
  const rows = rowsOf(file);
  const many = { t: [], z: [], expected: [], where: [] };
  for (const { line, f } of rows) {
    const nc = Number(f[0]);
    const t = molar ? NaN : real(f[1]);
    const z = f.slice(molar ? 1 : 2, molar ? 7 : 8).map(real);
    const expected = real(f[molar ? 7 : 8]);
    const where = `${file}.txt:${line}`;
    const zHex = f.slice(molar ? 1 : 2, molar ? 7 : 8);
    const xin = molar ? zHex : [f[1], NAN_HEX, ...zHex];
    checkFrame(routine, { xin, iin: [nc], yout: [MARKER_HEX, MARKER_HEX], nout: 1,
                          ipxin: molar ? [1] : [1, 2, 3], ipyout: [1] },
               [f[molar ? 7 : 8], MARKER_HEX], where);
    ++frames;
    // The functions take a composition of 1 to 4 mole fractions; NC > 4 is read as 4.
    if (nc >= 1) {
      const zs = z.slice(0, Math.min(nc, 4));
      const actual = molar ? lib.molarMass(zs) : lib[file](t, zs);
      checkValue(expected, actual, `${where} (function)`);
      ++viaFunctions;
    }
    if (nc >= 4) {
      many.t.push(t);
      many.z.push(...z.slice(0, 4));
      many.expected.push(expected);
      many.where.push(where);
    }
  }
  const z = new Float64Array(many.z);
  const out = molar ? lib.molarMassMany(z)
                    : lib[`${file}Many`](new Float64Array(many.t), z);
  out.forEach((v, k) => checkValue(many.expected[k], v, `${many.where[k]} (${file}Many)`));
  viaMany += out.length;
}

// Inverse loading: the frame of host_frame.h's loading_frame, XIN = (NaN, NaN, w, P, NaN).
{
  for (const { line, f } of rowsOf('inverse_loading')) {
    const nout = Number(f[0]);
    const ld = Number(f[1]);
    const w = f.slice(2, 6).map(real);
    const p = f.slice(6, 10).map(real);
    const written = Math.max(0, Math.min(nout, 4));
    const yHex = f.slice(10, 14).map((v) => (v === '-' ? MARKER_HEX : v));
    const y = yHex.map(fromHex);
    const where = `inverse_loading.txt:${line}`;
    const columns = [];
    for (let c = 0; c < 2; ++c) {
      columns.push(f[6 + 2 * c], f[7 + 2 * c]);
      for (let r = 2; r < ld; ++r) columns.push(NAN_HEX);
    }
    checkFrame('VK38IF_PUGISOW', {
      xin: [NAN_HEX, NAN_HEX, ...f.slice(2, 6), ...columns, NAN_HEX], iin: [-9, ld, 123456],
      yout: new Array(6).fill(MARKER_HEX), nout, ipxin: [1, 2, 3, 7, 7 + 2 * ld], ipyout: [1],
    }, [...yHex, MARKER_HEX, MARKER_HEX], where);
    ++frames;
    const actual = lib.inverseLoading(w, p, nout);
    tally.check(actual.length === written, `${where}: ${actual.length} values, not ${written}`);
    actual.forEach((v, k) => checkValue(y[k], v, `${where} (function) Y(${k + 1})`));
    ++viaFunctions;
    // P is each row's own: one state per call of the Float64Array form.
    const many = lib.inverseLoadingMany(new Float64Array(w), p, nout);
    tally.check(many.length === written, `${where}: ${many.length} values, not ${written}`);
    many.forEach((v, k) => checkValue(y[k], v, `${where} (inverseLoadingMany) Y(${k + 1})`));
    ++viaMany;
  }
}

console.log(`rows: ${frames} host frames (callFrame), ${viaFunctions} through the functions, ` +
            `${viaMany} through the Float64Array forms`);
tally.finish('vectors');
