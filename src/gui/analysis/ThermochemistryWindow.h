// SPDX-License-Identifier: MIT
#pragma once
// View > Species thermochemistry...: the thermochemistry of one loaded row's job at the
// temperatures, pressure, low-mode treatment and frequency scale asked for, beside what the job
// printed. Non-modal; recomputed as a control changes, its list of rows renewed as the main
// window's rows change and each time the window is shown or activated. With a project open it
// takes the step's temperatures, low-mode treatment, cutoff and scale, as the Kinetics window
// does. The table is computed on a worker thread, the latest change winning; while a computation
// runs the last table is greyed and neither copied nor exported, and a failed one empties it.
// A project species given as conformers shows its ensemble's values, and its members below.

#include <QString>
#include <QWidget>
#include <array>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/EnsembleMembersPanel.h"
#include "kinetics/RunRequest.h"
#include "model/MainWindowModel.h"
#include "thermo/JobThermo.h"
#include "widgets/LatestCompute.h"
#include "widgets/MessageLine.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTimer;

namespace kinetra {

class ThermoTableModel;

/// A species' electronic energy from a job other than its frequency job.
struct SinglePoint {
    ChosenEnergy energy;
    EstructuraPtr energyJob;  // the job the energy comes from
    std::string file;
    std::optional<std::size_t> job;  // absent: the file's only or last job
};

class ThermochemistryWindow : public QWidget {
    Q_OBJECT
public:
    /// Asks for the CSV file's path; answers an empty text on cancel. Tests replace it.
    using ExportChooser = std::function<QString(QWidget* parent, const QString& name)>;

    /// The table's columns. Energies in hartree; S and Cv in cal/(mol K).
    enum Column { kT, kE, kZpe, kH, kTs, kS, kG, kCv, kQhTs, kQhG, kQhH, kColumns };
    /// Reads the main window's rows and open project from `model`, which must outlive the
    /// window. A row's species takes its electronic energy from the project's energy file while
    /// the row holds the project's species.
    ThermochemistryWindow(QWidget* master, const MainWindowModel& model);
    ~ThermochemistryWindow() override;

    /// Lists the loaded rows again; the shown row stays chosen while it holds the same job.
    void refreshSpecies();
    /// The chosen row's role, none when no row is loaded.
    std::optional<Role> currentRole() const;
    /// Sets the controls from the open project's step (temperatures, low modes, cutoff, scale)
    /// while the main window's rows hold its species, and computes again.
    void takeProjectSettings();
    /// One row per temperature of the last computation; empty after a failure (a box, an error
    /// finding of the chosen job, the computation itself) and once another row, job or project
    /// is chosen.
    const std::vector<ThermoResult>& results() const { return results_; }
    /// A computation runs whose result will replace the table.
    bool computing() const { return compute_.busy(); }
    /// Computations still running, superseded ones included.
    int computationsRunning() const { return compute_.running(); }
    /// The table is the present settings': copy and export take it.
    bool exportable() const { return !results_.empty() && !compute_.busy(); }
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
    EnsembleMembersPanel* membersPanel = nullptr;  // shown for a species given as conformers
    QLabel* stateNote = nullptr;                   // shown while a computation lasts
    MessageLine* messageLine = nullptr;

    ExportChooser chooseExportFile;

protected:
    bool event(QEvent* event) override;

private:
    std::optional<Role> chosenRole_;  // the row the user chose last, if any
    QWidget* buildControls();
    void makeControls(QWidget* box);
    void layOutControls(QWidget* box);
    void connectControls();
    QWidget* buildTables();
    QGroupBox* buildPrintedPanel();
    /// A new row chosen: its job's thermochemistry, the controls at the job's values.
    void takeSpecies();
    /// Without a row nothing but the list can be used; without a block, not even it.
    void enableControls(bool anyRow);
    /// The job's temperature, pressure and scale factor in their boxes, where an open project
    /// sets none; `keepTyped` leaves a box the user typed in and takes the project's values.
    void setJobValues(bool keepTyped);
    /// What the chosen job shows on its own and, with a single point, against it.
    std::vector<Finding> checkChosen(Role role) const;
    /// A failure said, and no table.
    void fail(std::vector<Notice> notices);
    /// No table: another row, job or project, or a failure; running computations are dropped.
    void startOver();
    void recompute();
    void resultsArrived(EnsembleTable table, const std::exception_ptr& error);
    /// The open project's species the row holds, when it is given as conformers.
    std::optional<ProjectSpecies> projectEnsemble(std::optional<Role> role) const;
    /// The members at the chosen temperature; hidden for a single job.
    void showMembers();
    /// The buttons, the note and the grey for the present state.
    void showState();
    /// Either low-mode chooser is not harmonic: the cutoff is read.
    bool lowModesSet() const;
    /// The boxes' conditions and options; a box that is not a positive number adds its notice.
    ThermoConditions readConditions(std::vector<Notice>& notices) const;
    ThermoOptions readOptions(std::vector<Notice>& notices) const;
    void showContributions();
    void showPrinted();
    QString tableText(QChar separator, bool fullPrecision) const;

    const MainWindowModel& model_;
    std::vector<Finding> findings_;  // the chosen job's
    std::array<std::optional<Species>, 5> rows_;
    std::array<std::optional<SinglePoint>, 5> singlePoints_;
    std::optional<JobThermo> thermo_;
    std::vector<ThermoResult> results_;
    std::optional<ProjectSpecies> ensembleSpecies_;  // the shown row's, as the project gave it
    std::optional<LoadedEnsemble> ensemble_;         // its members read and checked
    std::vector<EnsembleMembersAt> memberRows_;      // parallel to results_
    ThermoTableModel* tableModel_ = nullptr;
    std::vector<QLabel*> printedValues_;  // the printed panel's value labels, in its order
    std::vector<Notice> askedNotices_;    // the chosen job's findings and notes, said with a result
    QTimer* computingPause_ = nullptr;    // the computing note waits for a computation that lasts
    LatestCompute<EnsembleTable> compute_{
        [this](EnsembleTable table, const std::exception_ptr& error) {
            resultsArrived(std::move(table), error);
        }};
};

}  // namespace kinetra
