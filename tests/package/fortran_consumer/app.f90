! app.f90: the enthalpy of flue gas at 500 K through the installed Fortran interfaces, and the
! worked result's bits (mixture_500, copied from tools/host/worked_results.h); and the viscosity
! at three temperatures in one call of the array library, against one call per state.
program app
  use, intrinsic :: iso_c_binding, only: c_double, c_int64_t, c_funloc
  use vk38if
  implicit none
  real(c_double) :: xin(6) = [500.0_c_double, 0.0_c_double, 0.12_c_double, 0.10_c_double, &
                              0.75_c_double, 0.03_c_double]
  real(c_double) :: yout(1) = 0
  integer(c_int64_t) :: iin(1) = 4, ipxin(3) = [1, 2, 3], ipyout(1) = 1, nout = 1, istat = 0
  real(c_double), parameter :: expected = 7.2676133935374985_c_double
  real(c_double) :: t(3) = [300.0_c_double, 400.0_c_double, 500.0_c_double]
  real(c_double) :: many(3) = 0, one(1) = 0
  integer(c_int64_t) :: k

  call VK38IF_PUGENTHM(xin, iin, yout, nout, ipxin, ipyout, istat)
  if (transfer(yout(1), 0_c_int64_t) /= transfer(expected, 0_c_int64_t) .or. istat /= 1) then
    print '(a, z16.16, a, i0)', "fortran consumer: enthalpy ", yout(1), ", ISTAT ", istat
    stop 1
  end if
  if (vk38if_viscosity_many(c_funloc(VK38IF_PUGVISC), 3_c_int64_t, t, 1_c_int64_t, xin(3:6), &
                            0_c_int64_t, 4_c_int64_t, many) /= 0) stop 2
  do k = 1, 3
    xin(1) = t(k)
    call VK38IF_PUGVISC(xin, iin, one, nout, ipxin, ipyout, istat)
    if (transfer(one(1), 0_c_int64_t) /= transfer(many(k), 0_c_int64_t)) then
      print '(a, i0, a, z16.16, a, z16.16)', "fortran consumer: viscosity ", k, ": ", one(1), &
        " one call, ", many(k)
      stop 3
    end if
  end do
  print '(a)', "fortran consumer: agrees"
end program app
