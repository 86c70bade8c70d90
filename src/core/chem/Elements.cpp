// SPDX-License-Identifier: MIT
#include "chem/Elements.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <utility>

namespace kinetra {
namespace {

// Turns atomic numbers into symbols and masses, and atoms into element counts that can be added,
// compared and printed as formulas. elementCounts reduces a geometry to a map, addCounts combines
// such maps, and formulaText and differenceText print them through the same Hill ordering and
// formatting helpers. The tables are constant and no other state is shared, so the functions need
// no order of calls; only addCounts and operator+= change an argument, their first.
constexpr int kCarbon = 6;
constexpr int kHydrogen = 1;

// IUPAC symbols, by atomic number from 1.
constexpr std::array<std::string_view, 118> kSymbols = {
    "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",
    "S",  "Cl", "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn",
    "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh",
    "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I",  "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd",
    "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re",
    "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th",
    "Pa", "U",  "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm", "Md", "No", "Lr", "Rf", "Db",
    "Sg", "Bh", "Hs", "Mt", "Ds", "Rg", "Cn", "Nh", "Fl", "Mc", "Lv", "Ts", "Og",
};

// Handles ASCII letters only, so the result does not depend on the locale.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The sizes must be compared first: std::equal with three iterators takes the second range to be
// as long as the first and would read past a shorter b.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

std::string symbolText(int atomicNumber) {
    const std::string_view symbol = elementSymbol(atomicNumber);
    return symbol.empty() ? "[" + std::to_string(atomicNumber) + "]" : std::string(symbol);
}

// The positive counts in Hill order; numbers without a symbol go last, by number.
std::vector<std::pair<int, int>> hillOrder(const ElementCounts& counts) {
    std::vector<std::pair<int, int>> out;
    for (const auto& [number, count] : counts)
        if (count > 0) out.emplace_back(number, count);
    // A carbon entry of 0 or less is not printed, so it must not pull hydrogen forward either.
    const bool carbon = counts.contains(kCarbon) && counts.at(kCarbon) > 0;
    // Without carbon, hydrogen gets rank 2 like any other symbol, which is why H and Cl print as
    // "ClH".
    const auto rank = [carbon](int number) {
        if (carbon && number == kCarbon) return 0;
        if (carbon && number == kHydrogen) return 1;
        return elementSymbol(number).empty() ? 3 : 2;
    };
    // Symbols are compared as text only when both ranks are 2; the other ties fall back to the
    // atomic number. Map keys are unique, so no two entries compare equal and the order is fully
    // determined.
    std::sort(out.begin(), out.end(), [&rank](const auto& a, const auto& b) {
        const int ra = rank(a.first), rb = rank(b.first);
        if (ra != rb) return ra < rb;
        if (ra == 2) return elementSymbol(a.first) < elementSymbol(b.first);
        return a.first < b.first;
    });
    return out;
}

// The counts in Hill order, each element followed by its count unless 1, between `separator`s.
std::string hillText(const ElementCounts& counts, std::string_view separator) {
    std::string out;
    for (const auto& [number, count] : hillOrder(counts)) {
        // symbolText never returns empty text, so an empty string here means the first element.
        if (!out.empty()) out += separator;
        out += symbolText(number);
        if (count != 1) out += std::to_string(count);
    }
    return out;
}

}  // namespace

std::string_view elementSymbol(int atomicNumber) {
    if (atomicNumber < 1 || atomicNumber > static_cast<int>(kSymbols.size())) return {};
    // The view points into a string literal, so it stays valid for the whole run.
    return kSymbols[static_cast<std::size_t>(atomicNumber - 1)];
}

int atomicNumberOf(std::string_view symbol) {
    // A linear search from hydrogen up; the index is one less than the atomic number. Empty text
    // matches nothing, because the lengths must agree and no symbol is empty.
    for (std::size_t i = 0; i < kSymbols.size(); ++i)
        if (sameIgnoringCase(symbol, kSymbols[i])) return static_cast<int>(i) + 1;
    return 0;
}

// Most abundant isotopes, AME2016 (M. Wang et al., Chin. Phys. C 2017, 41, 030003), to the
// five decimals Gaussian prints.
double isotopeMassAmu(int atomicNumber) {
    // Entry 0 is hydrogen and the 36 entries run without a gap to krypton, so position alone gives
    // the element.
    static constexpr double kMasses[] = {
        1.00783,  4.00260,  7.01600,  9.01218,  11.00931, 12.00000, 14.00307, 15.99491, 18.99840,
        19.99244, 22.98977, 23.98504, 26.98154, 27.97693, 30.97376, 31.97207, 34.96885, 39.96238,
        38.96371, 39.96259, 44.95591, 47.94795, 50.94396, 51.94051, 54.93805, 55.93494, 58.93320,
        57.93534, 62.92960, 63.92914, 68.92557, 73.92118, 74.92160, 79.91652, 78.91834, 83.91151};
    constexpr int kIodine = 53;
    // Iodine lies beyond the contiguous table and must be picked out before the range check, which
    // would give NaN for 53.
    if (atomicNumber == kIodine) return 126.90447;
    if (atomicNumber < 1 || atomicNumber > static_cast<int>(std::size(kMasses)))
        return std::numeric_limits<double>::quiet_NaN();
    return kMasses[atomicNumber - 1];
}

ElementCounts elementCounts(const std::vector<Atom>& atoms) {
    ElementCounts counts;
    for (const Atom& atom : atoms)
        if (atom.atomicNumber > 0) ++counts[atom.atomicNumber];
    return counts;
}

void addCounts(ElementCounts& a, const ElementCounts& b, int times) {
    for (const auto& [number, count] : b) {
        // The subscript creates a missing entry at 0, so elements found only in b are counted too.
        // Sums may turn negative and are kept; differenceText relies on that.
        const int sum = (a[number] += count * times);
        // Dropping zeros lets an empty map mean that nothing is left over.
        if (sum == 0) a.erase(number);
    }
}

ElementCounts& operator+=(ElementCounts& a, const ElementCounts& b) {
    addCounts(a, b);
    return a;
}

std::string formulaText(const ElementCounts& counts) { return hillText(counts, ""); }

// The checks that use it name the two sides `have` and `want` in this order; swapped, the text
// says "extra" for "missing", which the tests pin.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
std::string differenceText(const ElementCounts& have, const ElementCounts& want) {
    ElementCounts missing, extra;
    // Computes want minus have, so a positive count is lacking and a negative one is surplus. With
    // H2O in hand and CH4 wanted, the difference is C 1, H 2, O -1, which reads "missing C, H2;
    // extra O".
    ElementCounts difference = want;
    addCounts(difference, have, -1);
    for (const auto& [number, count] : difference) {
        if (count > 0) missing[number] = count;
        // The sign is flipped because hillOrder drops counts that are not positive.
        if (count < 0) extra[number] = -count;
    }
    std::string out;
    if (!missing.empty()) out = "missing " + hillText(missing, ", ");
    if (!extra.empty()) out += (out.empty() ? "extra " : "; extra ") + hillText(extra, ", ");
    return out;
}

}  // namespace kinetra
