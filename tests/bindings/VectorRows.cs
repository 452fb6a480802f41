// VectorRows.cs: the library's outputs on every row of the bulk vectors, called through the
// C# declarations of bindings/csharp/Vk38if.cs, one line per row in the format of
// vector_rows.cpp, whose frames these mirror (tools/host/host_frame.h): the two outputs must
// be the same bytes. Each row is also evaluated through the typed wrapper (Mixture) where it
// can express the row, and a line "wrapper ..." is printed where its bits differ.
//   mono VectorRows.exe VECTOR_DIR
using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using Vk38if;

static class VectorRows
{
    // The frames' fillers, as in host_frame.h: an output element to be left alone holds the
    // marker; NaN stands where an element must not be read.
    static readonly double Marker = BitConverter.Int64BitsToDouble(0x7FF8DEADBEEF0042);
    static readonly double NaN = BitConverter.Int64BitsToDouble(0x7FF8000000000000);
    static int wrapperMismatches = 0;

    static string Hex(double x)
    {
        return ((ulong)BitConverter.DoubleToInt64Bits(x)).ToString("x16");
    }

    static double Real(string field)
    {
        return BitConverter.Int64BitsToDouble((long)Convert.ToUInt64(field, 16));
    }

    static double[] Reals(string[] f, int from, int count)
    {
        double[] values = new double[count];
        for (int k = 0; k < count; ++k) values[k] = Real(f[from + k]);
        return values;
    }

    static double[] Copies(double value, int count)
    {
        double[] values = new double[count];
        for (int k = 0; k < count; ++k) values[k] = value;
        return values;
    }

    static double[] Concat(params double[][] parts)
    {
        List<double> all = new List<double>();
        foreach (double[] part in parts) all.AddRange(part);
        return all.ToArray();
    }

    static double[] First(double[] values, long count)
    {
        double[] first = new double[Math.Max(0L, Math.Min(count, values.Length))];
        Array.Copy(values, first, first.Length);
        return first;
    }

    static void CheckWrapper(StringBuilder output, string routine, long line, double[] raw,
                             double[] wrapped)
    {
        for (int k = 0; k < wrapped.Length; ++k)
        {
            if (Hex(raw[k]) == Hex(wrapped[k])) continue;
            string text = "wrapper " + routine + " " + line + " Y(" + (k + 1) + ") "
                          + Hex(wrapped[k]) + ", the declarations give " + Hex(raw[k]);
            output.Append(text + "\n");
            if (++wrapperMismatches <= 20) Console.Error.WriteLine(text);
        }
    }

    // NC z1..z6 M, or NC T z1..z6 H/V: XIN = (z(1..6)) with IPXIN = (1) for the molar mass,
    // XIN = (T, NaN, z(1..6)) with IPXIN = (1, 2, 3) for the others; YOUT = two markers.
    static double[] Mixture7(string routine, string[] f, StringBuilder output, long line,
                             out long istat)
    {
        long nc = long.Parse(f[0]);
        bool molarMass = routine == "VK38IF_PUAVMOLW";
        double t = molarMass ? 0 : Real(f[1]);
        double[] z = Reals(f, molarMass ? 1 : 2, 6);
        double[] xin = molarMass ? z : Concat(new double[] { t, NaN }, z);
        long[] iin = { nc };
        double[] yout = { Marker, Marker };
        long nout = 1;
        long[] ipxin = molarMass ? new long[] { 1 } : new long[] { 1, 2, 3 };
        long[] ipyout = { 1 };
        istat = -7;
        if (molarMass)
            NativeMethods.VK38IF_PUAVMOLW(xin, iin, yout, ref nout, ipxin, ipyout, ref istat);
        else if (routine == "VK38IF_PUGENTHM")
            NativeMethods.VK38IF_PUGENTHM(xin, iin, yout, ref nout, ipxin, ipyout, ref istat);
        else
            NativeMethods.VK38IF_PUGVISC(xin, iin, yout, ref nout, ipxin, ipyout, ref istat);
        if (nc >= 1)
        {
            // More than four components are taken as four.
            double[] zw = First(z, Math.Min(nc, 4));
            double wrapped = molarMass ? Mixture.MolarMass(zw)
                             : routine == "VK38IF_PUGENTHM" ? Mixture.Enthalpy(t, zw)
                             : Mixture.Viscosity(t, zw);
            CheckWrapper(output, routine, line, yout, new double[] { wrapped });
        }
        return yout;
    }

    // NOUT L w1..w4 a1 b1 a2 b2: XIN = (NaN, NaN, w(1..4), P, NaN), P the two columns of L
    // rows (NaN below row 2), IPXIN = (1, 2, 3, 7, 7 + 2 L), IIN = (-9, L, 123456); YOUT = six
    // markers.
    static double[] InverseLoading(string[] f, StringBuilder output, long line, out long istat)
    {
        long n = long.Parse(f[0]);
        long ld = long.Parse(f[1]);
        double[] w = Reals(f, 2, 4);
        double[] p = Reals(f, 6, 4);
        double[] below = Copies(NaN, (int)ld - 2);
        double[] xin = Concat(new double[] { NaN, NaN }, w, new double[] { p[0], p[1] }, below,
                              new double[] { p[2], p[3] }, below, new double[] { NaN });
        long[] iin = { -9, ld, 123456 };
        double[] yout = Copies(Marker, 6);
        long nout = n;
        long[] ipxin = { 1, 2, 3, 7, 7 + 2 * ld };
        long[] ipyout = { 1 };
        istat = -7;
        NativeMethods.VK38IF_PUGISOW(xin, iin, yout, ref nout, ipxin, ipyout, ref istat,
                                     IntPtr.Zero, IntPtr.Zero, IntPtr.Zero, IntPtr.Zero);
        if (n >= 2)  // the wrapper asks for one output per loading, of 2 to 4
            CheckWrapper(output, "VK38IF_PUGISOW", line, yout,
                         Mixture.InverseLoading(First(w, Math.Min(n, 4)), p));
        return yout;
    }

    static int Main(string[] args)
    {
        if (args.Length != 1)
        {
            Console.Error.WriteLine("usage: mono VectorRows.exe VECTOR_DIR");
            return 2;
        }
        // The order of the export names, as vector_rows.cpp walks them.
        string[,] files = {
            { "VK38IF_PUAVMOLW", "molar_mass.txt" }, { "VK38IF_PUGENTHM", "enthalpy.txt" },
            { "VK38IF_PUGISOW", "inverse_loading.txt" }, { "VK38IF_PUGVISC", "viscosity.txt" } };
        StringBuilder output = new StringBuilder();
        for (int i = 0; i < files.GetLength(0); ++i)
        {
            string routine = files[i, 0];
            string[] lines = File.ReadAllLines(Path.Combine(args[0], files[i, 1]));
            int rows = 0;
            for (int k = 0; k < lines.Length; ++k)
            {
                if (lines[k].Length == 0 || lines[k][0] == '#') continue;
                string[] f = lines[k].Split(' ');
                long line = k + 1;
                long istat;
                double[] yout = routine == "VK38IF_PUGISOW"
                                    ? InverseLoading(f, output, line, out istat)
                                    : Mixture7(routine, f, output, line, out istat);
                output.Append(routine + " " + line);
                foreach (double y in yout) output.Append(" " + Hex(y));
                output.Append(" " + istat + "\n");
                ++rows;
            }
            output.Append(routine + " rows " + rows + "\n");
        }
        // "\n" line ends on every system, as the C++ program writes them.
        Stream stdout = Console.OpenStandardOutput();
        byte[] bytes = Encoding.ASCII.GetBytes(output.ToString());
        stdout.Write(bytes, 0, bytes.Length);
        stdout.Flush();
        return wrapperMismatches == 0 ? 0 : 1;
    }
}
