// SPDX-License-Identifier: MIT
#pragma once
// Element symbols, and the element counts and formulas of geometries, for the checks that a
// reaction step is balanced and that two jobs hold the same molecule.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "chem/Atom.h"

namespace kinetra {

/// "H" for 1 up to "Og" for 118; "" for any other number.
std::string_view elementSymbol(int atomicNumber);

/// The atomic number of an element symbol, in any case ("cl", "CL", "Cl"); 0 for anything
/// else, dummy and ghost atoms ("X", "Bq", "-") included.
int atomicNumberOf(std::string_view symbol);

/// The mass of the element's most abundant isotope in amu, as Gaussian and ORCA take an atom's
/// mass; NaN for an element past the table (H to Kr, and I).
double isotopeMassAmu(int atomicNumber);

/// Atoms per atomic number.
using ElementCounts = std::map<int, int>;

/// The atoms of each element; dummy and ghost atoms (atomic number 0 or less) are left out.
ElementCounts elementCounts(const std::vector<Atom>& atoms);

/// Adds `times` each count of `b` to `a` (a negative `times` takes them away); elements whose
/// count ends at 0 are removed.
void addCounts(ElementCounts& a, const ElementCounts& b, int times = 1);
ElementCounts& operator+=(ElementCounts& a, const ElementCounts& b);

/// The formula in Hill order: C first, then H, then the rest alphabetically; without carbon,
/// every element alphabetically. A count of 1 is not written ("CH4", "H3N", "C2H5", "ClH").
/// Counts of 0 or less are left out; a number with no symbol is written "[119]". Empty for no
/// atoms.
std::string formulaText(const ElementCounts& counts);

/// What `have` lacks and holds beyond `want`, each as a list in Hill order:
/// "missing H2", "extra N", "missing C, H2; extra O" (missing first, "; " between the two).
/// Empty when the counts agree.
std::string differenceText(const ElementCounts& have, const ElementCounts& want);

}  // namespace kinetra
