// SPDX-License-Identifier: MIT
#pragma once
// View > Species thermochemistry...: the thermochemistry of one loaded row's job at the
// temperatures, pressure, low-mode treatment and frequency scale asked for, beside what the job
// printed. Non-modal; recomputed as a control changes, its list of rows renewed each time the
// window is shown or activated.

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MessageLine.h"
#include "kinetics/RunRequest.h"
#include "thermo/JobThermo.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace kinetra {

class ThermoTableModel;

/// A species' electronic energy from a job other than its frequency job.
struct SinglePoint {
    ChosenEnergy energy;
    std::string file;
    std::optional<std::size_t> job;  // absent: the file's only or last job
};

class ThermochemistryWindow : public QWidget {
    Q_OBJECT
public:
    /// The main window's rows in role order; empty for a row without a file.
    using SpeciesSource = std::function<std::array<std::optional<Species>, 5>()>;
    /// The electronic energy a row's species takes from another job (an open project's energy
    /// file), or nothing: the frequency job's own.
    using EnergySource = std::function<std::optional<SinglePoint>(Role)>;
    /// Asks for the CSV file's path; answers an empty text on cancel. Tests replace it.
    using ExportChooser = std::function<QString(QWidget* parent, const QString& name)>;

    /// The table's columns. Energies in hartree; S and Cv in cal/(mol K).
    enum Column { kT, kE, kZpe, kH, kTs, kS, kG, kCv, kQhTs, kQhG, kQhH, kColumns };
    ThermochemistryWindow(QWidget* master, SpeciesSource source, EnergySource energies = {});
    ~ThermochemistryWindow() override;

    /// Lists the loaded rows again; the shown row stays chosen while it holds the same job.
    void refreshSpecies();
    /// The chosen row's role, none when no row is loaded.
    std::optional<Role> currentRole() const;
    /// One row per temperature of the last computation; empty after an error.
    const std::vector<ThermoResult>& results() const { return results_; }
    /// The table, headers first, as tab-separated text on the clipboard.
    void copyTable();
    /// The table through the save dialog as CSV, full precision; a failure goes to the message
    /// line and leaves any earlier file as it was.
    void exportCsv();

    QComboBox* speciesChooser = nullptr;
    QLineEdit* temperaturesEdit = nullptr;
    QLineEdit* pressureEdit = nullptr;
    QCheckBox* oneMolarBox = nullptr;
    QComboBox* entropyChooser = nullptr;   // kEntropyWords, in their order
    QComboBox* enthalpyChooser = nullptr;  // kEnthalpyWords, in their order
    QLineEdit* cutoffEdit = nullptr;
    QLineEdit* scaleEdit = nullptr;
    QPushButton* jobValuesButton = nullptr;
    QLabel* sourceLabel = nullptr;
    QTabWidget* tabs = nullptr;
    QTableView* table = nullptr;
    QLabel* contributionsHeading = nullptr;
    QTableWidget* contributions = nullptr;
    QGroupBox* printedPanel = nullptr;
    QPushButton* copyButton = nullptr;
    QPushButton* exportButton = nullptr;
    MessageLine* messageLine = nullptr;

    ExportChooser chooseExportFile;

protected:
    bool event(QEvent* event) override;

private:
    QWidget* buildControls();
    QWidget* buildTables();
    QGroupBox* buildPrintedPanel();
    /// A new row chosen: its job's thermochemistry, the controls at the job's values.
    void takeSpecies();
    /// Without a row nothing but the list can be used; without a block, not even it.
    void enableControls(bool anyRow);
    /// The job's temperature, pressure and scale factor in their boxes; `keepTyped` leaves a
    /// box the user typed in.
    void setJobValues(bool keepTyped);
    void recompute();
    /// Either low-mode chooser is not harmonic: the cutoff is read.
    bool lowModesSet() const;
    /// The boxes' conditions and options; a box that is not a positive number adds its notice.
    ThermoConditions readConditions(std::vector<Notice>& notices) const;
    ThermoOptions readOptions(std::vector<Notice>& notices) const;
    void showContributions();
    void showPrinted();
    QString tableText(QChar separator, bool fullPrecision) const;

    SpeciesSource source_;
    EnergySource energies_;
    std::array<std::optional<Species>, 5> rows_;
    std::array<std::optional<SinglePoint>, 5> singlePoints_;
    std::optional<JobThermo> thermo_;
    std::vector<ThermoResult> results_;
    ThermoTableModel* model_ = nullptr;
    std::vector<QLabel*> printedValues_;  // the printed panel's value labels, in its order
};

}  // namespace kinetra
