// SPDX-License-Identifier: MIT
#include "analysis/EnsembleMembersPanel.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "kinetics/EnsembleChecks.h"
#include "kinetics/ScanInputs.h"
#include "numeric/Codata2018.h"
#include "read/ReadJobs.h"
#include "text/NumberText.h"

namespace kinetra {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A member as the thermochemistry takes it: its job's, with its energy file's energy if given.
LoadedConformer loadMember(const ProjectConformer& conformer) {
    LoadedConformer member;
    member.file = conformer.file.string();
    member.degeneracy = conformer.degeneracy;
    const std::vector<EstructuraPtr> jobs = readJobs(member.file);
    member.job = thermoJob(jobs, member.file, conformer.job);
    member.structure = jobs[member.job];
    member.thermo = jobThermo(*member.structure);
    if (conformer.energyFile) {
        const std::string energyFile = conformer.energyFile->string();
        member.thermo.energy =
            electronicEnergyOf(readJobs(energyFile), energyFile, conformer.energyJob);
        member.thermo.input.electronicEnergyHartree = member.thermo.energy.hartree;
    }
    return member;
}

// The members' harmonic and low-mode (H - qh-T·S) values at one temperature, combined, and
// what the members panel shows of them.
struct Combined {
    EnsembleColumns columns;
    EnsembleMembersAt members;
};

Combined combineAt(const std::vector<ThermoResult>& results,
                   const std::vector<LoadedConformer>& members, EnsembleRule rule,
                   double temperatureK) {
    std::vector<double> degeneracies;
    for (const LoadedConformer& m : members) degeneracies.push_back(m.degeneracy);
    Combined out;
    out.columns = combineColumns(results, degeneracies, rule);
    out.members.temperatureK = temperatureK;
    for (const ThermoResult& r : results)
        out.members.freeEnergiesHartree.push_back(r.freeEnergyHartree);
    out.members.qhFreeEnergiesHartree = out.columns.qhFreeEnergiesHartree;
    out.members.weights = out.columns.harmonic.weights;
    out.members.qhWeights = out.columns.qh.weights;
    return out;
}

ThermoResult ensembleRow(const Combined& c, double pressureAtm) {
    const double hartreePerCal = 1.0 / (1000.0 * Codata2018::kHartreeKcalPerMol);
    const EnsembleThermo& h = c.columns.harmonic;
    const double t = h.temperatureK;
    ThermoResult r;
    r.temperatureK = t;
    r.pressureAtm = pressureAtm;
    for (ThermoTerm* term :
         {&r.total, &r.electronic, &r.translational, &r.rotational, &r.vibrational})
        *term = {kNaN, kNaN, kNaN};
    r.total.entropyCalPerMolK = h.entropyCalPerMolK;
    r.electronicEnergyHartree = h.electronicEnergyHartree;
    r.zpeHartree = h.sumZpeHartree - h.electronicEnergyHartree;
    r.sumZpeHartree = h.sumZpeHartree;
    r.enthalpyHartree = h.enthalpyHartree;
    r.entropyTimesTHartree = t * h.entropyCalPerMolK * hartreePerCal;
    r.freeEnergyHartree = h.freeEnergyHartree;
    // The table's qh-G is H - qh-T·S: qh-T·S is set so that qh-G is the low-mode ensemble's G.
    const EnsembleThermo& qh = c.columns.qh;
    r.qhFreeEnergyHartree = qh.freeEnergyHartree;
    r.qhEntropyTimesTHartree = h.enthalpyHartree - qh.freeEnergyHartree;
    r.qhEntropyCalPerMolK = qh.entropyCalPerMolK;
    r.qhEnthalpyHartree = c.columns.qhEnthalpyHartree;
    return r;
}

QString fixedQText(double value, int decimals) {
    return std::isfinite(value) ? QString::fromStdString(fixedText(value, decimals))
                                : QStringLiteral("-");
}

}  // namespace

LoadedEnsemble loadEnsembleMembers(const ProjectSpecies& species, Role role) {
    LoadedEnsemble out;
    out.name = species.name;
    out.rule = species.ensemble.value_or(EnsembleRule::Boltzmann);
    std::vector<LoadedConformer> loaded;
    std::vector<EnsembleMemberJob> checked;
    for (const ProjectConformer& conformer : species.conformers) {
        try {
            loaded.push_back(loadMember(conformer));
        } catch (const std::exception& e) {
            out.findings.push_back({Severity::Error, "ensemble-member", role,
                                    conformer.file.string(),
                                    std::string(e.what()) +
                                        "; give a frequency job (freq) of the conformer in "
                                        "the project's 'conformers' of species '" +
                                        species.name + "'"});
            continue;
        }
        const LoadedConformer& m = loaded.back();
        checked.push_back(
            {m.structure, m.file, m.thermo.energy.hartree, m.thermo.input.rotationalTemperaturesK});
    }
    if (!out.findings.empty()) return out;
    EnsembleCheck check = checkEnsemble(checked, role);
    out.findings = std::move(check.findings);
    for (const std::size_t i : check.kept) out.members.push_back(std::move(loaded[i]));
    return out;
}

EnsembleTable ensembleOverTemperatures(const std::vector<LoadedConformer>& members,
                                       EnsembleRule rule, const ThermoConditions& conditions,
                                       const ThermoOptions& options,
                                       const std::vector<double>& temperaturesK) {
    EnsembleTable table;
    for (const double t : temperaturesK) {
        ThermoConditions at = conditions;
        at.temperatureK = t;
        std::vector<ThermoResult> results;
        for (const LoadedConformer& m : members) {
            try {
                results.push_back(computeThermochemistry(m.thermo.input, at, options));
            } catch (const ThermoError& e) {
                throw ThermoError(m.file + ": " + e.what());
            }
        }
        const Combined combined = combineAt(results, members, rule, t);
        table.results.push_back(ensembleRow(combined, results.front().pressureAtm));
        table.members.push_back(combined.members);
    }
    return table;
}

EnsembleMembersPanel::EnsembleMembersPanel(QWidget* parent)
    : QGroupBox(QStringLiteral("Conformers"), parent) {
    heading = new QLabel(this);
    heading->setWordWrap(true);
    table = new QTableWidget(0, kColumns, this);
    table->setHorizontalHeaderLabels({QStringLiteral("File"), QStringLiteral("Job"),
                                      QStringLiteral("Degeneracy"), QStringLiteral("G\nhartree"),
                                      QStringLiteral("Weight"), QStringLiteral("qh-G\nhartree"),
                                      QStringLiteral("qh weight")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    const QFontMetrics metrics = table->fontMetrics();
    table->horizontalHeader()->setSectionResizeMode(kFile, QHeaderView::ResizeToContents);
    for (const int column : {kG, kQhG})
        table->setColumnWidth(column,
                              metrics.horizontalAdvance(QStringLiteral("-0000.000000")) + 14);
    for (const int column : {kJob, kDegeneracy, kWeight, kQhWeight})
        table->setColumnWidth(column,
                              std::max(metrics.horizontalAdvance(QStringLiteral("0.0000")) + 14,
                                       table->horizontalHeader()->sectionSizeHint(column)));
    // Room for the header and three members; more scroll.
    table->setMinimumHeight(table->horizontalHeader()->sizeHint().height() +
                            3 * table->verticalHeader()->defaultSectionSize() +
                            2 * table->frameWidth() + 2);
    table->setToolTip(QStringLiteral(
        "Each conformer's free energy at the temperature chosen in the table above, and its "
        "Boltzmann weight g exp(-G/RT) / sum, g its degeneracy"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(table, 1);
}

void EnsembleMembersPanel::showMembers(const LoadedEnsemble& ensemble,
                                       const EnsembleMembersAt* at) {
    const std::size_t n = ensemble.members.size();
    const QString rule = ensemble.rule == EnsembleRule::Boltzmann
                             ? QStringLiteral("Boltzmann-weighted, conformational entropy included")
                             : QStringLiteral("the lowest G alone; the weights for comparison");
    setTitle(QStringLiteral("Species %1: ensemble of %2 conformers")
                 .arg(QString::fromStdString(ensemble.name))
                 .arg(n));
    heading->setText(at ? QStringLiteral("At %1 K (the row chosen above), %2:")
                              .arg(fixedQText(at->temperatureK, 2), rule)
                        : QStringLiteral("Nothing computed: the line at the bottom says why."));
    table->setRowCount(static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i) {
        const LoadedConformer& m = ensemble.members[i];
        const auto value = [at, i](const std::vector<double> EnsembleMembersAt::*field) {
            return at ? (at->*field)[i] : kNaN;
        };
        const double numbers[] = {kNaN,
                                  kNaN,
                                  m.degeneracy,
                                  value(&EnsembleMembersAt::freeEnergiesHartree),
                                  value(&EnsembleMembersAt::weights),
                                  value(&EnsembleMembersAt::qhFreeEnergiesHartree),
                                  value(&EnsembleMembersAt::qhWeights)};
        const int decimals[] = {0, 0, 0, 6, 4, 6, 4};
        const int row = static_cast<int>(i);
        auto* file = new QTableWidgetItem(QFileInfo(QString::fromStdString(m.file)).fileName());
        file->setToolTip(QString::fromStdString(m.file));
        table->setItem(row, kFile, file);
        auto* job = new QTableWidgetItem(QString::number(m.job));
        job->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, kJob, job);
        for (int column = kDegeneracy; column < kColumns; ++column) {
            const double number = numbers[column];
            auto* item =
                new QTableWidgetItem(column == kDegeneracy ? QString::number(number, 'g', 6)
                                                           : fixedQText(number, decimals[column]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            item->setData(Qt::UserRole, number);
            table->setItem(row, column, item);
        }
    }
}

}  // namespace kinetra
