// vk38if.d.ts: the types of the vk38if package.

/** A composition: 1 to 4 mole fractions in the order CO2, H2O, N2, O2. */
export type Composition = ArrayLike<number>;

export interface Vk38if {
  /** The project version. */
  readonly version: string;
  /** The viscosity's 10^x: always "exact", the library's own correctly rounded one. */
  readonly pow10: 'exact';
  /** Mean molar mass in g/mol, of one composition or of each of an array of them. */
  molarMass(z: Composition): number;
  molarMass(z: Composition[]): number[];
  /** Molar enthalpy relative to 273.15 K in kJ/mol, at T in K. */
  enthalpy(T: number, z: Composition): number;
  enthalpy(T: ArrayLike<number>, z: Composition | Composition[]): number[];
  enthalpy(T: number, z: Composition[]): number[];
  /** Mixture viscosity in Pa s, at T in K. */
  viscosity(T: number, z: Composition): number;
  viscosity(T: ArrayLike<number>, z: Composition | Composition[]): number[];
  viscosity(T: number, z: Composition[]): number[];
  /**
   * Gas-side values in equilibrium with 2 to 4 loadings w, params = [a1, b1, a2, b2];
   * min(nout, 4) values (none for nout <= 0), nout defaulting to the number of loadings.
   */
  inverseLoading(w: ArrayLike<number>, params: ArrayLike<number>, nout?: number): number[];
  inverseLoading(w: ArrayLike<number>[], params: ArrayLike<number>, nout?: number): number[][];
  /** n states, z of 4 n (state k at z[4k..4k+3]). */
  molarMassMany(z: Float64Array): Float64Array;
  /** n states: T of n, z of 4 n or of 4 (one composition for every state). */
  enthalpyMany(T: Float64Array, z: Float64Array): Float64Array;
  viscosityMany(T: Float64Array, z: Float64Array): Float64Array;
  /** n states, w of 4 n; min(nout, 4) values per state, state k from out[k * min(nout, 4)]. */
  inverseLoadingMany(w: Float64Array, params: ArrayLike<number>, nout?: number): Float64Array;
}

export declare const version: string;
export declare const pow10: 'exact';
/** The library from vk38if.wasm beside the module, or from a URL, a Response, bytes or a module. */
export declare function load(
  source?: string | URL | Response | BufferSource | WebAssembly.Module): Promise<Vk38if>;
/** The library from a compiled module, the bytes of vk38if.wasm, or a Response for them. */
export declare function instantiate(
  source: Response | BufferSource | WebAssembly.Module): Promise<Vk38if>;
