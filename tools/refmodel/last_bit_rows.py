"""Inputs whose results show a wrong last bit in one constant of the routines, found
by tools/refmodel/last_bit_witnesses.py --write (do not edit by hand);
generate_vectors.py appends them to the vector files."""

ROWS = {
    'molar_mass': [
    ],
    'enthalpy': [
        # kCpB[3]
        (4, '0x1.999fd98a39b24p+10', ['0x0.0p+0', '0x0.0p+0', '0x0.0p+0', '0x1.0000000000000p+0', '0x1.2000000000000p+3', '0x1.2000000000000p+3']),
    ],
    'viscosity': [
    ],
    'inverse_loading': [
    ],
}
