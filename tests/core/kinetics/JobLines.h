// SPDX-License-Identifier: MIT
#pragma once
// One Gaussian job written as Gaussian prints it, cut to the lines the checks read: the route,
// charge and multiplicity, one geometry, the frequencies, the thermochemistry sums and the end.

#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "../read_log_gaussian/ReaderTestSupport.h"
#include "chem/Atom.h"
#include "kinetics/RunRequest.h"

namespace kinetra::testing {

// Builds the text of one Gaussian job from a few settings and runs it through the log reader, so a
// test can vary one property without keeping a data file for it. A test overrides the fields it
// cares about, jobText prints them in Gaussian's layout, and job parses that text with readBytes
// and wraps the last structure found as a Species. The defaults give a neutral singlet carbon atom
// with real frequencies and a normal end.
struct JobLines {
    std::string route = "#P freq b3lyp/6-31g(d)";
    int imaginaryCount = 0;
    double firstFrequency = 350.0;
    double temperature = 298.15;
    double zpe = -40.0;
    bool thermochemistry = true;
    bool normalEnd = true;
    int charge = 0;
    int multiplicity = 1;
    std::vector<Atom> atoms = {{6, 0.0, 0.0, 0.0}};
};

inline std::string jobText(const JobLines& j) {
    std::ostringstream out;
    const char* rule = " ---------------------------------------------------------------------\n";
    out << std::setprecision(12) << " Initial command:\n ------------------\n " << j.route
        << "\n ------------------\n";
    out << " Charge = " << j.charge << " Multiplicity = " << j.multiplicity << "\n";
    // An empty atom list leaves the whole orientation block out, which is how a test gets a job
    // without a geometry.
    if (!j.atoms.empty()) {
        out << "                         Standard orientation:\n"
            << rule << " Center     Atomic      Atomic             Coordinates (Angstroms)\n"
            << " Number     Number       Type             X           Y           Z\n"
            << rule;
        out << std::fixed << std::setprecision(6);
        for (std::size_t i = 0; i < j.atoms.size(); ++i)
            out << std::setw(7) << i + 1 << std::setw(11) << j.atoms[i].atomicNumber
                << "           0" << std::setw(16) << j.atoms[i].x << std::setw(12) << j.atoms[i].y
                << std::setw(12) << j.atoms[i].z << "\n";
        out << rule;
        // Fixed notation stays on the stream until it is undone; without this the temperature
        // would print as 298.150000 and the energies with six decimals.
        out << std::defaultfloat << std::setprecision(12);
    }
    if (j.imaginaryCount > 0)
        out << " ******    " << j.imaginaryCount
            << " imaginary frequencies (negative Signs) ******\n";
    out << " Frequencies --  " << j.firstFrequency << "   1200.0   1300.0\n";
    if (j.thermochemistry) {
        // The enthalpy and free energy follow from zpe: -40.0 gives -39.996 and -40.02.
        out << " - Thermochemistry -\n Temperature   " << j.temperature
            << " Kelvin.  Pressure   1.00000 Atm.\n"
            << " Sum of electronic and zero-point Energies=   " << j.zpe << "\n"
            << " Sum of electronic and thermal Enthalpies=    " << j.zpe + 0.004 << "\n"
            << " Sum of electronic and thermal Free Energies= " << j.zpe - 0.02 << "\n";
    }
    if (j.normalEnd) out << " Normal termination of Gaussian 16 at Mon Jan  1 00:00:00 2024.\n";
    return out.str();
}

inline Species job(const JobLines& lines, const std::string& file = "job.log") {
    // The text must parse to at least one job, because back() is taken without a check.
    const auto reader = readBytes(jobText(lines), file);
    return {reader.Estructuras.back(), file, 0};
}

}  // namespace kinetra::testing
