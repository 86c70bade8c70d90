// SPDX-License-Identifier: MIT
#include "report/RunText.h"

#include "text/NumberText.h"

namespace kinetra {
namespace {

// Reactants and products print the whole number 0 for a missing free energy.
std::string outerFreeEnergy(const EstructuraPtr& structure) {
    // Dereferences the pointer directly, so the run must hold a structure in each of the four
    // outer roles.
    return numberText(structure->Thermal_Free_Enthalpies.no_nan_value());
}

std::string dataEntryLines(const Ejecucion& run) {
    std::string text = "Data entry: \n";
    text += "\tReact 1:        :" + outerFreeEnergy(run.React_1) + "\n";
    text += "\tReact 2:        :" + outerFreeEnergy(run.React_2) + "\n";
    // The transition state is read with getValue(), without the substitution of 0 that the four
    // outer species get.
    text +=
        "\tTransition rate :" + numberText(run.trasition_rate->Thermal_Free_Enthalpies.getValue()) +
        "\n";
    text += "\tProd 1          :" + outerFreeEnergy(run.Product_1) + "\n";
    text += "\tProd 2          :" + outerFreeEnergy(run.product_2) + "\n";
    text += "\tDegeneracy      :" + numberText(run.degeneracy) + "\n";
    // Solvent, radii and reaction distance are printed only for a run that considers diffusion.
    if (run.diffusion) {
        text += "\tDiffusion considered: \n";
        text += "\t\tSolvent:        " + run.solvent + "\n";
        text += "\t\tRadius React-1: " + numberText(run.radius_1) + "\n";
        text += "\t\tRadius React-2: " + numberText(run.radius_2) + "\n";
        text += "\t\tRadius Reaction distance: " + numberText(run.reaction_distance) + "\n";
    }
    // The text already ends its last line, so these two newlines leave two blank lines before the
    // energies.
    return text + "\n\n";
}

// Enthalpy and zero-point lines, the same in the report and in the second panel.
std::string enthalpyAndZpeLines(const Ejecucion& run) {
    // Each of the two groups ends with a blank line, so callers can append their next line
    // directly. A change to a label or tab here shows in both the report and the second panel.
    return "Reaction enthalpies (dH)\n"
           "\tdH reaction (kcal/mol):  \t" +
           twoDecimalText(run.dH_react) + "\n" + "\tdH activation (kcal/mol):\t" +
           twoDecimalText(run.dHact) + "\n\n" + "Reaction ZPE (dZPE)  \n" +
           "\tdZPE reaction (kcal/mol):  \t" + twoDecimalText(run.Zreact) + "\n" +
           "\tdZPE activation (kcal/mol):\t" + twoDecimalText(run.Zact) + "\n\n";
}

const char* const kLongRule = "______________________________________\n";

}  // namespace

// Builds the report text top to bottom: pathway, optional data entry, energies, rate constant,
// tunnelling values, enthalpies and ZPE, temperature, closing rule.
std::string reportBlock(const Ejecucion& run) {
    // Carries its own trailing space and is empty without cage effects, so the same two label
    // lines below serve both cases.
    const std::string cage = run.cage_efects ? "with cage effects " : "";
    const tst& tunnel = run.CalcularTunel;
    std::string text = "Pathway: " + run.pathway + "\n";
    if (run.PrintData) text += dataEntryLines(run);
    text += "Gibbs Free Energy of reaction (kcal/mol):\t\t" + twoDecimalText(run.Greact) + "\n\n";
    text += "Gibbs Free Energy of activation " + cage + " (kcal/mol):\t" +
            twoDecimalText(run.Gact) + "\n\n";
    // Scientific form keeps the leading digits of a small constant: 1.234e-05 gives "1.23e-05",
    // where twoDecimalText would give "0.0".
    text += "Rate Constant " + cage + ":    " + scientificText(run.rateCte) + "\n\n";
    text += "ALPH1:\t" + twoDecimalText(tunnel.ALPH1) + "\n";
    text += "ALPH2:\t" + twoDecimalText(tunnel.ALPH2) + "\n";
    text += "u:\t\t" + twoDecimalText(tunnel.U) + "\n";
    text += "Imag. Freq. (cm-1): \t" + twoDecimalText(run.frequency_negative) + "\n\n";
    text += enthalpyAndZpeLines(run);
    text += "Temperature (K):  " + twoDecimalText(run.temp) + "\n\n";
    return text + kLongRule;
}

// Holds the same energies and rate constant as the report, with labels broken over two lines, and
// adds G, which the report block leaves out. Enthalpies, ZPE and temperature are left to
// secondPanelBlock.
std::string firstPanelBlock(const Ejecucion& run) {
    const tst& tunnel = run.CalcularTunel;
    std::string text = "Pathway:  " + run.pathway + "\n";
    text +=
        "Gibbs Free Energy of \n\treaction (kcal/mol):   " + twoDecimalText(run.Greact) + "\n\n";
    // The std::string wrapper is needed: the conditional yields a plain character pointer, which
    // cannot be added to the literal before it.
    text += "Gibbs Free Energy of \n\tactivation " +
            std::string(run.cage_efects ? "with cage effects \n\t" : "") +
            " (kcal/mol):   " + twoDecimalText(run.Gact) + "\n\n";
    text += "Rate Constant " + std::string(run.cage_efects ? "\n\twith cage effects " : "") +
            ":    " + scientificText(run.rateCte) + "\n\n";
    text += "ALPH1:" + twoDecimalText(tunnel.ALPH1) + "\n";
    text += "ALPH2:" + twoDecimalText(tunnel.ALPH2) + "\n";
    text += "u:" + twoDecimalText(tunnel.U) + "\n";
    text += "G:" + twoDecimalText(tunnel.G) + "\n";
    return text + "_____________________________\n";
}

// Complements firstPanelBlock with the imaginary frequency, enthalpies, ZPE and temperature; both
// open with the same pathway line.
std::string secondPanelBlock(const Ejecucion& run) {
    std::string text = "Pathway:  " + run.pathway + "\n";
    text += "Imag. Freq. (cm-1):  \t\t\t" + twoDecimalText(run.frequency_negative) + "\n\n";
    text += enthalpyAndZpeLines(run);
    // Cage effects add two line breaks to the first panel's labels, and the extra "\n\n" adds two
    // here. With a one-line pathway both blocks then end after 16 lines, or after 14 without cage
    // effects.
    text +=
        "Temperature (K):  " + twoDecimalText(run.temp) + (run.cage_efects ? "\n\n" : "") + "\n\n";
    return text + kLongRule;
}

}  // namespace kinetra
