! peer.F90: the benchmark's peer, the four routines as a host developer would write them in
! plain Fortran straight from the formulas: the same frame, the same order of operations and
! the same results, compiled with gfortran -O2 and nothing else. It is timed beside the library,
! loaded and called the same way, and is not shipped.
!
! It is given what a careful developer would write down: the constants as named parameters,
! 1/VISB formed when it is compiled, and the C runtime's pow (on Windows the msvcrt.dll one that
! the library imports; a plain 10**e there links libmingwex's, which depends on the x87
! control word). As Fortran lets it, it takes XIN and YOUT not to overlap.

! The constants are typed here on purpose, apart from the library's table and the reference
! model: an independent copy, as a host's own would be.
module vk38if_peer_constants
  use, intrinsic :: iso_c_binding, only: c_double, c_int64_t
  implicit none
  real(c_double), parameter :: mw(4) = [44.01d0, 18.015d0, 28.013d0, 31.999d0]
  ! A, TREF and KINERT are single-precision values widened to double.
  real(c_double), parameter :: cpa(4) = real([19.795, 32.243, 31.15, 28.106], c_double)
  real(c_double), parameter :: cpb(4) = [0.07343d0, 0.001923d0, -0.01356d0, -3.68d-06]
  real(c_double), parameter :: cpc(4) = [-5.601d-05, 1.055d-05, 2.679d-05, 1.745d-05]
  real(c_double), parameter :: cpd(4) = [1.715d-08, -3.596d-09, -1.168d-08, -1.065d-08]
  real(c_double), parameter :: visa(4) = [578.08d0, 658.25d0, 90.3d0, 85.68d0]
  real(c_double), parameter :: visb(4) = [185.24d0, 283.16d0, 46.14d0, 51.5d0]
  real(c_double), parameter :: rvisb(4) = 1.0d0 / visb
  real(c_double), parameter :: tref = real(273.15, c_double)
  real(c_double), parameter :: kinert = real(1.0e-10, c_double)
end module vk38if_peer_constants

subroutine peer_molar_mass(xin, iin, yout, nout, ipxin, ipyout, istat) &
    bind(C, name='VK38IF_PUAVMOLW')
  use vk38if_peer_constants
  implicit none
  real(c_double), intent(in) :: xin(*)
  integer(c_int64_t), intent(in) :: iin(*), nout, ipxin(*), ipyout(*)
  real(c_double), intent(inout) :: yout(*)
  integer(c_int64_t), intent(out) :: istat
  integer(c_int64_t) :: nc, n, i, k, iz
  real(c_double) :: t(4), s, s1, s2
  nc = iin(1)
  s = 0.0d0
  if (nc >= 1) then
    n = min(nc, 4_c_int64_t)
    iz = ipxin(1)
    do i = 1, n
      t(i) = xin(iz + i - 1) * mw(i)
    end do
    if (n / 2 >= 1) then
      s1 = 0.0d0
      s2 = 0.0d0
      do k = 1, n / 2
        s1 = s1 + t(2 * k - 1)
        s2 = s2 + t(2 * k)
      end do
      s = s1 + s2
    end if
    if (mod(n, 2_c_int64_t) /= 0) s = s + t(n)
  end if
  yout(ipyout(1)) = s
  istat = 1
end subroutine peer_molar_mass

subroutine peer_enthalpy(xin, iin, yout, nout, ipxin, ipyout, istat) &
    bind(C, name='VK38IF_PUGENTHM')
  use vk38if_peer_constants
  implicit none
  real(c_double), intent(in) :: xin(*)
  integer(c_int64_t), intent(in) :: iin(*), nout, ipxin(*), ipyout(*)
  real(c_double), intent(inout) :: yout(*)
  integer(c_int64_t), intent(out) :: istat
  integer(c_int64_t) :: nc, n, i, iz
  real(c_double) :: t, d, p, w, s
  nc = iin(1)
  s = 0.0d0
  if (nc >= 1) then
    t = xin(ipxin(1))
    n = min(nc, 4_c_int64_t)
    iz = ipxin(3)
    d = t - tref
    do i = 1, n
      p = cpd(i) * t
      p = p + cpc(i)
      p = p * t
      p = p + cpb(i)
      p = p * t
      p = p + cpa(i)
      w = xin(iz + i - 1) * d
      s = s + w * p
    end do
  end if
  yout(ipyout(1)) = s * 0.001d0
  istat = 1
end subroutine peer_enthalpy

subroutine peer_viscosity(xin, iin, yout, nout, ipxin, ipyout, istat) &
    bind(C, name='VK38IF_PUGVISC')
  use vk38if_peer_constants
  implicit none
  real(c_double), intent(in) :: xin(*)
  integer(c_int64_t), intent(in) :: iin(*), nout, ipxin(*), ipyout(*)
  real(c_double), intent(inout) :: yout(*)
  integer(c_int64_t), intent(out) :: istat
  integer(c_int64_t) :: nc, n, i, k, iz
  real(c_double) :: r, e, t(4), s, s1, s2
  ! The C runtime's pow. On Windows (VK38IF_PEER_IMPORT_POW, set by CMake: gfortran defines
  ! no _WIN32) through its import entry; the attribute holds only beside the interface.
  interface
    pure function c_pow(x, y) bind(C, name='pow')
      import :: c_double
      real(c_double), value :: x, y
      real(c_double) :: c_pow
    end function c_pow
  end interface
#ifdef VK38IF_PEER_IMPORT_POW
  !GCC$ ATTRIBUTES DLLIMPORT :: c_pow
#endif
  nc = iin(1)
  s = 0.0d0
  if (nc >= 1) then
    r = 1.0d0 / xin(ipxin(1))
    n = min(nc, 4_c_int64_t)
    iz = ipxin(3)
    do i = 1, n
      e = (r - rvisb(i)) * visa(i)
      t(i) = c_pow(10.0d0, e) * xin(iz + i - 1)
    end do
    if (n / 2 >= 1) then
      s1 = 0.0d0
      s2 = 0.0d0
      do k = 1, n / 2
        s1 = s1 + t(2 * k - 1)
        s2 = s2 + t(2 * k)
      end do
      s = s1 + s2
    end if
    if (mod(n, 2_c_int64_t) /= 0) s = s + t(n)
  end if
  yout(ipyout(1)) = s * 0.001d0
  istat = 1
end subroutine peer_viscosity

subroutine peer_inverse_loading(xin, iin, yout, nout, ipxin, ipyout, istat, &
                                arg8, arg9, arg10, arg11) bind(C, name='VK38IF_PUGISOW')
  use, intrinsic :: iso_c_binding, only: c_ptr
  use vk38if_peer_constants
  implicit none
  real(c_double), intent(in) :: xin(*)
  integer(c_int64_t), intent(in) :: iin(*), nout, ipxin(*), ipyout(*)
  real(c_double), intent(inout) :: yout(*)
  integer(c_int64_t), intent(out) :: istat
  type(c_ptr), value :: arg8, arg9, arg10, arg11
  integer(c_int64_t) :: n, ld, iw, ip, iy
  real(c_double) :: w1, w2, a1, b1, a2, b2, d, e
  n = nout
  if (n >= 1) then
    ld = iin(2)
    iw = ipxin(3)
    ip = ipxin(4)
    iy = ipyout(1)
    w1 = xin(iw)
    w2 = xin(iw + 1)
    a1 = xin(ip)
    b1 = xin(ip + 1)
    a2 = xin(ip + ld)
    b2 = xin(ip + ld + 1)
    d = a2 - b2 * w2
    e = a1 * d - (a2 * b1) * w1
    yout(iy) = (a2 * w1) / e
    if (n >= 2) yout(iy + 1) = w2 / d
    if (n >= 3) yout(iy + 2) = xin(iw + 2) / kinert
    if (n >= 4) yout(iy + 3) = xin(iw + 3) / kinert
  end if
  istat = 1
end subroutine peer_inverse_loading
