// Vk38if.cs: the four vk38if routines for C# (.NET Framework, .NET, mono), as P/Invoke
// declarations (NativeMethods) and a thin typed wrapper (Mixture) that lays out the call frame.
//
// The library is named "vk38if" on every system: .NET and mono load vk38if.dll on Windows and
// libvk38if.so on Linux, from the program's folder (Windows) or the loader's search path
// (Linux: LD_LIBRARY_PATH, or the folder of the .exe under mono). The DLL is 64-bit: build
// the program for x64 (Platform target x64, or AnyCPU without "Prefer 32-bit").
//
// Every argument of a routine is an address: an array is passed as the address of its first
// element (double[], long[]; pinned, not copied), a single value as ref long. C# long is the
// library's 64-bit integer on every system; int, or long in C on Windows, is 32 bits and
// would be read as half of something else.
using System;
using System.Runtime.InteropServices;

namespace Vk38if
{
    // The routines as the library exports them (vk38if.h). Positions in IPXIN and IPYOUT are
    // 1-based: real input k begins at XIN[IPXIN[k-1] - 1], output j is YOUT[IPYOUT[0] - 1 + j - 1].
    // Nothing is checked: arrays shorter than the positions and counts say are read or written
    // past their ends.
    public static class NativeMethods
    {
        public const string Library = "vk38if";

        // Mean molar mass in g/mol. XIN: z(1..NC) from IPXIN[0]; IIN[0] = NC.
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        public static extern void VK38IF_PUAVMOLW(double[] XIN, long[] IIN, [In, Out] double[] YOUT,
            ref long NOUT, long[] IPXIN, long[] IPYOUT, ref long ISTAT);

        // Molar enthalpy relative to 273.15 K, kJ/mol. XIN: T at IPXIN[0], IPXIN[1] never read,
        // z(1..NC) from IPXIN[2]; IIN[0] = NC. ISTAT = 1.
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        public static extern void VK38IF_PUGENTHM(double[] XIN, long[] IIN, [In, Out] double[] YOUT,
            ref long NOUT, long[] IPXIN, long[] IPYOUT, ref long ISTAT);

        // Gas-side values in equilibrium with the loadings w(1..4) from IPXIN[2], parameters
        // (a1, b1) and (a2, b2) column by column from IPXIN[3], leading dimension IIN[1] >= 2;
        // min(NOUT, 4) outputs. ISTAT = 1. The last four arguments carry nothing: pass
        // IntPtr.Zero. All eleven are declared, because the routine may use the stack space of
        // all eleven during the call.
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        public static extern void VK38IF_PUGISOW(double[] XIN, long[] IIN, [In, Out] double[] YOUT,
            ref long NOUT, long[] IPXIN, long[] IPYOUT, ref long ISTAT,
            IntPtr ARG8, IntPtr ARG9, IntPtr ARG10, IntPtr ARG11);

        // Mixture viscosity in Pa s. XIN: T at IPXIN[0], IPXIN[1] never read, z(1..NC) from
        // IPXIN[2]; IIN[0] = NC.
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
        public static extern void VK38IF_PUGVISC(double[] XIN, long[] IIN, [In, Out] double[] YOUT,
            ref long NOUT, long[] IPXIN, long[] IPYOUT, ref long ISTAT);
    }

    // A routine stored a status other than 1 in ISTAT: its result is not used. vk38if's
    // routines store 1 on every call; another library under the same name may not.
    public class RoutineStatusException : Exception
    {
        public RoutineStatusException(string routine, long status)
            : base(routine + " reported ISTAT " + status + ", not 1: its result is not used")
        {
            Routine = routine;
            Status = status;
        }

        public string Routine { get; private set; }
        public long Status { get; private set; }
    }

    // One call of a routine per method, with the frame laid out from the arguments. Components
    // are in the order CO2, H2O, N2, O2; mole fractions are passed as given (not normalised).
    // The results are the library's doubles, bit for bit. A status other than 1 throws
    // RoutineStatusException, which names the routine.
    public static class Mixture
    {
        // Mean molar mass in g/mol of the mole fractions z (1 to 4 of them).
        public static double MolarMass(double[] z)
        {
            Components(z, "z", 1);
            double[] xin = new double[4];
            Array.Copy(z, xin, z.Length);
            return Single(NativeMethods.VK38IF_PUAVMOLW, "VK38IF_PUAVMOLW", xin, z.Length, 1);
        }

        // Molar enthalpy in kJ/mol relative to 273.15 K, at T in K.
        public static double Enthalpy(double T, double[] z)
        {
            return Single(NativeMethods.VK38IF_PUGENTHM, "VK38IF_PUGENTHM", Temperature(T, z),
                          z.Length, 3);
        }

        // Mixture viscosity in Pa s at T in K.
        public static double Viscosity(double T, double[] z)
        {
            return Single(NativeMethods.VK38IF_PUGVISC, "VK38IF_PUGVISC", Temperature(T, z),
                          z.Length, 3);
        }

        // Gas-side values in equilibrium with the loadings w (CO2, H2O, N2, O2: 2 to 4 of them),
        // with parameters = { a1, b1, a2, b2 }, the Langmuir constants of CO2 and H2O; one value
        // per loading.
        public static double[] InverseLoading(double[] w, double[] parameters)
        {
            Components(w, "w", 2);
            if (parameters == null)
                throw new ArgumentNullException("parameters");
            if (parameters.Length != 4)
                throw new ArgumentException("parameters must hold 4 numbers (a1, b1, a2, b2), not "
                                            + parameters.Length, "parameters");
            // XIN = (w(1..4), a1, b1, a2, b2): real input 3 is w, real input 4 the parameter
            // array with leading dimension 2; real inputs 1, 2 and 5 are never read.
            double[] xin = new double[8];
            Array.Copy(w, xin, w.Length);
            Array.Copy(parameters, 0, xin, 4, 4);
            long[] iin = { 0, 2 };
            double[] yout = new double[4];
            long nout = w.Length;
            long[] ipxin = { 1, 1, 1, 5, 1 };
            long[] ipyout = { 1 };
            long istat = 0;
            NativeMethods.VK38IF_PUGISOW(xin, iin, yout, ref nout, ipxin, ipyout, ref istat,
                                         IntPtr.Zero, IntPtr.Zero, IntPtr.Zero, IntPtr.Zero);
            Reported("VK38IF_PUGISOW", istat);
            double[] y = new double[w.Length];
            Array.Copy(yout, y, w.Length);
            return y;
        }

        delegate void Routine7(double[] XIN, long[] IIN, double[] YOUT, ref long NOUT,
                               long[] IPXIN, long[] IPYOUT, ref long ISTAT);

        static void Components(double[] values, string name, int fewest)
        {
            if (values == null)
                throw new ArgumentNullException(name);
            if (values.Length < fewest || values.Length > 4)
                throw new ArgumentException(name + " must hold " + fewest + " to 4 values (CO2, H2O, "
                                            + "N2, O2), not " + values.Length, name);
        }

        // XIN = (T, unused, z(1..4)), IPXIN = (1, 2, 3).
        static double[] Temperature(double T, double[] z)
        {
            Components(z, "z", 1);
            double[] xin = new double[6];
            xin[0] = T;
            Array.Copy(z, 0, xin, 2, z.Length);
            return xin;
        }

        static void Reported(string routine, long istat)
        {
            if (istat != 1)
                throw new RoutineStatusException(routine, istat);
        }

        // Real inputs at positions 1, 2, 3 (as many as the routine has), NC, one output.
        static double Single(Routine7 routine, string name, double[] xin, int nc, int inputs)
        {
            long[] iin = { nc };
            double[] yout = new double[1];
            long nout = 1;
            long[] ipxin = inputs == 1 ? new long[] { 1 } : new long[] { 1, 2, 3 };
            long[] ipyout = { 1 };
            long istat = 0;
            routine(xin, iin, yout, ref nout, ipxin, ipyout, ref istat);
            Reported(name, istat);
            return yout[0];
        }
    }
}
