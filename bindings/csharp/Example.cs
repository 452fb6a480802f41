// Example.cs: the four vk38if routines called from C#, for the flue gas at 500 K.
//   Windows (.NET Framework's csc):  csc /platform:x64 Example.cs Vk38if.cs, vk38if.dll beside Example.exe
//   Linux (mono):  mcs Example.cs Vk38if.cs && LD_LIBRARY_PATH="$DIR/lib" mono Example.exe
using System;
using System.Globalization;
using Vk38if;

static class Example
{
    static string Text(double value)
    {
        // 17 significant digits: enough to tell every double apart; "." whatever the culture.
        return value.ToString("G17", CultureInfo.InvariantCulture);
    }

    static void Main()
    {
        double[] z = { 0.12, 0.10, 0.75, 0.03 };  // mole fractions of CO2, H2O, N2, O2
        Console.WriteLine("mean molar mass  " + Text(Mixture.MolarMass(z)) + " g/mol");
        Console.WriteLine("molar enthalpy   " + Text(Mixture.Enthalpy(500.0, z)) + " kJ/mol");
        Console.WriteLine("viscosity        " + Text(Mixture.Viscosity(500.0, z)) + " Pa s");
        double[] w = { 1.0, 1.0, 1.0, 0.0 };       // loadings
        double[] p = { 3.0, 1.0, 4.0, 2.0 };       // a1, b1, a2, b2
        double[] y = Mixture.InverseLoading(w, p);
        Console.WriteLine("inverse loading  " + string.Join(" ", Array.ConvertAll(y, Text)));
    }
}
