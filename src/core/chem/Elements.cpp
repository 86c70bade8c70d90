// SPDX-License-Identifier: MIT
#include "chem/Elements.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kinetra {
namespace {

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

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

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
    const bool carbon = counts.contains(kCarbon) && counts.at(kCarbon) > 0;
    const auto rank = [carbon](int number) {
        if (carbon && number == kCarbon) return 0;
        if (carbon && number == kHydrogen) return 1;
        return elementSymbol(number).empty() ? 3 : 2;
    };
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
        if (!out.empty()) out += separator;
        out += symbolText(number);
        if (count != 1) out += std::to_string(count);
    }
    return out;
}

}  // namespace

std::string_view elementSymbol(int atomicNumber) {
    if (atomicNumber < 1 || atomicNumber > static_cast<int>(kSymbols.size())) return {};
    return kSymbols[static_cast<std::size_t>(atomicNumber - 1)];
}

int atomicNumberOf(std::string_view symbol) {
    for (std::size_t i = 0; i < kSymbols.size(); ++i)
        if (sameIgnoringCase(symbol, kSymbols[i])) return static_cast<int>(i) + 1;
    return 0;
}

ElementCounts elementCounts(const std::vector<Atom>& atoms) {
    ElementCounts counts;
    for (const Atom& atom : atoms)
        if (atom.atomicNumber > 0) ++counts[atom.atomicNumber];
    return counts;
}

void addCounts(ElementCounts& a, const ElementCounts& b, int times) {
    for (const auto& [number, count] : b) {
        const int sum = (a[number] += count * times);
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
    ElementCounts difference = want;
    addCounts(difference, have, -1);
    for (const auto& [number, count] : difference) {
        if (count > 0) missing[number] = count;
        if (count < 0) extra[number] = -count;
    }
    std::string out;
    if (!missing.empty()) out = "missing " + hillText(missing, ", ");
    if (!extra.empty()) out += (out.empty() ? "extra " : "; extra ") + hillText(extra, ", ");
    return out;
}

}  // namespace kinetra
