// refusals.mjs: wrong kinds of argument throw a TypeError and wrong lengths a RangeError, each
// naming the function and the argument, before anything is computed; and the forms that mix
// numbers and arrays pair T and z up as documented (docs/javascript.md).
import { load } from 'vk38if';
import { hexOf, Tally } from './bits.mjs';

const lib = await load();
const tally = new Tally();
const air = [0.0004, 0, 0.7808, 0.2095];
const f64 = (...v) => new Float64Array(v);

const refusals = [
  [() => lib.molarMass('0.1,0.9'), TypeError, 'molarMass: z must be an array'],
  [() => lib.molarMass([0.1, '0.9']), TypeError, 'molarMass: z[1] must be a number'],
  [() => lib.molarMass([]), RangeError, 'molarMass: z holds 0 numbers'],
  [() => lib.molarMass([0.2, 0.2, 0.2, 0.2, 0.2]), RangeError, 'z holds 5 numbers'],
  [() => lib.molarMass([[0.5, 0.5], [1, 0, 0, 0, 0]]), RangeError, 'z[1] holds 5 numbers'],
  [() => lib.enthalpy('300', air), TypeError, 'enthalpy: T must be a number'],
  [() => lib.enthalpy(300n, air), TypeError, 'T must be a number, not a bigint'],
  [() => lib.enthalpy([300, null], air), TypeError, 'T[1] must be a number'],
  [() => lib.viscosity(300, null), TypeError, 'viscosity: z must be an array'],
  [() => lib.viscosity([300, 400, 500], [air, air]), RangeError,
   'T holds 3 temperatures but z holds 2 compositions'],
  [() => lib.inverseLoading([1], [3, 1, 4, 2]), RangeError, 'w holds 1 numbers'],
  [() => lib.inverseLoading([1, 1], [3, 1, 4]), RangeError, 'params holds 3 numbers'],
  [() => lib.inverseLoading([1, 1], [[3, 1], [4, 2]]), RangeError, 'params holds 2 numbers'],
  [() => lib.inverseLoading([1, 1], [3, 1, 4, '2']), TypeError, 'params[3] must be a number'],
  [() => lib.inverseLoading([1, 1], [3, 1, 4, 2], 4), RangeError,
   'nout 4 reads 4 loadings, but w holds 2'],
  [() => lib.inverseLoading([1, 1], [3, 1, 4, 2], 1.5), TypeError, 'nout must be an integer'],
  [() => lib.molarMassMany([0.1, 0.2, 0.3, 0.4]), TypeError, 'z must be a Float64Array'],
  [() => lib.molarMassMany(f64(0.1, 0.2, 0.3)), RangeError, 'z holds 3 numbers, not 4 per state'],
  [() => lib.viscosityMany(f64(300, 400), f64(...air, 0.5)), RangeError,
   'z holds 5 numbers, not 4 × 2'],
  [() => lib.enthalpyMany(new Float32Array(2), f64(...air)), TypeError,
   'T must be a Float64Array, not a Float32Array'],
  [() => lib.inverseLoadingMany(f64(1, 1, 1), [3, 1, 4, 2]), RangeError, 'w holds 3 numbers'],
  [() => lib.callFrame('VK38IF_NONE', {}), RangeError, 'no routine named VK38IF_NONE'],
  [() => lib.callFrame('VK38IF_PUGVISC', { xin: [300, 0, 0.5], iin: [4], yout: [0],
                                           ipxin: [1, 2, 3], ipyout: [1] }),
   RangeError, 'z (IPXIN(3)) at position 3 needs 4 element(s), but the array holds 3'],
  [() => lib.callFrame('VK38IF_PUGISOW', { xin: [0, 0, 1, 1, 1, 0, 3, 1, 4], iin: [0, 2],
                                           yout: [0, 0, 0, 0], nout: 4, ipxin: [1, 2, 3, 7],
                                           ipyout: [1] }),
   RangeError, 'P (IPXIN(4) + IIN(2)), column 2'],
  [() => lib.callFrame('VK38IF_PUAVMOLW', { xin: [1], iin: [1], yout: [0], ipxin: [1],
                                            ipyout: [2] }),
   RangeError, 'YOUT (IPYOUT(1)) at position 2'],
];
for (const [call, type, words] of refusals) {
  let error = null;
  try { call(); } catch (e) { error = e; }
  tally.check(error instanceof type && error.message.includes(words),
              `expected ${type.name} with '${words}', got ${error ? `${error.name}: ${error.message}` : 'no error'}`);
}

// Numbers and arrays: one state gives a number, arrays give arrays; T and z pair up element by
// element, either may be single, and each state is the one-state call's bits.
const same = (a, b) => hexOf(a) === hexOf(b);
const one = lib.viscosity(400, air);
const rows = lib.viscosity([400, 500], [air, [0.5, 0.5]]);
tally.check(typeof one === 'number', 'viscosity(T, z) is not a number');
tally.check(Array.isArray(rows) && rows.length === 2 && same(rows[0], one) &&
            same(rows[1], lib.viscosity(500, [0.5, 0.5])), 'viscosity of T and z rows');
tally.check(same(lib.enthalpy([400], air)[0], lib.enthalpy(400, air)), 'enthalpy of a T array');
tally.check(same(lib.enthalpy(400, [air])[0], lib.enthalpy(400, air)), 'enthalpy of z rows');
const many = lib.viscosityMany(f64(400, 500), f64(...air));
tally.check(many instanceof Float64Array && same(many[0], one), 'viscosityMany with one z');
tally.check(lib.inverseLoading([1, 1, 1, 0], [3, 1, 4, 2], 0).length === 0, 'nout 0');
tally.check(lib.inverseLoadingMany(f64(1, 1, 1, 0, 1, 1, 1, 0), [3, 1, 4, 2], 6).length === 8,
            'inverseLoadingMany with nout 6: 4 values per state');
tally.check(lib.version === process.env.VK38IF_VERSION && lib.pow10 === 'exact',
            `version ${lib.version}, pow10 ${lib.pow10}`);
tally.finish('refusals and shapes');
