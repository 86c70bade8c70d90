// SPDX-License-Identifier: MIT
#include "analysis/ThermochemistryWindow.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iostream>

#include "analysis/OptionControls.h"
#include "io/AtomicFile.h"
#include "kinetics/Diagnostics.h"
#include "kinetics/ScanInputs.h"
#include "kinetics/StepChecks.h"
#include "text/BoxNumber.h"
#include "widgets/Greyed.h"
#include "widgets/Guarded.h"
#include "widgets/ScreenFit.h"
#include "widgets/TableText.h"
#include "widgets/WindowKeys.h"

namespace kinetra {
namespace {

// Shows one loaded species' thermochemistry over a list of temperatures, beside the values its job
// printed. refreshSpecies copies the main window's rows and takes the shown one through
// takeSpecies, which fills thermo_ from the job; recompute then reads the boxes and starts a
// worker on copies of that data. resultsArrived moves the outcome into results_, which the table
// model points at instead of copying, so a change to that vector has to be followed by setResults.
// A new species or a failure goes through startOver, which drops the running computation and
// empties the table. The table's current row picks the temperature for the contributions tab and
// the conformer panel.
constexpr int kTypingPauseMs = 300;         // a box's text is taken once typing pauses, or on Enter
constexpr int kComputingNoteDelayMs = 250;  // a quicker computation shows no computing note
const char* const kReadyTip = "kinetraReadyTip";  // a button's tooltip while it can act

// Every temperature's thermochemistry; run on a worker thread, so it takes copies only.
std::vector<ThermoResult> thermoOverTemperatures(const ThermoInput& input,
                                                 ThermoConditions conditions,
                                                 const ThermoOptions& options,
                                                 const std::vector<double>& temperaturesK) {
    // An exception at one temperature leaves the loop and discards the rows already computed, so a
    // list gives either a whole table or an error, not a partial one.
    std::vector<ThermoResult> results;
    results.reserve(temperaturesK.size());
    for (const double t : temperaturesK) {
        // conditions came in by value, so setting the temperature here leaves the caller's copy
        // alone, while the pressure and standard state stay the same from row to row.
        conditions.temperatureK = t;
        results.push_back(computeThermochemistry(input, conditions, options));
    }
    return results;
}

// One column's fixed texts and its display precision. The values themselves come from columnValue,
// which is tied to this table by column number alone.
struct ColumnInfo {
    const char* title;  // the header's first line
    const char* unit;   // its second line, and the CSV header's unit
    const char* csvName;
    const char* tip;
    // Digits after the point on screen and in the copied text. The CSV ignores it and writes the
    // number in full. buildTables also goes by it: 6 decimals get the wider column.
    int decimals;
};

// Indexed by the window's column constants (kT, kE and so on), so the order here must follow
// theirs and the cases of columnValue. Two entries swapped here would put a right number under the
// wrong heading, with nothing to signal it.
constexpr std::array<ColumnInfo, ThermochemistryWindow::kColumns> kColumnInfo{{
    {"T", "K", "T", "Temperature", 2},
    {"E", "hartree", "E", "Electronic energy", 6},
    {"ZPE", "hartree", "ZPE", "Zero-point energy (harmonic, scaled frequencies)", 6},
    {"H", "hartree", "H", "Enthalpy: E + thermal correction to enthalpy", 6},
    {"T·S", "hartree", "TS", "Temperature times entropy (rigid rotor, harmonic oscillator)", 6},
    {"S", "cal/(mol K)", "S", "Entropy (rigid rotor, harmonic oscillator)", 3},
    {"G", "hartree", "G", "Gibbs free energy: H - T·S", 6},
    {"Cv", "cal/(mol K)", "Cv", "Heat capacity at constant volume", 3},
    {"qh-T·S", "hartree", "qh-TS", "T·S with the chosen low-mode entropy", 6},
    {"qh-G", "hartree", "qh-G", "H - qh-T·S", 6},
    {"qh-H", "hartree", "qh-H", "Enthalpy with the chosen low-mode enthalpy", 6},
}};

int decimals(int column) { return kColumnInfo[static_cast<std::size_t>(column)].decimals; }

// The one mapping from a column number to a number, shared by the table model and tableText, so
// that the screen, the clipboard and the CSV take the same value for a cell.
double columnValue(const ThermoResult& r, int column) {
    switch (column) {
    case ThermochemistryWindow::kT: return r.temperatureK;
    case ThermochemistryWindow::kE: return r.electronicEnergyHartree;
    case ThermochemistryWindow::kZpe: return r.zpeHartree;
    case ThermochemistryWindow::kH: return r.enthalpyHartree;
    case ThermochemistryWindow::kTs: return r.entropyTimesTHartree;
    case ThermochemistryWindow::kS: return r.total.entropyCalPerMolK;
    case ThermochemistryWindow::kG: return r.freeEnergyHartree;
    case ThermochemistryWindow::kCv: return r.total.heatCapacityCalPerMolK;
    case ThermochemistryWindow::kQhTs: return r.qhEntropyTimesTHartree;
    // The result holds no such field, so it is formed here from the plain enthalpy, not from the
    // qh-H column: H = -100.000000 and qh-T·S = 0.030000 give -100.030000 whatever qh-H says.
    case ThermochemistryWindow::kQhG: return r.enthalpyHartree - r.qhEntropyTimesTHartree;
    case ThermochemistryWindow::kQhH: return r.qhEnthalpyHartree;
    // An unknown column becomes not-a-number, which fixedQText shows as a dash.
    default: return std::nan("");
    }
}

QString qText(const std::string& text) { return QString::fromStdString(text); }

QString fileName(const Species& species) { return QFileInfo(qText(species.file)).fileName(); }

// Infinite and not-a-number values become a dash, so a caller can pass NaN for a value that is
// absent, as showContributions does.
QString fixedQText(double value, int decimals) {
    return std::isfinite(value) ? qText(fixedText(value, decimals)) : QStringLiteral("-");
}

QString fileNameOf(const std::string& path) { return QFileInfo(qText(path)).fileName(); }

// " + single point sp.log" (", job N" when the project names the job): what a row's species
// takes its electronic energy from besides its frequency job.
QString singlePointText(const std::optional<SinglePoint>& point) {
    // A row without a single point adds nothing to its entry. The job number is given when the
    // project named one; a job picked by default is left unsaid.
    if (!point) return {};
    QString text = QStringLiteral(" + single point %1").arg(fileNameOf(point->file));
    if (point->job) text += QStringLiteral(", job %1").arg(*point->job);
    return text;
}

// Where the energy comes from: the job's own line, or the single point's file, job and line.
std::string energySourceText(const ChosenEnergy& energy, const std::optional<SinglePoint>& point) {
    if (!point) return energy.source;
    // electronicEnergyOf names the energy "FILE: line"; the file is said once, by its name.
    std::string line = energy.source;
    // With the file "runs/sp.log" and the source "runs/sp.log: SCF Done", this removes the path
    // and the two characters ": ", leaving "SCF Done". A source that does not start with the path
    // is kept whole.
    if (line.rfind(point->file + ": ", 0) == 0) line.erase(0, point->file.size() + 2);
    return "the single point " + fileNameOf(point->file).toStdString() +
           (point->job ? ", job " + std::to_string(*point->job) : std::string()) + " (" + line +
           ")";
}

// A right-aligned value that starts as a dash, and whose text can be selected with the mouse for
// copying.
QLabel* valueLabel(QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("-"), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A positive finite number typed in `box`, or an error notice naming the box and what to type.
std::optional<double> positiveBoxValue(const QLineEdit* box, const std::string& name,
                                       const std::string& expected, std::vector<Notice>& notices) {
    // Text that does not parse and a number such as 0 or -1 end in the same notice. The caller
    // then keeps its default for that setting, but recompute sees the added notice and starts no
    // computation, so the default is not used in place of what was typed.
    const std::string text = box->text().trimmed().toStdString();
    try {
        const double value = parseBoxNumber(text);
        if (std::isfinite(value) && value > 0.0) return value;
    } catch (const BoxNumberError&) {
    }
    notices.push_back(
        errorNotice("'" + text + "' is not a positive number; type " + expected, name));
    return std::nullopt;
}

}  // namespace

// The results as the table shows them: fixed decimals for display, the double itself under
// Qt::UserRole. A model, not items, so that a long range of temperatures stays quick.
class ThermoTableModel : public QAbstractTableModel {
public:
    explicit ThermoTableModel(QObject* parent) : QAbstractTableModel(parent) {}

    // Keeps the address of the caller's vector, not a copy, so the vector must outlive its use by
    // the model. The reset makes the view ask for the row count again, and it also clears the
    // view's current row, which resultsArrived therefore reads beforehand.
    void setResults(const std::vector<ThermoResult>& results) {
        beginResetModel();
        results_ = &results;
        endResetModel();
    }
    // A valid parent means the view asks for children of a cell. A flat table has none, so the
    // answer is 0 there, as it is before the first setResults.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() || !results_ ? 0 : static_cast<int>(results_->size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : ThermochemistryWindow::kColumns;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || !results_) return {};
        const double value =
            columnValue((*results_)[static_cast<std::size_t>(index.row())], index.column());
        switch (role) {
        case Qt::DisplayRole: return fixedQText(value, decimals(index.column()));
        // The unrounded double, for code that needs the number and not its shown text.
        case Qt::UserRole: return value;
        case Qt::TextAlignmentRole: return int(Qt::AlignRight | Qt::AlignVCenter);
        default: return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 ||
            section >= ThermochemistryWindow::kColumns)
            return QAbstractTableModel::headerData(section, orientation, role);
        const ColumnInfo& info = kColumnInfo[static_cast<std::size_t>(section)];
        // The title and unit go on two lines, which keeps narrow columns readable. buildTables
        // takes the size of this header into account when it sets the widths.
        if (role == Qt::DisplayRole)
            return QStringLiteral("%1\n%2").arg(QString::fromUtf8(info.title),
                                                QString::fromUtf8(info.unit));
        if (role == Qt::ToolTipRole) return QString::fromUtf8(info.tip);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    const std::vector<ThermoResult>* results_ = nullptr;
};

// The widgets are built before any species is read, because takeSpecies writes to nearly every
// part of the window: the controls, the printed values, the conformer panel, the note and the
// message line. Hence refreshSpecies and takeProjectSettings come last.
ThermochemistryWindow::ThermochemistryWindow(QWidget* master, const MainWindowModel& model)
    : QWidget(master, Qt::Window), model_(model) {
    // Closing the window deletes it, so its typed values and chosen row are gone when it is opened
    // again.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Species thermochemistry"));
    setMinimumSize(900, 520);
    fitBeside(this, master, {1440, 660}, QStringLiteral("thermochemistry"));
    // Held as a replaceable function so that exportCsv can run without a real dialog. An empty
    // text means the user cancelled.
    chooseExportFile = [](QWidget* parent, const QString& name) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Export table"), name,
                                            QStringLiteral("CSV files (*.csv);;All files (*)"));
    };

    auto* left = new QSplitter(Qt::Vertical, this);
    left->addWidget(buildTables());
    membersPanel = new EnsembleMembersPanel(left);
    left->addWidget(membersPanel);
    left->setStretchFactor(0, 1);
    left->setStretchFactor(1, 1);
    left->setChildrenCollapsible(false);
    // Hidden until showMembers finds that the shown species is an ensemble.
    membersPanel->hide();
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(left);
    splitter->addWidget(buildPrintedPanel());
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setChildrenCollapsible(false);

    copyButton = themed(new QPushButton(QStringLiteral("Copy"), this));
    exportButton = themed(new QPushButton(QStringLiteral("Export CSV..."), this));
    copyButton->setToolTip(QStringLiteral("Copy the table as tab-separated text"));
    exportButton->setToolTip(QStringLiteral("Save the table as CSV, in full precision"));
    // showState replaces a disabled button's tooltip with the reason it is disabled. The normal
    // text is kept in this property so that it can be put back.
    for (QPushButton* button : {copyButton, exportButton})
        button->setProperty(kReadyTip, button->toolTip());
    stateNote = new QLabel(QStringLiteral("Computing the table for the changed settings… The "
                                          "window stays usable; a further change starts over."),
                           this);
    stateNote->setStyleSheet(
        QStringLiteral("QLabel { background: #dde8f6; border: 1px solid #9db4d6; }"));
    stateNote->setWordWrap(true);
    stateNote->setContentsMargins(8, 4, 8, 4);
    stateNote->hide();
    // While this timer runs, showState holds back the note and the grey. It has to be single-shot:
    // showState tests isActive, and a repeating timer would stay active and keep the note hidden
    // for good. Its timeout calls showState again, which then shows the note if the computation is
    // still going.
    computingPause_ = new QTimer(this);
    computingPause_->setSingleShot(true);
    computingPause_->setInterval(kComputingNoteDelayMs);
    connect(computingPause_, &QTimer::timeout, this, [this] { showState(); });
    auto* units = new QLabel(
        QStringLiteral("Rigid rotor, harmonic oscillator; the qh columns take the low-mode "
                       "treatment chosen above."),
        this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(units, 1);
    buttons->addWidget(copyButton);
    buttons->addWidget(exportButton);

    messageLine = new MessageLine(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildControls());
    layout->addWidget(stateNote);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    layout->addWidget(messageLine);

    connect(copyButton, &QPushButton::clicked, this, [this] { guarded([this] { copyTable(); }); });
    addWindowKeys(this, [this] { guarded([this] { copyTable(); }); });
    connect(exportButton, &QPushButton::clicked, this,
            [this] { guarded([this] { exportCsv(); }); });
    // This can arrive for changes that do not touch the shown species. refreshSpecies compares
    // before and after, and recomputes only when the shown row, job, single point or ensemble
    // differs.
    connect(&model_, &MainWindowModel::inputsChanged, this,
            [this] { guarded([this] { refreshSpecies(); }); });
    connect(&model_, &MainWindowModel::projectOpened, this, [this] {
        guarded([this] {
            // The old project's table goes first. The rows must then be read before the project's
            // settings are taken, because takeProjectSettings fills the boxes and computes only
            // when thermo_ is there.
            startOver();
            refreshSpecies();
            takeProjectSettings();
        });
    });
    // The same order as on opening a project, for a window that is opened when files or a project
    // are already loaded.
    refreshSpecies();
    takeProjectSettings();
}

ThermochemistryWindow::~ThermochemistryWindow() = default;

// Connecting comes last on purpose: filling the choosers and setting their default entries changes
// their current index, which would otherwise start a recompute while the window is half built.
QWidget* ThermochemistryWindow::buildControls() {
    auto* box = new QWidget(this);
    makeControls(box);
    layOutControls(box);
    connectControls();
    return box;
}

void ThermochemistryWindow::makeControls(QWidget* box) {
    speciesChooser = themed(new QComboBox(box));
    // Sized by a fixed minimum of 40 characters and not by its entries, since an entry can carry
    // file names, a single point and an ensemble's name and would push the window wide.
    speciesChooser->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    speciesChooser->setMinimumContentsLength(40);
    speciesChooser->setPlaceholderText(QStringLiteral("(no file loaded)"));
    speciesChooser->setToolTip(
        QStringLiteral("The main window's row whose frequency job the table shows"));
    temperaturesEdit = new QLineEdit(box);
    temperaturesEdit->setToolTip(
        QStringLiteral("One temperature (298.15), a range FROM:TO:STEP (200:1000:100) or a list "
                       "(250,298.15,350), in K"));
    temperaturesEdit->setMinimumWidth(160);
    pressureEdit = new QLineEdit(box);
    pressureEdit->setMaximumWidth(80);
    pressureEdit->setToolTip(
        QStringLiteral("The pressure of the standard state, in atm; the job's own by default"));
    oneMolarBox = new QCheckBox(QStringLiteral("1 M standard state"), box);
    oneMolarBox->setToolTip(QStringLiteral("The gas at 1 mol/L, that is at the pressure c R T"));
    // The entries stand in the order of the word table, and readOptions uses the current index
    // directly as a position in that table. Sorting the chooser or adding an entry elsewhere would
    // select the wrong treatment.
    entropyChooser = wordChooser<LowModeEntropy>(box, kEntropyWords);
    choose<LowModeEntropy>(entropyChooser, kEntropyWords, kThermoDefaultEntropy);
    entropyChooser->setToolTip(
        QStringLiteral("The entropy of modes below the cutoff (the qh-T·S and qh-G columns): "
                       "harmonic, Grimme's quasi-RRHO (damped towards a free rotor) or "
                       "Truhlar's (frequencies raised to the cutoff)"));
    enthalpyChooser = wordChooser<LowModeEnthalpy>(box, kEnthalpyWords);
    choose<LowModeEnthalpy>(enthalpyChooser, kEnthalpyWords, kThermoDefaultEnthalpy);
    enthalpyChooser->setToolTip(
        QStringLiteral("The enthalpy of modes below the cutoff (the qh-H column): harmonic, "
                       "Head-Gordon's quasi-harmonic (damped towards RT/2) or Truhlar's"));
    // A starting value of this window's own: setJobValues does not touch the cutoff, so it changes
    // when the user types or when a project's step brings one.
    cutoffEdit = new QLineEdit(QStringLiteral("100"), box);
    cutoffEdit->setMaximumWidth(70);
    cutoffEdit->setToolTip(
        QStringLiteral("The low-mode cutoff, in cm⁻¹, compared with the scaled frequencies; used "
                       "when the entropy or the enthalpy is not harmonic"));
    scaleEdit = new QLineEdit(box);
    scaleEdit->setMaximumWidth(70);
    scaleEdit->setToolTip(QStringLiteral(
        "Multiplies every frequency (no unit); the job's own factor by default, else 1"));
    jobValuesButton = themed(new QPushButton(QStringLiteral("Job's values"), box));
    jobValuesButton->setToolTip(
        QStringLiteral("Temperature, pressure and scale factor as the job used them"));
    sourceLabel = new QLabel(box);
    sourceLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    sourceLabel->setWordWrap(true);  // a single point's source is long
    sourceLabel->setToolTip(
        QStringLiteral("The file the row read, and the single point that gives its electronic "
                       "energy when the open project names one"));
}

void ThermochemistryWindow::layOutControls(QWidget* box) {
    // Six columns. On the two middle rows the last three are merged into one nested row of boxes,
    // so that short number boxes sit close together and are not stretched to the grid's columns.
    // Spare width goes to column 4, under the species chooser.
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Species:"), box), 0, 0);
    grid->addWidget(speciesChooser, 0, 1, 1, 4);
    grid->addWidget(jobValuesButton, 0, 5, Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("Temperatures (K):"), box), 1, 0);
    grid->addWidget(temperaturesEdit, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Pressure (atm):"), box), 1, 2);
    auto* pressure = new QHBoxLayout;
    pressure->addWidget(pressureEdit);
    pressure->addWidget(oneMolarBox);
    pressure->addSpacing(16);
    pressure->addWidget(new QLabel(QStringLiteral("Frequency scale:"), box));
    pressure->addWidget(scaleEdit);
    pressure->addStretch(1);
    grid->addLayout(pressure, 1, 3, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Low-mode entropy:"), box), 2, 0);
    grid->addWidget(entropyChooser, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Low-mode enthalpy:"), box), 2, 2);
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(enthalpyChooser);
    numbers->addSpacing(16);
    numbers->addWidget(new QLabel(QStringLiteral("Cutoff (cm-1):"), box));
    numbers->addWidget(cutoffEdit);
    numbers->addStretch(1);
    grid->addLayout(numbers, 2, 3, 1, 3);
    grid->addWidget(sourceLabel, 3, 0, 1, 6);
    grid->setColumnStretch(4, 1);
}

void ThermochemistryWindow::connectControls() {
    // Typing waits for a pause; Enter, leaving the box and every other control act at once.
    auto* pause = new QTimer(this);
    // Starting a running timer begins its interval again, so a burst of typing ends in one
    // recompute, 300 ms after the last key.
    pause->setSingleShot(true);
    pause->setInterval(kTypingPauseMs);
    connect(pause, &QTimer::timeout, this, [this] { guarded([this] { recompute(); }); });
    for (QLineEdit* edit : {temperaturesEdit, pressureEdit, cutoffEdit, scaleEdit}) {
        // textEdited is sent for the user's typing and not for setText, so filling the boxes from
        // a job or a project does not start the timer.
        connect(edit, &QLineEdit::textEdited, pause, qOverload<>(&QTimer::start));
        connect(edit, &QLineEdit::editingFinished, this, [this, pause] {
            // Without this, pressing Enter within the pause would compute at once and then again
            // when the timer ran out.
            pause->stop();
            guarded([this] { recompute(); });
        });
    }
    connect(oneMolarBox, &QCheckBox::toggled, this, [this](bool on) {
        // With 1 M chosen the pressure box is not read, so it is disabled to show that it has no
        // effect.
        pressureEdit->setEnabled(!on);
        guarded([this] { recompute(); });
    });
    for (QComboBox* chooser : {entropyChooser, enthalpyChooser})
        connect(chooser, &QComboBox::currentIndexChanged, this, [this] {
            cutoffEdit->setEnabled(lowModesSet());
            guarded([this] { recompute(); });
        });
    connect(speciesChooser, &QComboBox::currentIndexChanged, this, [this] {
        // The user's choice, kept while a row is replaced through a moment without a job.
        if (const auto role = currentRole()) chosenRole_ = role;
        guarded([this] { takeSpecies(); });
    });
    connect(jobValuesButton, &QPushButton::clicked, this, [this] {
        guarded([this] {
            // False overwrites typed text and leaves the project's step out, so the boxes hold the
            // job's own numbers. setText also clears a box's modified mark, so these boxes follow
            // the next species again.
            setJobValues(false);
            // Unticking the box would run its own handler and recompute once more. With the signal
            // blocked, the pressure box has to be enabled by hand below.
            const QSignalBlocker blocker(oneMolarBox);
            oneMolarBox->setChecked(false);
            pressureEdit->setEnabled(true);
            recompute();
        });
    });
}

QWidget* ThermochemistryWindow::buildTables() {
    tabs = new QTabWidget(this);
    tableModel_ = new ThermoTableModel(this);
    // Gives the model its pointer to the still empty results_, so that the view has its columns
    // and headers from the start.
    tableModel_->setResults(results_);
    table = new QTableView(tabs);
    table->setModel(tableModel_);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, because the current row stands for the one temperature that the
    // contributions tab and the conformer panel describe.
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    // Widths from the widest text each column can hold and from its header, so that a reset
    // never measures rows.
    const QFontMetrics metrics = table->fontMetrics();
    for (int column = 0; column < kColumns; ++column) {
        // Hartree columns, those with 6 decimals, get room for a sign and four digits before the
        // point, and the others for four digits and three decimals. The header's width wins where
        // it is larger.
        const QString widest =
            decimals(column) == 6 ? QStringLiteral("-0000.000000") : QStringLiteral("0000.000");
        table->setColumnWidth(column, std::max(metrics.horizontalAdvance(widest) + 14,
                                               table->horizontalHeader()->sectionSizeHint(column)));
    }
    table->horizontalHeader()->setStretchLastSection(true);
    tabs->addTab(table, QStringLiteral("Thermochemistry"));

    auto* page = new QWidget(tabs);
    contributionsHeading = new QLabel(page);
    contributionsHeading->setWordWrap(true);
    contributions = new QTableWidget(5, 3, page);
    contributions->setHorizontalHeaderLabels({QStringLiteral("E (Thermal)\nkcal/mol"),
                                              QStringLiteral("CV\ncal/(mol K)"),
                                              QStringLiteral("S\ncal/(mol K)")});
    // These rows must stay in the order of the terms array in showContributions, which fills them
    // by number.
    contributions->setVerticalHeaderLabels(
        {QStringLiteral("Total"), QStringLiteral("Electronic"), QStringLiteral("Translational"),
         QStringLiteral("Rotational"), QStringLiteral("Vibrational")});
    contributions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int column = 0; column < 3; ++column) contributions->setColumnWidth(column, 120);
    contributions->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    // Five rows always fit: the table is sized to them, with no room kept for scroll bars.
    contributions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contributions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contributions->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    contributions->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(contributionsHeading);
    pageLayout->addWidget(contributions);
    pageLayout->addStretch(1);
    tabs->addTab(page, QStringLiteral("Contributions"));

    // A model reset clears the current row without sending this signal, so startOver and
    // resultsArrived call the two methods themselves after setResults.
    connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        guarded([this] {
            showContributions();
            showMembers();
        });
    });
    return tabs;
}

QGroupBox* ThermochemistryWindow::buildPrintedPanel() {
    printedPanel = new QGroupBox(QStringLiteral("As the job printed"), this);
    auto* grid = new QGridLayout(printedPanel);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(3);
    // Gaussian's own words for its lines, hartree.
    const char* const lines[] = {
        "Zero-point correction",
        "Thermal correction to Energy",
        "Thermal correction to Enthalpy",
        "Thermal correction to Gibbs Free Energy",
        "Sum of electronic and zero-point Energies",
        "Sum of electronic and thermal Energies",
        "Sum of electronic and thermal Enthalpies",
        "Sum of electronic and thermal Free Energies",
    };
    auto* conditions = valueLabel(printedPanel);
    conditions->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    conditions->setWordWrap(true);
    grid->addWidget(conditions, 0, 0, 1, 4);
    // printedValues_ is filled strictly in the order showPrinted writes it: entry 0 is this
    // conditions line, 1 to 8 the correction and sum lines, 9 to 23 the five rows of three terms.
    // A label added in one method needs its value at the same place in the other.
    printedValues_.push_back(conditions);
    int row = 1;
    for (const char* line : lines) {
        grid->addWidget(new QLabel(QString::fromLatin1(line), printedPanel), row, 0, 1, 3);
        printedValues_.push_back(valueLabel(printedPanel));
        grid->addWidget(printedValues_.back(), row++, 3);
    }
    // The eight lines took grid rows 1 to 8, so row is 9 here: it becomes an empty gap, the column
    // heads go on row 10 and the terms on rows 11 to 15.
    grid->setRowMinimumHeight(row++, 8);
    const char* const heads[] = {"", "E (Thermal)\nkcal/mol", "CV\ncal/(mol K)", "S\ncal/(mol K)"};
    for (int column = 0; column < 4; ++column) {
        auto* head = new QLabel(QString::fromLatin1(heads[column]), printedPanel);
        head->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        grid->addWidget(head, row, column);
    }
    ++row;
    for (const char* name : {"Total", "Electronic", "Translational", "Rotational", "Vibrational"}) {
        grid->addWidget(new QLabel(QString::fromLatin1(name), printedPanel), row, 0);
        for (int column = 1; column < 4; ++column) {
            printedValues_.push_back(valueLabel(printedPanel));
            grid->addWidget(printedValues_.back(), row, column);
        }
        ++row;
    }
    // row is now one past the last term, and this empty row takes the spare height so that the
    // lines above stay together.
    grid->setRowStretch(row, 1);
    return printedPanel;
}

bool ThermochemistryWindow::event(QEvent* event) {
    // The rows change in the main window; what they hold is looked at again on coming back.
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
        guarded([this] { refreshSpecies(); });
    return QWidget::event(event);
}

// The role is read from the entry's data and not from its position, because empty rows are not
// listed. With the first and third rows loaded, the second entry carries 2, not 1. An empty
// chooser has no data and gives no role.
std::optional<Role> ThermochemistryWindow::currentRole() const {
    const QVariant data = speciesChooser->currentData();
    if (!data.isValid()) return std::nullopt;
    return kRoles[static_cast<std::size_t>(data.toInt())];
}

void ThermochemistryWindow::refreshSpecies() {
    // What is shown now is noted before rows_ and singlePoints_ are replaced, since the test at
    // the end needs the old job, single point and ensemble to tell whether the shown species
    // changed.
    const std::optional<Role> shown = currentRole();
    // The row the user picked comes before the one on show, so a fallback to another row lasts
    // only while the picked one is empty.
    const std::optional<Role> wanted = chosenRole_ ? chosenRole_ : shown;
    const EstructuraPtr shownJob = shown ? rows_[roleIndex(*shown)]->structure : nullptr;
    const auto shownPoint = shown ? singlePoints_[roleIndex(*shown)] : std::nullopt;
    const std::optional<ProjectSpecies> shownEnsemble = ensembleSpecies_;
    rows_ = model_.inputs().species;
    for (Role role : kRoles) {
        singlePoints_[roleIndex(role)].reset();
        // Read when the project was opened; a job it lacks was said then.
        if (const ProjectEnergy* energy = model_.rowEnergy(role)) {
            // The project may leave the job open, and then the file's default job is the one kept
            // for the checks. The optional job is stored as it was, so the texts can still tell a
            // named job from a default one.
            const std::size_t job = energy->job.value_or(defaultJob(energy->jobs, energy->file));
            singlePoints_[roleIndex(role)] = SinglePoint{
                electronicEnergyOf(energy->jobs, energy->file, energy->job, energy->method),
                energy->jobs.at(job), energy->file, energy->job};
        }
    }
    RunRequest request;
    request.species = rows_;
    const std::array<std::string, 5> names = displayNames(request);
    {
        // Clearing and filling change the current entry step by step. Unblocked, those changes
        // would call takeSpecies on a half-filled list and record a passing row in chosenRole_.
        const QSignalBlocker blocker(speciesChooser);
        speciesChooser->clear();
        for (Role role : kRoles) {
            const std::optional<Species>& species = rows_[roleIndex(role)];
            if (!species) continue;
            const auto ensemble = projectEnsemble(role);
            speciesChooser->addItem(
                QStringLiteral("%1: %2%3%4")
                    .arg(qText(std::string(roleLabel(role))), qText(names[roleIndex(role)]),
                         singlePointText(singlePoints_[roleIndex(role)]),
                         ensemble ? QStringLiteral(" (%1, ensemble of %2 conformers)")
                                        .arg(qText(ensemble->name))
                                        .arg(ensemble->conformers.size())
                                  : QString()),
                static_cast<int>(roleIndex(role)));
            speciesChooser->setItemData(speciesChooser->count() - 1, qText(species->file),
                                        Qt::ToolTipRole);
            if (wanted == role) speciesChooser->setCurrentIndex(speciesChooser->count() - 1);
        }
        // The wanted row is no longer loaded, so the first listed one is shown. chosenRole_ keeps
        // the user's row, which is selected again once it holds a file.
        if (speciesChooser->count() > 0 && speciesChooser->currentIndex() < 0)
            speciesChooser->setCurrentIndex(0);
    }
    const std::optional<Role> now = currentRole();
    const EstructuraPtr nowJob = now ? rows_[roleIndex(*now)]->structure : nullptr;
    const auto nowPoint = now ? singlePoints_[roleIndex(*now)] : std::nullopt;
    // A single point is identified by its file and job for this comparison; the energy read from
    // it is not compared.
    const auto pointFile = [](const std::optional<SinglePoint>& p) {
        return p ? std::optional(std::pair(p->file, p->job)) : std::nullopt;
    };
    // Jobs are compared as pointers, not by content. The last clause covers an empty main window:
    // there is no change to detect, but takeSpecies must still run to disable the controls and say
    // that no file is loaded.
    if (now != shown || nowJob != shownJob || pointFile(nowPoint) != pointFile(shownPoint) ||
        projectEnsemble(now) != shownEnsemble || (!now && !thermo_ && results_.empty()))
        takeSpecies();
}

// Replaces everything that belongs to the shown species, then recomputes. The order matters:
// thermo_ and ensemble_ decide which controls are enabled, what the boxes receive and which
// computation recompute starts, so they are settled first.
void ThermochemistryWindow::takeSpecies() {
    startOver();  // another job's table is never shown, not even greyed
    thermo_.reset();
    findings_.clear();
    const std::optional<Role> role = currentRole();
    ensembleSpecies_ = projectEnsemble(role);
    ensemble_.reset();
    std::string failure;
    if (role) {
        try {
            thermo_ = jobThermo(*rows_[roleIndex(*role)]->structure);
            if (const auto& point = singlePoints_[roleIndex(*role)]) {
                // The single point's energy goes to two places: energy feeds the source line under
                // the controls, and input feeds the computation. Changing one alone would show an
                // energy that the table does not use.
                thermo_->energy = point->energy;
                thermo_->input.electronicEnergyHartree = point->energy.hartree;
            }
        } catch (const std::exception& e) {
            failure = e.what();
        }
        // The findings are gathered once per species and kept, so a recompute after a changed box
        // can show them again without checking the job or writing to the error stream a second
        // time.
        if (thermo_) findings_ = checkChosen(*role);
        if (thermo_ && ensembleSpecies_) {
            ensemble_ = loadEnsembleMembers(*ensembleSpecies_, *role);
            for (const Finding& finding : ensemble_->findings)
                std::cerr << findingLine(finding) << '\n';
            findings_.insert(findings_.end(), ensemble_->findings.begin(),
                             ensemble_->findings.end());
        }
    }
    enableControls(role.has_value());
    // True keeps what the user typed, so one temperature range can be looked at for one species
    // after another.
    setJobValues(true);
    sourceLabel->clear();
    if (thermo_) {
        const Species& species = *rows_[roleIndex(*role)];
        const auto& point = singlePoints_[roleIndex(*role)];
        QString text = QStringLiteral("Electronic energy %1 hartree, from %2;  ")
                           .arg(fixedQText(thermo_->energy.hartree, 6),
                                qText(energySourceText(thermo_->energy, point)));
        if (point)
            text += QStringLiteral("frequencies from file %1, job %2").arg(fileName(species));
        else
            text += QStringLiteral("file %1, job %2").arg(fileName(species));
        // The file name has already filled %1 in the piece just added, which leaves %2 as the
        // lowest marker in the text. This call puts the job number there.
        sourceLabel->setText(text.arg(species.job));
        sourceLabel->setToolTip(qText(species.file));
        // An ensemble has no single job behind its numbers, so this text replaces the one just set
        // and says which conformer the printed block belongs to.
        if (ensemble_)
            sourceLabel->setText(
                QStringLiteral("Species %1, an ensemble of %2 conformers (listed below): the "
                               "table shows the ensemble; the printed block is the first "
                               "conformer's, file %3, job %4")
                    .arg(qText(ensemble_->name))
                    .arg(ensemble_->members.size())
                    .arg(fileName(species))
                    .arg(species.job));
    }
    printedPanel->setTitle(ensemble_ ? QStringLiteral("As the first conformer's job printed")
                                     : QStringLiteral("As the job printed"));
    showMembers();
    showPrinted();
    recompute();
    // Without thermo_, recompute only empties the table and leaves the message line as it was, so
    // the reason is given here: no file at all is a warning, a file without usable thermochemistry
    // an error with the reader's own words.
    if (!role) {
        const std::string text =
            "No file loaded: load an output file with Browse in a row of "
            "the main window; its row is then listed here.";
        messageLine->setNotices({{Severity::Warning, text, "Warning: " + text}});
    } else if (!thermo_) {
        const std::string subject = std::string(roleLabel(*role)) + " (" +
                                    fileName(*rows_[roleIndex(*role)]).toStdString() + ")";
        messageLine->setNotices({errorNotice(
            failure + ". Load the output of a frequency job (freq) in that row to see its "
                      "thermochemistry.",
            subject)});
    }
}

// Requires a loaded row. Checks the frequency job alone and, where a single point supplies the
// energy, also the pair of them. The findings are both written to the error stream and returned
// for the message line, where one of error severity keeps recompute from starting.
std::vector<Finding> ThermochemistryWindow::checkChosen(Role role) const {
    const Species& species = *rows_[roleIndex(role)];
    std::vector<Finding> findings = checkJob(std::nullopt, species);
    if (!singlePoints_[roleIndex(role)]) dropAnsweredCompositeWarning(findings, *species.structure);
    if (const auto& point = singlePoints_[roleIndex(role)]) {
        const auto energy = checkEnergyJob(
            role, StepJob{species.structure, species.file, point->energyJob, point->file});
        findings.insert(findings.end(), energy.begin(), energy.end());
    }
    for (const Finding& finding : findings) std::cerr << findingLine(finding) << '\n';
    return findings;
}

// Reads thermo_, so it has to run after thermo_ is set or cleared. The species chooser depends on
// anyRow instead: a row whose job has no thermochemistry must not lock the user out of choosing
// another.
void ThermochemistryWindow::enableControls(bool anyRow) {
    const bool usable = thermo_.has_value();
    for (QWidget* control :
         {static_cast<QWidget*>(temperaturesEdit), static_cast<QWidget*>(entropyChooser),
          static_cast<QWidget*>(enthalpyChooser), static_cast<QWidget*>(scaleEdit),
          static_cast<QWidget*>(oneMolarBox), static_cast<QWidget*>(jobValuesButton)})
        control->setEnabled(usable);
    // Two boxes need more than a usable job: the pressure is unused with 1 M, and the cutoff is
    // unused while both low-mode choices are harmonic.
    pressureEdit->setEnabled(usable && !oneMolarBox->isChecked());
    cutoffEdit->setEnabled(usable && lowModesSet());
    speciesChooser->setEnabled(anyRow);
}

// Fills the boxes in layers: the job's values first, then the project's temperatures and scale
// over them, and neither over typed text when keepTyped is true. Does not recompute; the callers
// do so once they have finished.
void ThermochemistryWindow::setJobValues(bool keepTyped) {
    if (!thermo_) return;
    // A box the user typed in keeps its text from one species to the next.
    const auto set = [keepTyped](QLineEdit* box, double value) {
        // isModified is true after the user's typing and is cleared by setText, so it tells typed
        // text from values this method wrote earlier.
        if (!keepTyped || !box->isModified()) box->setText(qText(numberText(value)));
    };
    set(temperaturesEdit, thermo_->conditions.temperatureK);
    set(pressureEdit, thermo_->conditions.pressureAtm);
    set(scaleEdit, thermo_->frequencyScale.value_or(1.0));
    const auto step = keepTyped ? model_.projectStepSettings() : std::nullopt;
    if (!step) return;
    // An evenly spaced list is written as a range when that reads back exactly: 200, 300, ... 1000
    // becomes 200:1000:100. A list such as 250, 298.15, 350 stays a list.
    if (!step->temperaturesK.empty() && !temperaturesEdit->isModified())
        temperaturesEdit->setText(temperaturesText(step->temperaturesK));
    // The scale is taken only when the project sets one itself; otherwise the job's factor written
    // above stays.
    if (model_.projectSetsScale() && !scaleEdit->isModified())
        scaleEdit->setText(qText(numberText(step->thermo.frequencyScale)));
}

void ThermochemistryWindow::takeProjectSettings() {
    const auto step = model_.projectStepSettings();
    if (!step) return;
    {
        // Each chooser's handler would recompute, the first time with the new entropy but the old
        // enthalpy and cutoff. Blocked, the settings change together and the single recompute at
        // the end sees them complete.
        const QSignalBlocker blockers[] = {QSignalBlocker(entropyChooser),
                                           QSignalBlocker(enthalpyChooser)};
        choose<LowModeEntropy>(entropyChooser, kEntropyWords, step->thermo.entropy);
        choose<LowModeEnthalpy>(enthalpyChooser, kEnthalpyWords, step->thermo.enthalpy);
        cutoffEdit->setText(qText(numberText(step->thermo.cutoffPerCm)));
        // The project's values replace what was typed, as a project's options are meant to.
        for (QLineEdit* box : {temperaturesEdit, scaleEdit}) box->setModified(false);
    }
    // Without a usable job the choosers and the cutoff keep the project's values for the next
    // species, but there is nothing to compute yet.
    if (!thermo_) return;
    // The blocked choosers did not update the cutoff box's enabled state, so it is brought in line
    // here.
    enableControls(true);
    setJobValues(true);
    recompute();
}

// Relies on the first entry of both word tables being the harmonic choice. If another treatment
// came first there, the cutoff would be ignored for it.
bool ThermochemistryWindow::lowModesSet() const {
    return entropyChooser->currentIndex() != 0 || enthalpyChooser->currentIndex() != 0;
}

void ThermochemistryWindow::recompute() {
    if (!thermo_) {
        startOver();
        return;
    }
    // Every box is read before anything is decided, so several bad entries are reported together
    // and not one after another.
    std::vector<Notice> notices;
    std::vector<double> temperatures;
    try {
        temperatures = parseTemperatures(temperaturesEdit->text().toStdString());
    } catch (const TemperatureListError& e) {
        notices.push_back(errorNotice(std::string(e.what()) +
                                          "; type one temperature (298.15), a range "
                                          "FROM:TO:STEP (200:1000:100) or a list (250,298.15,350)",
                                      "Temperatures"));
    }
    const ThermoConditions conditions = readConditions(notices);
    const ThermoOptions options = readOptions(notices);
    // thermo_ is set only for a listed row, so there is a current role here.
    const Role role = *currentRole();
    // Kept in a member because the computation ends later: resultsArrived shows these same notices
    // with the table, or after the error if it fails.
    askedNotices_ = findingNotices(findings_);
    for (const std::string& note : thermo_->notes)
        askedNotices_.push_back({Severity::Warning, std::string(roleLabel(role)) + ": " + note,
                                 "Warning: " + std::string(roleLabel(role)) + ": " + note});
    if (!notices.empty() || hasErrors(findings_)) {
        compute_.drop();
        // Errors about the boxes come first, then what was already known about the species, so
        // that what the user can correct at once stands on top.
        notices.insert(notices.end(), askedNotices_.begin(), askedNotices_.end());
        fail(std::move(notices));
        return;
    }
    // The lambdas capture copies and not this, because the worker may still be running when the
    // user changes the species and thermo_ or ensemble_ is replaced.
    if (ensemble_)
        compute_.start([members = ensemble_->members, rule = ensemble_->rule, conditions, options,
                        temperatures] {
            return ensembleOverTemperatures(members, rule, conditions, options, temperatures);
        });
    else
        compute_.start([input = thermo_->input, conditions, options, temperatures] {
            // A single species has no conformers, so the member rows stay empty and the result
            // takes the same way back as an ensemble's.
            return EnsembleTable{thermoOverTemperatures(input, conditions, options, temperatures),
                                 {}};
        });
    // Must come before showState, which sees the timer running and holds the note back. The other
    // way round, the note would flash up for a computation of a few milliseconds. A further change
    // starts the delay again.
    computingPause_->start();
    showState();
}

// Ends a computation, either with a table or with what it threw. The exception travelled from the
// worker as a pointer, and throwing it again here is the way to get at its text.
void ThermochemistryWindow::resultsArrived(EnsembleTable computed,
                                           const std::exception_ptr& error) {
    if (error) {  // ThermoError, or a numeric fault at an extreme
        std::vector<Notice> notices;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            notices.push_back(errorNotice(e.what(), "Thermochemistry"));
        } catch (...) {
            notices.push_back(errorNotice("unknown error", "Thermochemistry"));
        }
        notices.insert(notices.end(), askedNotices_.begin(), askedNotices_.end());
        fail(std::move(notices));
        return;
    }
    // Read before setResults, whose reset clears the current row.
    const int selected = table->currentIndex().isValid() ? table->currentIndex().row() : 0;
    // Both vectors are in place before a row is selected, because selecting one runs showMembers,
    // which reads memberRows_ at that row.
    results_ = std::move(computed.results);
    memberRows_ = std::move(computed.members);
    tableModel_->setResults(results_);
    if (!results_.empty())
        table->selectRow(std::min(selected, static_cast<int>(results_.size()) - 1));
    // Needed for an empty table, where no row is selected and so no signal would refresh the two
    // views.
    showContributions();
    showMembers();
    messageLine->setNotices(askedNotices_);
    showState();
}

// Shows an empty table with the reason below it, so numbers from earlier settings do not stand
// beside an error about the present ones.
void ThermochemistryWindow::fail(std::vector<Notice> notices) {
    startOver();
    messageLine->setNotices(std::move(notices));
}

// Drops the computation first, then empties the results and the views that read them. Leaves
// thermo_, the findings, the boxes and the message line alone, so a caller with something to say
// sets the message itself.
void ThermochemistryWindow::startOver() {
    compute_.drop();
    results_.clear();
    memberRows_.clear();
    tableModel_->setResults(results_);
    showContributions();
    showMembers();
    showState();
}

// Derives the buttons, the note and the grey afresh from the present state, so it can be called at
// any time and in any order with other updates. The buttons follow exportable() at once, while the
// note and the grey wait until computingPause_ has run out, which avoids flicker on quick
// computations.
void ThermochemistryWindow::showState() {
    const bool any = !results_.empty();
    const bool noteBusy = compute_.busy() && !computingPause_->isActive();
    const bool ready = exportable();
    // The reason shown on a disabled button: a table on screen means that a newer one is awaited,
    // no table means that none could be computed.
    const QString why =
        any ? QStringLiteral(
                  "Computing the table for the changed settings: it can be exported "
                  "once it is shown")
            : QStringLiteral(
                  "Nothing to export: no table has been computed; the line at the "
                  "bottom says why");
    for (QPushButton* button : {copyButton, exportButton}) {
        button->setEnabled(ready);
        button->setToolTip(ready ? button->property(kReadyTip).toString() : why);
    }
    stateNote->setVisible(noteBusy);
    // Greying needs rows to grey. After startOver the table is empty and the note alone tells that
    // a computation runs.
    showGreyed(table, any && noteBusy);
}

// Requires thermo_. Starts from the job's own conditions, so what no box sets stays as the job had
// it; the temperature is replaced row by row later.
ThermoConditions ThermochemistryWindow::readConditions(std::vector<Notice>& notices) const {
    ThermoConditions conditions = thermo_->conditions;
    // With 1 M chosen the pressure box is not looked at, so unreadable text left in it does not
    // stop the computation.
    if (oneMolarBox->isChecked())
        conditions.standardState = StandardState::OneMolar;
    else if (const auto p =
                 positiveBoxValue(pressureEdit, "Pressure", "the pressure in atm, e.g. 1", notices))
        conditions.pressureAtm = *p;
    return conditions;
}

ThermoOptions ThermochemistryWindow::readOptions(std::vector<Notice>& notices) const {
    ThermoOptions options;
    options.entropy = kEntropyWords[static_cast<std::size_t>(entropyChooser->currentIndex())].value;
    options.enthalpy =
        kEnthalpyWords[static_cast<std::size_t>(enthalpyChooser->currentIndex())].value;
    // The cutoff box is read only when a low-mode treatment uses it. With both choices harmonic it
    // is disabled, and bad text in it must not block the table.
    if (lowModesSet())
        if (const auto c =
                positiveBoxValue(cutoffEdit, "Cutoff", "a wavenumber in cm-1, e.g. 100", notices))
            options.cutoffPerCm = *c;
    if (const auto f =
            positiveBoxValue(scaleEdit, "Frequency scale", "a factor such as 1 or 0.97", notices))
        options.frequencyScale = *f;
    return options;
}

void ThermochemistryWindow::showContributions() {
    // No current row counts as the first one. With an empty table row 0 is out of range too, so r
    // is null and the page shows dashes.
    const int row = table->currentIndex().isValid() ? table->currentIndex().row() : 0;
    const ThermoResult* r = row < static_cast<int>(results_.size())
                                ? &results_[static_cast<std::size_t>(row)]
                                : nullptr;
    if (r && ensemble_)
        contributionsHeading->setText(
            QStringLiteral("At %1 K, the ensemble of %2 conformers has no terms of its own: its "
                           "total entropy (rigid rotor, harmonic oscillator, with the "
                           "conformational entropy) only. Each conformer's terms are its job's.")
                .arg(fixedQText(r->temperatureK, 2))
                .arg(ensemble_->members.size()));
    else
        contributionsHeading->setText(
            r ? QStringLiteral(
                    "At %1 K and %2 atm, rigid rotor and harmonic oscillator, laid out as "
                    "the job's own table (choose the temperature in the first tab).")
                    .arg(fixedQText(r->temperatureK, 2), fixedQText(r->pressureAtm, 5))
              : QStringLiteral("Nothing computed."));
    // The same order as the row labels set in buildTables. Null entries turn into not-a-number
    // below and so into dashes, which clears values left from an earlier table.
    const ThermoTerm* terms[] = {r ? &r->total : nullptr, r ? &r->electronic : nullptr,
                                 r ? &r->translational : nullptr, r ? &r->rotational : nullptr,
                                 r ? &r->vibrational : nullptr};
    for (int i = 0; i < 5; ++i) {
        const double values[] = {terms[i] ? terms[i]->energyKcalPerMol : std::nan(""),
                                 terms[i] ? terms[i]->heatCapacityCalPerMolK : std::nan(""),
                                 terms[i] ? terms[i]->entropyCalPerMolK : std::nan("")};
        for (int column = 0; column < 3; ++column) {
            // The table widget takes ownership of the item and deletes the one it replaces, so
            // refilling the cells does not leak.
            auto* item = new QTableWidgetItem(fixedQText(values[column], 3));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            item->setData(Qt::UserRole, values[column]);
            contributions->setItem(i, column, item);
        }
    }
}

// The project's ensemble behind a row, or nothing when there is no row or project, when the row no
// longer holds the project's species, or when that species is a single structure. Returned as a
// copy, so that refreshSpecies can compare it with the one found later, even after another project
// was opened.
std::optional<ProjectSpecies> ThermochemistryWindow::projectEnsemble(
    std::optional<Role> role) const {
    const auto& opened = model_.openedProject();
    if (!role || !opened || !model_.rowHoldsProjectSpecies(*role)) return std::nullopt;
    const ProjectSpecies* species =
        opened->project.findSpecies(opened->rows[roleIndex(*role)]->species);
    if (!species || !species->isEnsemble()) return std::nullopt;
    return *species;
}

void ThermochemistryWindow::showMembers() {
    membersPanel->setVisible(ensemble_.has_value());
    if (!ensemble_) return;
    const int row = table->currentIndex().isValid() ? table->currentIndex().row() : 0;
    // memberRows_ runs parallel to results_, one entry per temperature. While a computation is
    // under way or after a failure it is empty, and null tells the panel that there are no values
    // for the conformers.
    membersPanel->showMembers(*ensemble_, row < static_cast<int>(memberRows_.size())
                                              ? &memberRows_[static_cast<std::size_t>(row)]
                                              : nullptr);
}

// Shows the job's printed numbers for comparison. They do not depend on the controls, so this runs
// when the species changes and not on a recompute.
void ThermochemistryWindow::showPrinted() {
    const ThermoBlock block = thermo_ ? thermo_->printed : ThermoBlock{};
    QString conditions = QStringLiteral("No thermochemistry block.");
    if (thermo_) {
        conditions = QStringLiteral("At %1 K and %2 atm")
                         .arg(fixedQText(block.temperatureK, 3), fixedQText(block.pressureAtm, 5));
        if (block.frequencyScale)
            conditions += QStringLiteral(", frequencies scaled by %1")
                              .arg(qText(numberText(*block.frequencyScale)));
        conditions += QStringLiteral("; hartree:");
    }
    printedValues_[0]->setText(conditions);
    const double lines[] = {block.zeroPointCorrection,
                            block.thermalCorrectionEnergy,
                            block.thermalCorrectionEnthalpy,
                            block.thermalCorrectionFreeEnergy,
                            block.sumZeroPoint,
                            block.sumThermalEnergy,
                            block.sumEnthalpy,
                            block.sumFreeEnergy};
    // Continues after the conditions line at 0: the eight lines take 1 to 8 and the terms 9 to 23,
    // the order in which buildPrintedPanel made the labels.
    std::size_t at = 1;
    for (const double value : lines) printedValues_[at++]->setText(fixedQText(value, 6));
    for (const PrintedThermoRow& row :
         {block.total, block.electronic, block.translational, block.rotational, block.vibrational})
        for (const double value :
             {row.energyKcalPerMol, row.heatCapacityCalPerMolK, row.entropyCalPerMolK})
            printedValues_[at++]->setText(fixedQText(value, 3));
}

// Builds both texts. The copy looks like the screen, with rounded values and headings such as "T·S
// (hartree)"; the CSV has plain names such as "TS (hartree)" and numbers that are not rounded to
// the column's decimals.
QString ThermochemistryWindow::tableText(QChar separator, bool fullPrecision) const {
    QList<QStringList> rows;
    // The reference is used only until the next emplaceBack, which may move the rows in memory.
    // The same holds for cells in the loop below.
    QStringList& head = rows.emplaceBack();
    for (const ColumnInfo& info : kColumnInfo)
        head << QStringLiteral("%1 (%2)").arg(
            QString::fromUtf8(fullPrecision ? info.csvName : info.title),
            QString::fromUtf8(info.unit));
    for (const ThermoResult& r : results_) {
        QStringList& cells = rows.emplaceBack();
        for (int column = 0; column < kColumns; ++column) {
            const double value = columnValue(r, column);
            cells << (fullPrecision ? qText(numberText(value))
                                    : fixedQText(value, decimals(column)));
        }
    }
    return joinedTable(rows, separator);
}

void ThermochemistryWindow::copyTable() {
    // The keyboard shortcut also leads here and does not pass through the disabled button, so the
    // test is repeated in the method.
    if (!exportable()) return;
    QGuiApplication::clipboard()->setText(tableText(QLatin1Char('\t'), false));
}

void ThermochemistryWindow::exportCsv() {
    const std::optional<Role> role = currentRole();
    if (!exportable() || !role) return;
    // Removes just the last suffix: "ts.freq.log" suggests "ts.freq-thermo.csv".
    const QString name = QFileInfo(qText(rows_[roleIndex(*role)]->file)).completeBaseName() +
                         QStringLiteral("-thermo.csv");
    const QString path = chooseExportFile(this, name);
    if (path.isEmpty()) return;
    try {
        writeFileAtomically(path.toStdString(), tableText(QLatin1Char(','), true).toStdString());
    } catch (const WriteError& e) {
        // A failed write is reported on the message line and leaves the table as it is, so the
        // user can export again under another name.
        messageLine->setNotices(
            {errorNotice(std::string(e.what()) + "; choose another folder or name", "Export CSV")});
    }
}

}  // namespace kinetra
