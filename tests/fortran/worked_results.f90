! worked_results.f90: calls the four routines through the Fortran interfaces of vk38if.f90 on
! worked results and compares every output bit for bit. The inputs sit among NaN junk and the
! outputs between markers, so a routine that reads or writes the wrong element fails here.
! The expected values are copies of rows of tools/host/worked_results.h (tenths,
! three_components, mixture_500, equal_quarters_300, four_outputs, grouping_shows).
program worked_results
  use, intrinsic :: iso_c_binding, only: c_double, c_int64_t, c_funptr, c_funloc, &
                                         c_f_procpointer
  use vk38if
  implicit none
  ! A quiet NaN with a payload of its own around the outputs, and a plain NaN around the inputs.
  real(c_double), parameter :: MARK = transfer(int(z'7FF8DEADBEEF0042', c_int64_t), 1.0_c_double)
  real(c_double), parameter :: JUNK = transfer(int(z'7FF8000000000000', c_int64_t), 1.0_c_double)
  integer :: failures = 0
  real(c_double) :: xin(12), yout(6)
  integer(c_int64_t) :: iin(3), ipxin(5), ipyout(1), nout, istat
  ! The inverse-loading routine as a host that resolves it at run time holds it: an address
  ! (here from c_funloc, in a host from dlsym or GetProcAddress) turned into a procedure pointer.
  type(c_funptr) :: address
  procedure(vk38if_routine11), pointer :: resolved_isow => null()

  ! Molar mass, z = (0.1, 0.2, 0.3, 0.4) at XIN(2..5), output at YOUT(2).
  xin(1:6) = [JUNK, 0.1_c_double, 0.2_c_double, 0.3_c_double, 0.4_c_double, JUNK]
  iin(1) = 4
  ipxin(1) = 2
  call frame_out(2)
  call VK38IF_PUAVMOLW(xin, iin, yout, nout, ipxin, ipyout, istat)
  call expect("molar mass, tenths", yout, [29.2075_c_double], 2)

  ! Molar mass with NC = 3: z(4) is junk and must not be read.
  xin(1:5) = [JUNK, 0.5_c_double, 0.3_c_double, 0.2_c_double, JUNK]
  iin(1) = 3
  call frame_out(2)
  call VK38IF_PUAVMOLW(xin, iin, yout, nout, ipxin, ipyout, istat)
  call expect("molar mass, three components", yout, [33.0121_c_double], 2)

  ! Enthalpy of flue gas at 500 K: T at XIN(1), real input 2 junk, z at XIN(3..6).
  xin(1:7) = [500.0_c_double, JUNK, 0.12_c_double, 0.10_c_double, 0.75_c_double, &
              0.03_c_double, JUNK]
  iin(1) = 4
  ipxin(1:3) = [1, 2, 3]
  call frame_out(2)
  call VK38IF_PUGENTHM(xin, iin, yout, nout, ipxin, ipyout, istat)
  call expect("enthalpy, flue gas at 500 K", yout, [7.2676133935374985_c_double], 2)

  ! Viscosity of equal quarters at 300 K.
  xin(1:7) = [300.0_c_double, JUNK, 0.25_c_double, 0.25_c_double, 0.25_c_double, &
              0.25_c_double, JUNK]
  call frame_out(2)
  call VK38IF_PUGVISC(xin, iin, yout, nout, ipxin, ipyout, istat)
  call expect("viscosity, equal quarters at 300 K", yout, [0.00021710650257328827_c_double], 2)

  ! Inverse loading, four outputs: w = (1, 1, 1, 0) at XIN(3..6), P = (3, 1, 4, 2) at
  ! XIN(7..10), real inputs 1, 2 and 5 junk; IIN(1) and IIN(3) are not read.
  xin(1:11) = [JUNK, JUNK, 1.0_c_double, 1.0_c_double, 1.0_c_double, 0.0_c_double, &
               3.0_c_double, 1.0_c_double, 4.0_c_double, 2.0_c_double, JUNK]
  iin = [-9_c_int64_t, 2_c_int64_t, 123456_c_int64_t]
  ipxin = [1, 2, 3, 7, 11]
  call frame_out(4)
  call VK38IF_PUGISOW(xin, iin, yout, nout, ipxin, ipyout, istat)
  call expect("inverse loading, four outputs", yout, &
              [2.0_c_double, 0.5_c_double, 9999999866.485682_c_double, 0.0_c_double], 2)

  ! Inverse loading, two outputs, where the grouping of the denominator shows in the last bit.
  xin(3:10) = [0.7_c_double, 0.1_c_double, JUNK, JUNK, &
               2.5_c_double, 0.3_c_double, 2.5_c_double, 0.1_c_double]
  call frame_out(2)
  call VK38IF_PUGISOW(xin, iin, yout, nout, ipxin, ipyout, istat)
  call expect("inverse loading, two outputs", yout, &
              [0.3070175438596491_c_double, 0.040160642570281124_c_double], 2)

  ! The same call through the procedure pointer of the abstract interface, all eleven arguments.
  address = c_funloc(VK38IF_PUGISOW)
  call c_f_procpointer(address, resolved_isow)
  call frame_out(2)
  call resolved_isow(xin, iin, yout, nout, ipxin, ipyout, istat)
  call expect("inverse loading through a procedure pointer", yout, &
              [0.3070175438596491_c_double, 0.040160642570281124_c_double], 2)

  if (failures > 0) then
    print '(i0, a)', failures, " mismatches"
    stop 1
  end if
  print '(a)', "Fortran interfaces: every worked result identical to the last bit"

contains

  ! Markers in all of YOUT, the output at YOUT(2), NOUT = n, ISTAT preset to -7.
  subroutine frame_out(n)
    integer, intent(in) :: n
    yout = MARK
    ipyout(1) = 2
    nout = n
    istat = -7
  end subroutine frame_out

  ! YOUT(first...) must hold exactly the expected bits, every other element its marker, and
  ! ISTAT must be 1.
  subroutine expect(label, y, expected, first)
    character(*), intent(in) :: label
    real(c_double), intent(in) :: y(:), expected(:)
    integer, intent(in) :: first
    integer :: k, j
    real(c_double) :: want
    do k = 1, size(y)
      j = k - first + 1
      want = MARK
      if (j >= 1 .and. j <= size(expected)) want = expected(j)
      if (transfer(y(k), 0_c_int64_t) /= transfer(want, 0_c_int64_t)) then
        failures = failures + 1
        print '(a, ": YOUT(", i0, ") expected ", z16.16, " (", es24.17, "), actual ", z16.16, &
              & " (", es24.17, ")")', label, k, want, want, y(k), y(k)
      end if
    end do
    if (istat /= 1) then
      failures = failures + 1
      print '(a, ": ISTAT is ", i0, ", expected 1")', label, istat
    end if
  end subroutine expect

end program worked_results
