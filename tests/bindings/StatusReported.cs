// StatusReported.cs: each of the wrapper's four methods against a library whose routines store
// ISTAT 0; prints, per method, the routine and status that its exception names, or that no
// exception came.
using System;
using Vk38if;

static class StatusReported
{
    static void Report(string method, Action call)
    {
        try
        {
            call();
            Console.WriteLine(method + ": no exception");
        }
        catch (RoutineStatusException e)
        {
            Console.WriteLine(method + ": " + e.Routine + " " + e.Status + ": " + e.Message);
        }
    }

    static void Main()
    {
        double[] z = { 0.12, 0.10, 0.75, 0.03 };
        Report("MolarMass", () => Mixture.MolarMass(z));
        Report("Enthalpy", () => Mixture.Enthalpy(500.0, z));
        Report("Viscosity", () => Mixture.Viscosity(500.0, z));
        Report("InverseLoading", () => Mixture.InverseLoading(new double[] { 1, 1, 1, 0 },
                                                              new double[] { 3, 1, 4, 2 }));
    }
}
