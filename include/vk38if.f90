! vk38if.f90: Fortran interfaces of the four vk38if gas-mixture property routines.
!
! Compile this file with your program and `use vk38if`; link against the vk38if library
! (libvk38if.so.1 or vk38if.dll). Every argument is passed by reference, as the routines
! expect. Reals are real(c_double), integers integer(c_int64_t). Positions in IPXIN and
! IPYOUT are 1-based: real input k begins at XIN(IPXIN(k)), output j is YOUT(IPYOUT(1)+j-1).
! Components are always in the order 1 CO2, 2 H2O, 3 N2, 4 O2. Nothing is validated, and
! every routine sets ISTAT to 1.
module vk38if
  use, intrinsic :: iso_c_binding, only: c_double, c_int64_t, c_funptr
  implicit none
  private
  public :: VK38IF_PUAVMOLW, VK38IF_PUGENTHM, VK38IF_PUGISOW, VK38IF_PUGVISC
  public :: vk38if_routine7, vk38if_routine11
  public :: vk38if_viscosity_many

  ! The seven-argument frame shared by the three single-output routines (the C header's
  ! vk38if_routine7); also the interface for procedure pointers resolved at run time:
  !   procedure(vk38if_routine7), pointer :: visc
  !   call c_f_procpointer(address_from_dlsym_or_GetProcAddress, visc)
  abstract interface
    subroutine vk38if_routine7(XIN, IIN, YOUT, NOUT, IPXIN, IPYOUT, ISTAT) bind(C)
      import :: c_double, c_int64_t
      real(c_double), intent(in) :: XIN(*)
      integer(c_int64_t), intent(in) :: IIN(*)
      real(c_double), intent(inout) :: YOUT(*)
      integer(c_int64_t), intent(in) :: NOUT
      integer(c_int64_t), intent(in) :: IPXIN(*)
      integer(c_int64_t), intent(in) :: IPYOUT(*)
      integer(c_int64_t), intent(out) :: ISTAT
    end subroutine vk38if_routine7
  end interface

  ! Mean molar mass, g/mol. Real input 1: z(1..NC). IIN(1) = NC (NC <= 0 gives 0,
  ! above 4 is taken as 4). NOUT is not read.
  procedure(vk38if_routine7), bind(C, name="VK38IF_PUAVMOLW") :: VK38IF_PUAVMOLW

  ! Molar enthalpy relative to 273.15 K, kJ/mol. Real inputs 1: T in K, 2: never read,
  ! 3: z(1..NC). IIN(1) = NC. NOUT is not read.
  procedure(vk38if_routine7), bind(C, name="VK38IF_PUGENTHM") :: VK38IF_PUGENTHM

  ! Mixture viscosity, Pa s. Real inputs 1: T in K, 2: never read, 3: z(1..NC).
  ! IIN(1) = NC. NOUT is not read.
  procedure(vk38if_routine7), bind(C, name="VK38IF_PUGVISC") :: VK38IF_PUGVISC

  ! The eleven-argument frame of the inverse-loading routine (the C header's vk38if_routine11),
  ! for procedure pointers resolved at run time. ARG8 to ARG11 carry nothing: leave them out
  ! (they are then passed as null); the interface keeps them, so that the caller reserves the
  ! argument space of all eleven.
  abstract interface
    subroutine vk38if_routine11(XIN, IIN, YOUT, NOUT, IPXIN, IPYOUT, ISTAT, &
                                ARG8, ARG9, ARG10, ARG11) bind(C)
      import :: c_double, c_int64_t
      real(c_double), intent(in) :: XIN(*)
      integer(c_int64_t), intent(in) :: IIN(*)
      real(c_double), intent(inout) :: YOUT(*)
      integer(c_int64_t), intent(in) :: NOUT
      integer(c_int64_t), intent(in) :: IPXIN(*)
      integer(c_int64_t), intent(in) :: IPYOUT(*)
      integer(c_int64_t), intent(out) :: ISTAT
      type(*), intent(in), optional :: ARG8, ARG9, ARG10, ARG11
    end subroutine vk38if_routine11
  end interface

  ! Gas-side values in equilibrium with adsorbed loadings. Real inputs 3: w(1..4),
  ! 4: parameters P column by column with leading dimension IIN(2), column c = (a_c, b_c)
  ! for c = 1, 2; real inputs 1, 2 and 5 are never read. Writes min(NOUT, 4) outputs.
  procedure(vk38if_routine11), bind(C, name="VK38IF_PUGISOW") :: VK38IF_PUGISOW

  ! From the array library vk38if_arrays (link it too: vk38if::arrays, -lvk38if_arrays):
  ! the viscosity, Pa s, of n states in one call, with the routine passed as
  ! c_funloc(VK38IF_PUGVISC). State k (0-based) reads T(1 + k*t_stride) and z(1 + k*z_stride)
  ! onwards, nc mole fractions (a stride of 0: the same for every state), and writes out(1 + k).
  ! Returns the number of states whose ISTAT was not 1, or a negative status when it refused
  ! the call (-1 a null argument, -2 n < 0, -3 a negative stride, -5 a size past an offset's
  ! range, -6 out overlapping T or z), having written nothing. The other array calls are
  ! declared in vk38if_arrays.h.
  interface
    integer(c_int64_t) function vk38if_viscosity_many(routine, n, t, t_stride, z, z_stride, &
                                                      nc, out) bind(C, name="vk38if_viscosity_many")
      import :: c_double, c_int64_t, c_funptr
      type(c_funptr), value :: routine
      integer(c_int64_t), value :: n, t_stride, z_stride, nc
      real(c_double), intent(in) :: t(*), z(*)
      real(c_double), intent(out) :: out(*)
    end function vk38if_viscosity_many
  end interface
end module vk38if
