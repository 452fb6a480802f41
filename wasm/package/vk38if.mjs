// vk38if.mjs: the vk38if library compiled to WebAssembly (its exact build: its own correctly
// rounded 10^x, the same bits on every OS and in every browser), and the four properties as
// JavaScript functions. Each value is one call of the library's routine on a host call frame
// laid out as a host lays it out, so it is the library's own double, bit for bit.
//
// The module has no imports: it needs no JavaScript runtime of emscripten's, no allocation and
// no I/O. Every call writes its frame into pages of the module's memory that are grown for the
// purpose when the module is instantiated: the first for the functions' frames, the second for
// callFrame's copies of a host's arrays.

export const version = '@PROJECT_VERSION@';
export const pow10 = 'exact';

const PAGE = 65536;
// The functions' frame in the first page, in bytes from its start.
const XIN = 0;       // 16 doubles
const YOUT = 128;    // 8 doubles
const IIN = 256;     // 3 int64
const NOUT = 280;    // 1 int64
const IPXIN = 288;   // 5 int64
const IPYOUT = 328;  // 1 int64
const ISTAT = 336;   // 1 int64
const IPXIN_LOADING = 384;  // 5 int64: the inverse loading's positions
const IPXIN_Z = 424;        // 1 int64: the molar mass's position of z

const COMPONENTS = 'CO2, H2O, N2, O2';

function describe(value) {
  if (value === null) return 'null';
  if (Array.isArray(value)) return `an array of ${value.length}`;
  if (ArrayBuffer.isView(value)) return `a ${value.constructor.name}`;
  return `a ${typeof value}`;
}

// A number for a real input: NaN and infinities are passed as a host passes them.
function real(value, what, where) {
  if (typeof value !== 'number') {
    throw new TypeError(`vk38if.${where}: ${what} must be a number, not ${describe(value)}`);
  }
  return value;
}

function isNumberArray(value) {
  return Array.isArray(value) ||
         (ArrayBuffer.isView(value) && !(value instanceof DataView) &&
          !(value instanceof BigInt64Array) && !(value instanceof BigUint64Array));
}

// One row of first..last numbers (a composition, loadings, the parameters).
function row(value, what, first, last, unit, where) {
  if (!isNumberArray(value)) {
    throw new TypeError(`vk38if.${where}: ${what} must be an array of ${first} to ${last} ` +
                        `${unit} (${COMPONENTS}), not ${describe(value)}`);
  }
  if (value.length < first || value.length > last) {
    throw new RangeError(`vk38if.${where}: ${what} holds ${value.length} numbers; it must hold ` +
                         `${first} to ${last} ${unit} (${COMPONENTS})`);
  }
  for (let i = 0; i < value.length; ++i) real(value[i], `${what}[${i}]`, where);
  return value;
}

// A composition, or an array of them: [rows] or null for one.
function compositions(z, where) {
  if (isNumberArray(z) && z.length > 0 && Array.isArray(z) && isNumberArray(z[0])) {
    return z.map((r, k) => row(r, `z[${k}]`, 1, 4, 'mole fractions', where));
  }
  return null;
}

function float64s(value, what, where) {
  if (!(value instanceof Float64Array)) {
    throw new TypeError(`vk38if.${where}: ${what} must be a Float64Array, not ${describe(value)}`);
  }
  return value;
}

function outputCount(nout, where) {
  if (typeof nout !== 'number' || !Number.isSafeInteger(nout)) {
    throw new TypeError(`vk38if.${where}: nout must be an integer, not ${describe(nout)}` +
                        (typeof nout === 'number' ? ` (${nout})` : ''));
  }
  return nout;
}

// The loadings that NOUT makes the routine read: w1, w2 for 1 and 2 outputs, w1..w3 for 3,
// all four for 4 or more, none for NOUT <= 0.
function loadingsRead(nout) {
  return nout <= 0 ? 0 : nout <= 2 ? 2 : nout === 3 ? 3 : 4;
}

function checkLoadingsFor(nout, held, what, where) {
  const read = loadingsRead(nout);
  if (read > held) {
    throw new RangeError(`vk38if.${where}: nout ${nout} reads ${read} loadings, but ${what} ` +
                         `holds ${held}`);
  }
}

// The API over one instance of the module.
function properties(exports) {
  const memory = exports.memory;
  if (typeof exports._initialize === 'function') exports._initialize();
  const base = memory.grow(2) * PAGE;
  // The library never grows the memory, so these views stay attached.
  const f64 = new Float64Array(memory.buffer, base, 64);
  const i32 = new Int32Array(memory.buffer, base, 128);
  const i64 = new BigInt64Array(memory.buffer, base, 64);
  // An int64 of the frame from a safe integer: two 32-bit halves when it fits in one.
  const setInt = (offset, value) => {
    if (value === (value | 0)) {
      i32[offset / 4] = value;
      i32[offset / 4 + 1] = value < 0 ? -1 : 0;
    } else {
      i64[offset / 8] = BigInt(value);
    }
  };
  const at = (offset) => base + offset;
  const x = XIN / 8;
  const y = YOUT / 8;

  // Molar mass: z as real input 1 at XIN(3); the enthalpy and the viscosity: T at XIN(1),
  // a real input that they never read at XIN(2), z at XIN(3).
  f64[x + 1] = NaN;
  setInt(IPXIN, 1);
  setInt(IPXIN + 8, 2);
  setInt(IPXIN + 16, 3);
  setInt(IPYOUT, 1);
  setInt(NOUT, 1);
  setInt(IPXIN_Z, 3);

  let nc = -1;
  const setCount = (n) => {
    if (n !== nc) { setInt(IIN, n); nc = n; }
  };
  const mixtureCall = (routine, ipxin) => {
    routine(at(XIN), at(IIN), at(YOUT), at(NOUT), at(ipxin), at(IPYOUT), at(ISTAT));
    return f64[y];
  };
  const setZ = (z) => {
    const n = z.length;
    for (let i = 0; i < n; ++i) f64[x + 2 + i] = z[i];
    setCount(n);
  };

  const { VK38IF_PUAVMOLW: molarMassRoutine, VK38IF_PUGENTHM: enthalpyRoutine,
          VK38IF_PUGVISC: viscosityRoutine, VK38IF_PUGISOW: loadingRoutine } = exports;

  // One value per state for T, z or both: numbers and arrays in, a number or an array out.
  function mixture(routine, where, t, z) {
    const rows = compositions(z, where);
    const ts = isNumberArray(t) ? t : null;
    if (!ts) real(t, 'T', where);
    else for (let k = 0; k < ts.length; ++k) real(ts[k], `T[${k}]`, where);
    if (!rows) row(z, 'z', 1, 4, 'mole fractions', where);
    if (!ts && !rows) {
      f64[x] = t;
      setZ(z);
      return mixtureCall(routine, IPXIN);
    }
    if (ts && rows && ts.length !== rows.length) {
      throw new RangeError(`vk38if.${where}: T holds ${ts.length} temperatures but z holds ` +
                           `${rows.length} compositions`);
    }
    const n = ts ? ts.length : rows.length;
    const out = new Array(n);
    if (!rows) setZ(z);
    if (!ts) f64[x] = t;
    for (let k = 0; k < n; ++k) {
      if (ts) f64[x] = ts[k];
      if (rows) setZ(rows[k]);
      out[k] = mixtureCall(routine, IPXIN);
    }
    return out;
  }

  function molarMass(z) {
    const where = 'molarMass';
    const rows = compositions(z, where);
    if (!rows) {
      setZ(row(z, 'z', 1, 4, 'mole fractions', where));
      return mixtureCall(molarMassRoutine, IPXIN_Z);
    }
    return rows.map((r) => { setZ(r); return mixtureCall(molarMassRoutine, IPXIN_Z); });
  }

  // Many states from Float64Arrays: T of n, z of 4 n (row k at z[4k..4k+3]) or of 4 (one
  // composition for every state). All four components each time.
  function many(routine, where, t, z, withTemperature) {
    if (withTemperature) float64s(t, 'T', where);
    float64s(z, 'z', where);
    const n = withTemperature ? t.length : z.length / 4;
    if (!withTemperature && !Number.isInteger(n)) {
      throw new RangeError(`vk38if.${where}: z holds ${z.length} numbers, not 4 per state`);
    }
    const oneZ = withTemperature && z.length === 4;
    if (withTemperature && !oneZ && z.length !== 4 * n) {
      throw new RangeError(`vk38if.${where}: z holds ${z.length} numbers, not 4 × ${n} ` +
                           `(T holds ${n} temperatures) or 4 (one composition for all)`);
    }
    const out = new Float64Array(n);
    setCount(4);
    const ipxin = withTemperature ? IPXIN : IPXIN_Z;
    if (oneZ) {
      f64[x + 2] = z[0]; f64[x + 3] = z[1]; f64[x + 4] = z[2]; f64[x + 5] = z[3];
    }
    for (let k = 0; k < n; ++k) {
      if (withTemperature) f64[x] = t[k];
      if (!oneZ) {
        const j = 4 * k;
        f64[x + 2] = z[j]; f64[x + 3] = z[j + 1]; f64[x + 4] = z[j + 2]; f64[x + 5] = z[j + 3];
      }
      out[k] = mixtureCall(routine, ipxin);
    }
    return out;
  }

  // The inverse loading's frame: XIN = (., ., w1..w4, a1, b1, a2, b2, .), IPXIN = (1, 2, 3,
  // 7, 11), IIN(2) = L = 2; only w and P are read.
  [1, 2, 3, 7, 11].forEach((p, k) => setInt(IPXIN_LOADING + 8 * k, p));
  const setParams = (params) => {
    for (let i = 0; i < 4; ++i) f64[x + 6 + i] = params[i];
  };
  const loadingCall = (nout) => {
    setInt(IIN + 8, 2);
    setInt(NOUT, nout);
    loadingRoutine(at(XIN), at(IIN), at(YOUT), at(NOUT), at(IPXIN_LOADING), at(IPYOUT), at(ISTAT),
                   0, 0, 0, 0);
    setInt(NOUT, 1);
  };
  const written = (nout) => Math.max(0, Math.min(nout, 4));

  function inverseLoading(w, params, nout) {
    const where = 'inverseLoading';
    row(params, 'params', 4, 4, 'numbers a1, b1, a2, b2 of', where);
    const rows = isNumberArray(w) && w.length > 0 && Array.isArray(w) && isNumberArray(w[0])
      ? w.map((r, k) => row(r, `w[${k}]`, 2, 4, 'loadings', where)) : null;
    if (!rows) row(w, 'w', 2, 4, 'loadings', where);
    if (nout === undefined) nout = rows ? Math.min(...rows.map((r) => r.length)) : w.length;
    outputCount(nout, where);
    setParams(params);
    const one = (r, what) => {
      checkLoadingsFor(nout, r.length, what, where);
      for (let i = 0; i < 4; ++i) f64[x + 2 + i] = i < r.length ? r[i] : NaN;
      loadingCall(nout);
      const out = [];  // a loop: Array.from of a typed array costs a microsecond
      for (let i = 0, m = written(nout); i < m; ++i) out.push(f64[y + i]);
      return out;
    };
    return rows ? rows.map((r, k) => one(r, `w[${k}]`)) : one(w, 'w');
  }

  // w of 4 n (row k at w[4k..4k+3]); out of n * min(nout, 4), row k at out[k * min(nout, 4)].
  function inverseLoadingMany(w, params, nout = 4) {
    const where = 'inverseLoadingMany';
    float64s(w, 'w', where);
    row(params, 'params', 4, 4, 'numbers a1, b1, a2, b2 of', where);
    outputCount(nout, where);
    if (w.length % 4 !== 0) {
      throw new RangeError(`vk38if.${where}: w holds ${w.length} numbers, not 4 per state`);
    }
    const n = w.length / 4;
    const m = written(nout);
    const out = new Float64Array(n * m);
    setParams(params);
    for (let k = 0; k < n; ++k) {
      const j = 4 * k;
      f64[x + 2] = w[j]; f64[x + 3] = w[j + 1]; f64[x + 4] = w[j + 2]; f64[x + 5] = w[j + 3];
      loadingCall(nout);
      for (let i = 0; i < m; ++i) out[k * m + i] = f64[y + i];
    }
    return out;
  }

  // A host's own frame (docs/host-frame.md): the arrays copied into the second scratch page,
  // each position checked against what the routine reads, then one call.
  const frameBase = base + PAGE;
  const frameDoubles = new Float64Array(memory.buffer, frameBase, PAGE / 8);
  const frameInts = new BigInt64Array(memory.buffer, frameBase, PAGE / 8);
  const XIN_MAX = 6144;   // doubles, at the page's start
  const YOUT_AT = 6144;   // 1024 doubles
  const INT_AT = 7168;    // 1024 int64: IIN, NOUT, IPXIN, IPYOUT, ISTAT
  const routineNames = {
    VK38IF_PUAVMOLW: molarMassRoutine, VK38IF_PUGENTHM: enthalpyRoutine,
    VK38IF_PUGVISC: viscosityRoutine, VK38IF_PUGISOW: loadingRoutine,
  };

  function callFrame(name, frame) {
    const where = 'callFrame';
    const routine = routineNames[name];
    if (!routine) {
      throw new RangeError(`vk38if.${where}: no routine named ${String(name)}; the routines ` +
                           `are ${Object.keys(routineNames).join(', ')}`);
    }
    if (frame === null || typeof frame !== 'object') {
      throw new TypeError(`vk38if.${where}: frame must be an object with xin, iin, yout, ` +
                          `nout, ipxin and ipyout, not ${describe(frame)}`);
    }
    const xin = frame.xin;
    const yout = frame.yout;
    if (!isNumberArray(xin) || !isNumberArray(yout)) {
      throw new TypeError(`vk38if.${where}: frame.xin and frame.yout must be arrays of numbers`);
    }
    if (xin.length > XIN_MAX || yout.length > 1024) {
      throw new RangeError(`vk38if.${where}: frame.xin holds at most ${XIN_MAX} numbers and ` +
                           'frame.yout 1024');
    }
    const ints = (value, what, least) => {
      const list = typeof value === 'number' || typeof value === 'bigint' ? [value] : value;
      if (!isNumberArray(list) && !(list instanceof BigInt64Array)) {
        throw new TypeError(`vk38if.${where}: frame.${what} must be an integer or an array ` +
                            `of them, not ${describe(value)}`);
      }
      const out = Array.from(list, (v, k) => {
        const n = typeof v === 'bigint' ? v : Number.isSafeInteger(v) ? BigInt(v) : null;
        if (n === null || n < -(2n ** 63n) || n >= 2n ** 63n) {
          throw new TypeError(`vk38if.${where}: frame.${what}[${k}] is not a 64-bit integer`);
        }
        return n;
      });
      if (out.length < least || out.length > 256) {
        throw new RangeError(`vk38if.${where}: frame.${what} holds ${out.length} integers; ` +
                             `${name} reads ${least}`);
      }
      return out;
    };
    const loading = routine === loadingRoutine;
    const molar = routine === molarMassRoutine;
    const iin = ints(frame.iin, 'iin', loading ? 2 : 1);
    const ipxin = ints(frame.ipxin, 'ipxin', loading ? 4 : molar ? 1 : 3);
    const ipyout = ints(frame.ipyout ?? 1, 'ipyout', 1);
    const nout = ints(frame.nout ?? 1, 'nout', 1);
    // Every element the routine reads or writes lies inside its array.
    const inside = (position, count, length, what) => {
      if (count <= 0) return;
      if (position < 1n || position - 1n + BigInt(count) > BigInt(length)) {
        throw new RangeError(`vk38if.${where}: ${what} at position ${position} needs ${count} ` +
                             `element(s), but the array holds ${length}`);
      }
    };
    const noutValue = nout[0];
    if (loading) {
      const outputs = noutValue <= 0n ? 0 : noutValue >= 4n ? 4 : Number(noutValue);
      const read = loadingsRead(outputs);
      inside(ipxin[2], read, xin.length, 'w (IPXIN(3))');
      if (outputs > 0) {
        const ld = iin[1];
        const p = ipxin[3];
        inside(p, 2, xin.length, 'P (IPXIN(4)), column 1');
        inside(p + ld, 2, xin.length, 'P (IPXIN(4) + IIN(2)), column 2');
      }
      inside(ipyout[0], outputs, yout.length, 'YOUT (IPYOUT(1))');
    } else {
      const count = iin[0] <= 0n ? 0 : iin[0] >= 4n ? 4 : Number(iin[0]);
      if (!molar) inside(ipxin[0], 1, xin.length, 'T (IPXIN(1))');
      inside(molar ? ipxin[0] : ipxin[2], count, xin.length, `z (IPXIN(${molar ? 1 : 3}))`);
      inside(ipyout[0], 1, yout.length, 'YOUT (IPYOUT(1))');
    }
    frameDoubles.set(xin, 0);
    frameDoubles.set(yout, YOUT_AT);
    const put = (list, at) => { list.forEach((v, k) => { frameInts[at + k] = v; }); return at; };
    const iinAt = put(iin, INT_AT);
    const noutAt = put(nout, INT_AT + 256);
    const ipxinAt = put(ipxin, INT_AT + 257);
    const ipyoutAt = put(ipyout, INT_AT + 513);
    const istatAt = INT_AT + 769;
    frameInts[istatAt] = BigInt(frame.istat ?? 0);
    const address = (index) => frameBase + 8 * index;
    const args = [address(0), address(iinAt), address(YOUT_AT), address(noutAt),
                  address(ipxinAt), address(ipyoutAt), address(istatAt)];
    if (loading) loadingRoutine(...args, 0, 0, 0, 0);
    else routine(...args);
    return {
      yout: frameDoubles.slice(YOUT_AT, YOUT_AT + yout.length),
      istat: Number(frameInts[istatAt]),
    };
  }

  return Object.freeze({
    version,
    pow10,
    molarMass,
    enthalpy: (t, z) => mixture(enthalpyRoutine, 'enthalpy', t, z),
    viscosity: (t, z) => mixture(viscosityRoutine, 'viscosity', t, z),
    inverseLoading,
    molarMassMany: (z) => many(molarMassRoutine, 'molarMassMany', null, z, false),
    enthalpyMany: (t, z) => many(enthalpyRoutine, 'enthalpyMany', t, z, true),
    viscosityMany: (t, z) => many(viscosityRoutine, 'viscosityMany', t, z, true),
    inverseLoadingMany,
    callFrame,
  });
}

// The library from a compiled module, the bytes of vk38if.wasm, or a Response for them.
export async function instantiate(source) {
  let instance;
  if (source instanceof WebAssembly.Module) {
    instance = await WebAssembly.instantiate(source, {});
  } else if (typeof Response !== 'undefined' && source instanceof Response) {
    if (typeof WebAssembly.instantiateStreaming === 'function' &&
        source.headers.get('Content-Type') === 'application/wasm') {
      ({ instance } = await WebAssembly.instantiateStreaming(source, {}));
    } else {
      if (!source.ok) throw new Error(`vk38if: ${source.url}: HTTP ${source.status}`);
      ({ instance } = await WebAssembly.instantiate(await source.arrayBuffer(), {}));
    }
  } else if (source instanceof ArrayBuffer || ArrayBuffer.isView(source)) {
    ({ instance } = await WebAssembly.instantiate(source, {}));
  } else {
    throw new TypeError('vk38if.instantiate: source must be a WebAssembly.Module, the bytes of ' +
                        `vk38if.wasm or a Response, not ${describe(source)}`);
  }
  return properties(instance.exports);
}

// The library from vk38if.wasm beside this module (a bundler finds it through the URL and
// ships it as an asset), or from source: a URL, a Response, bytes or a compiled module.
export async function load(source = new URL('vk38if.wasm', import.meta.url)) {
  if (typeof source === 'string' || source instanceof URL) {
    return instantiate(await fetch(source));
  }
  return instantiate(source);
}
