// cost_per_state.mjs NATIVE_ARRAYS_BENCH BENCH_WASM PACKAGE_DIR [--rounds=N]: ns per state of
// each routine, native x86-64 and WebAssembly in one run, in turns (native, then WebAssembly,
// N rounds; the fastest of each). The states are arrays_bench's (bench/arrays_bench.cpp).
//   native one call   arrays_bench's one call per state through the exported symbol
//   native array      arrays_bench's array library call
//   wasm array        the same array library compiled into a module with the library
//                     (vk38if_bench.wasm): the whole loop in WebAssembly
//   js many           the package's Float64Array forms (viscosityMany, ...): a JavaScript loop,
//                     one call of the routine per state
//   js one            the package's functions of numbers, one JavaScript call per state
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [nativeBench, benchWasm, packageDir] = process.argv.slice(2);
const rounds = Number((process.argv.find((a) => a.startsWith('--rounds=')) ?? '--rounds=3').slice(9));
const { load } = await import(pathToFileURL(join(packageDir, 'vk38if-node.mjs')).href);
const lib = await load(join(packageDir, 'vk38if.wasm'));
const { instance } = await WebAssembly.instantiate(readFileSync(benchWasm), {});
const wasm = instance.exports;
if (wasm._initialize) wasm._initialize();

const ROUTINES = ['molar_mass', 'enthalpy', 'viscosity', 'inverse_loading'];
const COUNTS = [1000, 100000, 1000000];
const best = {};  // best[column][routine][n]
const keep = (column, routine, n, ns) => {
  best[column] ??= {};
  best[column][routine] ??= {};
  best[column][routine][n] = Math.min(best[column][routine][n] ?? Infinity, ns);
};

function fastest(repetitions, n, work) {
  let b = Infinity;
  for (let r = 0; r < repetitions; ++r) {
    const start = process.hrtime.bigint();
    work();
    b = Math.min(b, Number(process.hrtime.bigint() - start) / n);
  }
  return b;
}

// The module's memory: the states and the outputs in pages grown for them.
const largest = COUNTS[COUNTS.length - 1];
const bytes = 8 * (1 + 4 + 4 + 4) * largest + 64;
const base = wasm.memory.grow(Math.ceil(bytes / 65536)) * 65536;
const region = (offset, count) => new Float64Array(wasm.memory.buffer, base + offset, count);
const T_AT = 0;
const Z_AT = 8 * largest;
const W_AT = Z_AT + 32 * largest;
const OUT_AT = W_AT + 32 * largest;
const P_AT = OUT_AT + 32 * largest;

function wasmRound(n) {
  const t = region(T_AT, n);
  const z = region(Z_AT, 4 * n);
  const w = region(W_AT, 4 * n);
  region(P_AT, 8).set([3, 1, 4, 2, 0.12, 0.10, 0.75, 0.03]);
  for (let k = 0; k < n; ++k) {
    t[k] = 250.0 + 650.0 * k / (n - 1);
    z.set([0.12 + 1e-7 * (k % 1000), 0.10, 0.75, 0.03], 4 * k);
    w.set([1.0 + k / 4096.0, 1.0, 1.0, 0.0], 4 * k);
  }
  const flue = base + P_AT + 32;
  const N = BigInt(n);
  const reps = n >= 1000000 ? 7 : 21;
  const at = (offset) => base + offset;
  keep('wasm array', 'molar_mass', n, fastest(reps, n, () =>
    wasm.vk38if_molar_mass_many(wasm.vk38if_bench_routine7(0), N, at(Z_AT), 4n, 4n, at(OUT_AT))));
  keep('wasm array', 'enthalpy', n, fastest(reps, n, () =>
    wasm.vk38if_enthalpy_many(wasm.vk38if_bench_routine7(1), N, at(T_AT), 1n, flue, 0n, 4n, at(OUT_AT))));
  keep('wasm array', 'viscosity', n, fastest(reps, n, () =>
    wasm.vk38if_viscosity_many(wasm.vk38if_bench_routine7(2), N, at(T_AT), 1n, flue, 0n, 4n, at(OUT_AT))));
  keep('wasm array', 'inverse_loading', n, fastest(reps, n, () =>
    wasm.vk38if_inverse_loading_many(wasm.vk38if_bench_routine11(), N, at(W_AT), 4n, 4n, at(P_AT), 4n, at(OUT_AT), 4n)));

  // The package, on arrays of its own (a user's Float64Arrays).
  const tj = Float64Array.from(t);
  const zj = Float64Array.from(z);
  const wj = Float64Array.from(w);
  const flueJ = new Float64Array([0.12, 0.10, 0.75, 0.03]);
  const p = [3, 1, 4, 2];
  keep('js many', 'molar_mass', n, fastest(reps, n, () => lib.molarMassMany(zj)));
  keep('js many', 'enthalpy', n, fastest(reps, n, () => lib.enthalpyMany(tj, flueJ)));
  keep('js many', 'viscosity', n, fastest(reps, n, () => lib.viscosityMany(tj, flueJ)));
  keep('js many', 'inverse_loading', n, fastest(reps, n, () => lib.inverseLoadingMany(wj, p, 4)));
  if (n <= 100000) {
    const flueA = [0.12, 0.10, 0.75, 0.03];
    const rowsZ = Array.from({ length: n }, (_, k) => Array.from(zj.subarray(4 * k, 4 * k + 4)));
    const rowsW = Array.from({ length: n }, (_, k) => Array.from(wj.subarray(4 * k, 4 * k + 4)));
    const r = Math.max(3, reps / 3);
    keep('js one', 'molar_mass', n, fastest(r, n, () => { for (const zr of rowsZ) lib.molarMass(zr); }));
    keep('js one', 'enthalpy', n, fastest(r, n, () => { for (const tk of tj) lib.enthalpy(tk, flueA); }));
    keep('js one', 'viscosity', n, fastest(r, n, () => { for (const tk of tj) lib.viscosity(tk, flueA); }));
    keep('js one', 'inverse_loading', n, fastest(r, n, () => { for (const wr of rowsW) lib.inverseLoading(wr, p); }));
  }
}

for (let round = 0; round < rounds; ++round) {
  const out = execFileSync(nativeBench, ['--repetitions=7'], { encoding: 'utf8' });
  for (const m of out.matchAll(/arrays_bench: (\S+) (\d+) one-call ([\d.]+) array-call ([\d.]+)/g)) {
    keep('native one call', m[1], Number(m[2]), Number(m[3]));
    keep('native array', m[1], Number(m[2]), Number(m[4]));
  }
  for (const n of COUNTS) wasmRound(n);
}

const columns = ['native one call', 'native array', 'wasm array', 'js many', 'js one'];
const f = (v) => (v === undefined ? '-' : v.toFixed(2));
console.log(`ns per state, the fastest of ${rounds} rounds; node ${process.version}`);
console.log(`| routine | states | ${columns.join(' | ')} | wasm array / native array | js many / native one call |`);
console.log(`|---|---|${columns.map(() => '---|').join('')}---|---|`);
for (const n of COUNTS) {
  for (const routine of ROUTINES) {
    const v = columns.map((c) => best[c]?.[routine]?.[n]);
    console.log(`| ${routine} | ${n.toLocaleString('en')} | ${v.map(f).join(' | ')} | ` +
                `${f(v[2] / v[1])} | ${f(v[3] / v[0])} |`);
  }
}
