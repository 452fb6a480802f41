// property_steps.h: the four property evaluations. They work on resolved references only:
// the frame step has already turned the host's positions into pointers to first elements.
#ifndef VK38IF_PROPS_PROPERTY_STEPS_H
#define VK38IF_PROPS_PROPERTY_STEPS_H

#include <cstdint>

namespace vk38if::props {

// Mean molar mass, g/mol, of z[0..min(*count, 4) - 1]; +0.0 for *count <= 0. *status = 1.
void molar_mass(const double *z, const std::int64_t *count, double *out, std::int64_t *status);

// Molar enthalpy relative to kTRef, kJ/mol, at *temperature (K, read only when *count >= 1).
void enthalpy(const double *temperature, const double *z, const std::int64_t *count, double *out,
              std::int64_t *status);

// Mixture viscosity, Pa s, at *temperature (K, read only when *count >= 1).
void viscosity(const double *temperature, const double *z, const std::int64_t *count,
               double *out, std::int64_t *status);

// Gas-side values y[0..min(*nout, 4) - 1] in equilibrium with loadings w[0..3]. params is
// column-major with leading dimension *leading_dim; column c holds (a_c, b_c), c = 1, 2.
void inverse_loading(const double *w, const double *params, const std::int64_t *leading_dim,
                     double *y, const std::int64_t *nout, std::int64_t *status);

}  // namespace vk38if::props

#endif  // VK38IF_PROPS_PROPERTY_STEPS_H
