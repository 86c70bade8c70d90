// SPDX-License-Identifier: MIT
#include "analysis/KineticsWindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "analysis/OptionControls.h"
#include "io/AtomicFile.h"
#include "kinetics/OptionVocabulary.h"
#include "kinetics/ScanInputs.h"
#include "text/BoxNumber.h"
#include "text/NumberText.h"
#include "text/TemperatureList.h"
#include "widgets/Greyed.h"
#include "widgets/Guarded.h"
#include "widgets/MessageLine.h"
#include "widgets/ScreenFit.h"
#include "widgets/TableText.h"
#include "widgets/Theme.h"
#include "widgets/WindowKeys.h"

namespace kinetra {
namespace {

// Runs a kinetics scan over temperature and shows it as a table, two Arrhenius fits and a plot
// that can be copied or exported. A change in the window's controls or in the main window's inputs
// leads to recompute(), which builds a ScanRequest, records in asked_ what the request stands for
// and starts the scan through compute_. scanArrived() moves a good result into picture_, which the
// table, the fits, the plot and the exports all read; a failure leaves picture_ as it was and sets
// stale_. showState() then derives the button states, the note and the greying from picture_,
// stale_, compute_ and the note's timer. The controls must exist before they are laid out and
// connected, and all of that must be done before the first recompute().
const char* const kDefaultTemperatures = "200:2000:100";
const char* const kCsvFilter = "CSV table (*.csv)";
const char* const kPngFilter = "PNG image, 300 dpi (*.png)";
const char* const kSvgFilter = "SVG image (*.svg)";
const char* const kPdfFilter = "PDF document, vector (*.pdf)";
// Also serves as a marker: selectedCells() compares a cell's text with it to turn an unavailable
// value into an empty field.
const QString kNone = QStringLiteral("—");
constexpr int kComputingNoteDelayMs = 250;  // a quicker scan shows no computing note
// Each export button's tooltip while it can export; it says why not while it cannot.
const char* const kReadyTip = "kinetraReadyTip";

// How cellText() formats a column. Only the screen and the clipboard text depend on it; the CSV
// goes through csvField() and keeps every digit.
enum class Shown { AsGiven, TwoDecimals, Kappa, Scientific };

// The table's columns, one for each of kScanPointFields: header on two lines (%1 stands for k's
// unit) and how it shows.
const struct {
    const char* header;
    Shown shown;
} kColumns[] = {{"T\n(K)", Shown::AsGiven},
                {"ΔG‡\n(kcal/mol)", Shown::TwoDecimals},
                {"ΔH‡\n(kcal/mol)", Shown::TwoDecimals},
                {"ΔS‡\n(cal/(mol K))", Shown::TwoDecimals},
                {"ΔG\n(kcal/mol)", Shown::TwoDecimals},
                {"ΔH\n(kcal/mol)", Shown::TwoDecimals},
                {"κ", Shown::Kappa},
                {"k_TST\n(%1)", Shown::Scientific},
                {"k\n(%1)", Shown::Scientific}};
// This compares lengths only. The order must be kept by hand, because fillTable() and csvText()
// pair header, unit and value by index alone, so swapping two entries in one array would mislabel
// a column and still compile.
static_assert(std::size(kColumns) == std::size(kScanPointFields));
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));
// Each column's unit in the CSV header, ASCII; "%" stands for k's unit, "" for none.
const char* const kCsvUnits[] = {"K", "kcal/mol", "kcal/mol", "cal/(mol K)", "kcal/mol", "kcal/mol",
                                 "",  "%",        "%"};
static_assert(std::size(kCsvUnits) == std::size(kColumns));

QString qText(const std::string& text) { return QString::fromStdString(text); }

// How the table shows a value; a value that cannot be had is a dash.
QString cellText(Shown shown, double value) {
    // Catches NaN and both infinities before the switch, so the format branches see finite values
    // only.
    if (!std::isfinite(value)) return kNone;
    switch (shown) {
    case Shown::AsGiven: return qText(numberText(value));
    case Shown::TwoDecimals: return plotNumberText(value, 2);
    // κ is near 1 for weak tunnelling but can grow by orders of magnitude at low temperature.
    // Below 10000 it shows three decimals, as 1.234; from 10000 on it goes to scientific form so
    // that the cell stays narrow.
    case Shown::Kappa: return qText(value < 1e4 ? fixedText(value, 3) : scientificText(value));
    // Leaves the switch for the return below it, which gives the function a return on every path
    // while the switch still names each enumerator.
    case Shown::Scientific: break;
    }
    return qText(scientificText(value));
}

// Every digit the double holds; an unavailable value is an empty field.
std::string csvField(double value) {
    return std::isfinite(value) ? numberText(value) : std::string();
}

// A unit as plain ASCII for the CSV header: "M⁻¹ s⁻¹" becomes "M^-1 s^-1".
std::string asciiUnit(const QString& unit) {
    QString text = unit;
    return text.replace(QStringLiteral("⁻¹"), QStringLiteral("^-1")).toStdString();
}

// One row per temperature, units in the header; the fits repeat on every row, as the batch's
// CSV has them, so that a spreadsheet can reach them from any row.
std::string csvText(const RateScan& scan, const QString& rateUnit) {
    // The same ASCII unit serves the k columns, marked "%" in kCsvUnits, and both A columns of the
    // fits, so they cannot disagree within one file.
    const std::string unit = asciiUnit(rateUnit);
    std::string text;
    for (int c = 0; c < kColumnCount; ++c) {
        text += std::string(c ? "," : "") + kScanPointFields[c].name;
        // An empty unit gets no brackets, so κ's header is the bare field name, while a
        // temperature header ends in " (K)".
        if (kCsvUnits[c][0] != '\0')
            text += std::string(" (") + (kCsvUnits[c][0] == '%' ? unit : kCsvUnits[c]) + ")";
    }
    text += ",arrhenius_A (" + unit + "),arrhenius_Ea_kcal (kcal/mol),modified_A (" + unit +
            "),modified_n,modified_Ea_kcal (kcal/mol)\n";
    // Stands in for each number of a missing fit: csvField() turns it into an empty field. The
    // commas are still written, so each row keeps its five fit columns whether or not a fit
    // exists.
    const double nan = std::nan("");
    const auto& plain = scan.arrhenius;
    const auto& modified = scan.modifiedArrhenius;
    // Built once, with a leading comma, and appended unchanged to each row. Its five values must
    // stay in the order of the five fit names in the header above.
    const std::string fits = "," + csvField(plain ? plain->a : nan) + "," +
                             csvField(plain ? plain->eaKcalPerMol : nan) + "," +
                             csvField(modified ? modified->a : nan) + "," +
                             csvField(modified ? modified->n : nan) + "," +
                             csvField(modified ? modified->eaKcalPerMol : nan);
    // The inner .* applies the column's pointer to member to the point; the subscript and the dot
    // bind tighter, so no brackets are needed. A scan without points gives the header line alone.
    for (const auto& point : scan.points) {
        for (int c = 0; c < kColumnCount; ++c)
            text += (c ? "," : "") + csvField(point.*kScanPointFields[c].value);
        text += fits + '\n';
    }
    return text;
}

// Takes a fraction, not a percentage: 0.034 is shown as 3.4 %.
QString percentText(double fraction) { return plotNumberText(100.0 * fraction, 1) + " %"; }

// Gives one line for each fit, in a fixed order, with a sentence in place of a fit that is
// missing. Each fit's values go into one multi-argument arg() call, which substitutes in a single
// pass, so the percent sign that percentText() adds is not taken for a placeholder.
QString fitsText(const RateScan& scan, const QString& unit) {
    QString text;
    if (const auto& fit = scan.arrhenius)
        text = QStringLiteral(
                   "Arrhenius, k = A exp(−Ea/RT): A = %1 %2, Ea = %3 kcal/mol "
                   "(%4 kJ/mol); largest relative error %5")
                   .arg(qText(scientificText(fit->a)), unit, plotNumberText(fit->eaKcalPerMol, 2),
                        plotNumberText(fit->eaKjPerMol, 2), percentText(fit->maxRelativeError));
    else
        text = QStringLiteral(
            "Arrhenius: no fit (it takes a positive k at two temperatures at "
            "least)");
    text += u'\n';
    if (const auto& fit = scan.modifiedArrhenius)
        text += QStringLiteral(
                    "Modified Arrhenius, k = A (T/K)ⁿ exp(−Ea/RT): A = %1 %2, n = %3, "
                    "Ea = %4 kcal/mol (%5 kJ/mol); largest relative error %6")
                    .arg(qText(scientificText(fit->a)), unit, plotNumberText(fit->n, 3),
                         plotNumberText(fit->eaKcalPerMol, 2), plotNumberText(fit->eaKjPerMol, 2),
                         percentText(fit->maxRelativeError));
    else
        text += QStringLiteral(
            "Modified Arrhenius: no fit (it takes a positive k at three "
            "temperatures at least)");
    return text;
}

// Adds the extension of the chosen filter to a name typed without one; "rates" with the SVG filter
// becomes "rates.svg". A suffix that is already there is kept, even if it differs from the filter.
// The picture export depends on this, since it passes on only the path and not the filter.
QString withSuffix(const QString& path, const QString& filter) {
    if (!QFileInfo(path).suffix().isEmpty()) return path;
    if (filter == QLatin1String(kCsvFilter)) return path + QStringLiteral(".csv");
    if (filter == QLatin1String(kSvgFilter)) return path + QStringLiteral(".svg");
    if (filter == QLatin1String(kPdfFilter)) return path + QStringLiteral(".pdf");
    return path + QStringLiteral(".png");
}

// The cutoff in its shortest form: "100 cm⁻¹", "97.5 cm⁻¹".
class CutoffBox : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;

protected:
    // The box holds up to three decimals, and the base class would print them all, as 100.000. The
    // shortest form drops trailing zeros without changing the stored value.
    QString textFromValue(double value) const override {
        return locale().toString(value, 'g', QLocale::FloatingPointShortest);
    }
};

}  // namespace

ArrheniusView::ArrheniusView(QWidget* parent) : QWidget(parent) {
    // Qt does not erase the background of an opaque widget, so both branches of paintEvent() have
    // to cover the whole rectangle or old pixels remain.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(480, 260);
}

// Keeps the pointer and does not copy, so the picture must outlive its display; a null pointer
// asks for the message instead. It repaints even for an unchanged pointer, because the window
// passes the address of the same picture_ each time after replacing its contents.
void ArrheniusView::showPicture(const ArrheniusPicture* picture) {
    picture_ = picture;
    update();
}

void ArrheniusView::setStale(bool stale) {
    if (stale == stale_) return;
    stale_ = stale;
    update();
}

void ArrheniusView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Emptied first and refilled by whichever paint call follows, so lastTexts holds the texts of
    // the latest paint and does not grow from one paint to the next.
    lastTexts.clear();
    if (!picture_) {
        paintMessage(painter, QRectF(rect()),
                     QStringLiteral("Nothing to draw: the line under the picture says why."),
                     &lastTexts);
        return;
    }
    paintArrhenius(painter, QRectF(rect()), *picture_, &lastTexts);
    // A translucent light grey laid over the finished drawing: at alpha 170 of 255 about a third
    // of the picture's contrast remains, enough to read it yet plainly out of date. The message
    // branch returns earlier and is not veiled.
    if (stale_) painter.fillRect(rect(), QColor(240, 240, 240, 170));
}

// model_ is kept by reference and must outlive the window. The order of the calls at the end
// matters: makeLayout() copies tooltips that makeControls() sets, connectControls() needs the
// widgets, and takeProjectSettings() comes last because it runs the first recompute(), which
// touches all of them and the timer.
KineticsWindow::KineticsWindow(QWidget* master, const MainWindowModel& model)
    : QWidget(master, Qt::Window), model_(model) {
    // Closing destroys the window and its child widgets, so a plain pointer kept elsewhere dangles
    // after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Kinetics over temperature"));
    setMinimumSize(880, 620);
    fitBeside(this, master, {1100, 820}, QStringLiteral("kinetics"));
    // A replaceable function rather than a direct call: chooseFile() goes through it, and whatever
    // takes its place must return an empty name for a cancelled choice and may write the chosen
    // filter back through the last argument.
    chooseExportFile = [](QWidget* parent, const QString& name, const QString& filters,
                          QString* filter) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Export"), name, filters,
                                            filter);
    };
    computingPause_ = new QTimer(this);
    computingPause_->setSingleShot(true);
    computingPause_->setInterval(kComputingNoteDelayMs);
    // When the delay runs out nothing has changed except that the timer is no longer active.
    // showState() reads just that, and shows the computing note if the scan is still running.
    connect(computingPause_, &QTimer::timeout, this, [this] { showState(); });
    makeControls();
    makeLayout();
    connectControls();
    followMainWindow();
    takeProjectSettings();
}

void KineticsWindow::makeControls() {
    temperatures = themed(new QLineEdit(QLatin1String(kDefaultTemperatures), this));
    temperatures->setToolTip(
        QStringLiteral("From:to:step, as 200:2000:100, or a list, as "
                       "298.15,350,400 (K)"));
    temperatures->setMinimumWidth(150);
    tunnelling = wordChooser<TunnellingModel>(this, kTunnellingWords);
    tunnelling->setToolTip(
        QStringLiteral("The tunnelling correction κ: the exact Eckart coefficient, the classic "
                       "40-point Eckart calculator, Wigner's leading term, or none"));
    standardState = wordChooser<ScanStandardState>(this, kStandardStateWords);
    standardState->setToolTip(QStringLiteral(
        "The standard state of the free energies and of a bimolecular rate constant"));
    scale = themed(new QLineEdit(this));
    scale->setMaximumWidth(90);
    scale->setToolTip(
        QStringLiteral("Multiplies every frequency before anything is computed from it. Empty: "
                       "the factor the transition state's job used, else 1"));
    entropy = wordChooser<LowModeEntropy>(this, kEntropyWords);
    entropy->setToolTip(
        QStringLiteral("The entropy of modes below the cutoff: harmonic, Grimme's quasi-RRHO "
                       "(damped towards a free rotor) or Truhlar's (frequencies raised to the "
                       "cutoff). The enthalpy is chosen apart."));
    enthalpy = wordChooser<LowModeEnthalpy>(this, kEnthalpyWords);
    enthalpy->setToolTip(
        QStringLiteral("The enthalpy of modes below the cutoff: harmonic, Head-Gordon's "
                       "quasi-harmonic (damped towards RT/2) or Truhlar's (frequencies raised "
                       "to the cutoff)"));
    cutoff = themed(new CutoffBox(this));
    cutoff->setRange(0.1, 10000.0);
    cutoff->setDecimals(3);
    cutoff->setValue(kDefaultCutoffPerCm);
    cutoff->setSuffix(QStringLiteral(" cm⁻¹"));
    cutoff->setEnabled(false);
    cutoff->setToolTip(
        QStringLiteral("The low-mode cutoff, compared with the scaled frequencies; used when "
                       "the entropy or the enthalpy is not harmonic"));
    speciesLabel = new QLabel(this);
    speciesLabel->setWordWrap(true);
    speciesLabel->setTextFormat(Qt::RichText);
    speciesLabel->setToolTip(
        QStringLiteral("The main window's rows; a single point named beside a file gives that "
                       "species its electronic energy (the open project's energy file)"));
    settings = new QLabel(this);
    settings->setWordWrap(true);
    settings->setToolTip(
        QStringLiteral("What the scan takes from the main window's boxes (reaction-path "
                       "degeneracy, diffusion and its solvent) and from the open project"));
    copyButton = themed(new QPushButton(QStringLiteral("Copy"), this));
    copyButton->setToolTip(
        QStringLiteral("Copy the selected cells, or the whole table when none is selected, as "
                       "tab-separated text with a header of units, for a spreadsheet (Ctrl+C)"));
    exportTableButton = themed(new QPushButton(QStringLiteral("Export table..."), this));
    exportPictureButton = themed(new QPushButton(QStringLiteral("Export picture..."), this));
    exportTableButton->setToolTip(
        QStringLiteral("Save the table as CSV, every digit, units in the header, with the "
                       "Arrhenius fits repeated on every row"));
    exportPictureButton->setToolTip(
        QStringLiteral("Save the picture as PNG (300 dpi), SVG or PDF (vector)"));
    // showState() replaces the tooltip of a disabled button with the reason, so the original is
    // stored on the button itself to be put back later. This has to follow the setToolTip() calls
    // above.
    for (QPushButton* button : {copyButton, exportTableButton, exportPictureButton})
        button->setProperty(kReadyTip, button->toolTip());
    stateNote = new QLabel(this);
    stateNote->setWordWrap(true);
    stateNote->setContentsMargins(8, 4, 8, 4);
    stateNote->hide();
    table = new QTableWidget(0, kColumnCount, this);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setToolTip(
        QStringLiteral("One row per temperature, each column's unit in its header; a dash is a "
                       "value that cannot be had (no product, no fit). Ctrl+C copies the "
                       "selection"));
    fits = new QLabel(this);
    fits->setWordWrap(true);
    fits->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fits->setToolTip(
        QStringLiteral("Least-squares fits of ln k over the table's temperatures: A in k's unit, "
                       "Ea in kcal/mol and kJ/mol, n without unit"));
    plotView = new ArrheniusView(this);
    plotView->setToolTip(
        QStringLiteral("ln k against 1000/T (1/K), with the fits drawn through the points"));
    messageLine = new MessageLine(this);
}

void KineticsWindow::makeLayout() {
    // Two rows of controls, so that every label stays whole at the smallest size.
    auto* controls = new QHBoxLayout;
    auto* second = new QHBoxLayout;
    // Gives the label the control's tooltip as it is at this moment, so the tooltip must be set
    // before the layout is made.
    const auto addControl = [this](QHBoxLayout* row, const char* label, QWidget* control) {
        auto* name = new QLabel(QString::fromUtf8(label), this);
        name->setToolTip(control->toolTip());
        row->addWidget(name);
        row->addWidget(control);
        row->addSpacing(8);
    };
    addControl(controls, "Temperatures (K):", temperatures);
    addControl(controls, "Tunnelling:", tunnelling);
    addControl(controls, "Standard state:", standardState);
    addControl(controls, "Frequency scale:", scale);
    controls->addStretch(1);
    addControl(second, "Low-mode entropy:", entropy);
    addControl(second, "Low-mode enthalpy:", enthalpy);
    addControl(second, "Cutoff:", cutoff);
    second->addStretch(1);
    auto* sources = new QHBoxLayout;
    sources->addWidget(speciesLabel, 3);
    sources->addSpacing(8);
    sources->addWidget(settings, 2);
    auto* results = new QWidget(this);
    auto* fitsRow = new QHBoxLayout;
    fitsRow->addWidget(fits, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(copyButton);
    buttons->addWidget(exportTableButton);
    buttons->addWidget(exportPictureButton);
    fitsRow->addLayout(buttons);
    auto* resultsLayout = new QVBoxLayout(results);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    resultsLayout->addLayout(fitsRow);
    resultsLayout->addWidget(plotView, 1);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(table);
    splitter->addWidget(results);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addLayout(second);
    layout->addLayout(sources);
    layout->addWidget(stateNote);
    layout->addWidget(splitter, 1);
    layout->addWidget(messageLine);
}

void KineticsWindow::connectControls() {
    // textChanged fires for each keystroke, so a half-typed list or factor also reaches
    // recompute(). That costs no result: input that cannot be read marks the shown table stale,
    // and the next readable text starts a scan.
    const auto again = [this] { guarded([this] { recompute(); }); };
    connect(temperatures, &QLineEdit::textChanged, this, again);
    connect(scale, &QLineEdit::textChanged, this, again);
    for (QComboBox* chooser : {tunnelling, standardState})
        connect(chooser, &QComboBox::currentIndexChanged, this, again);
    // The cutoff matters as soon as either chooser leaves harmonic, so both share this handler. It
    // sets the box's state first and then recomputes.
    for (QComboBox* chooser : {entropy, enthalpy})
        connect(chooser, &QComboBox::currentIndexChanged, this, [this, again] {
            cutoff->setEnabled(lowModesSet());
            again();
        });
    connect(cutoff, &QDoubleSpinBox::valueChanged, this, again);
    connect(copyButton, &QPushButton::clicked, this, [this] { guarded([this] { copyTable(); }); });
    // The key reaches copyTable() whatever the state of the copy button, which is why copyTable()
    // checks exportable() for itself.
    addWindowKeys(this, [this] { guarded([this] { copyTable(); }); });
    connect(exportTableButton, &QPushButton::clicked, this,
            [this] { guarded([this] { exportTable(); }); });
    connect(exportPictureButton, &QPushButton::clicked, this,
            [this] { guarded([this] { exportPicture(); }); });
}

bool KineticsWindow::lowModesSet() const {
    return chosen<LowModeEntropy>(entropy, kEntropyWords) != LowModeEntropy::Harmonic ||
           chosen<LowModeEnthalpy>(enthalpy, kEnthalpyWords) != LowModeEnthalpy::Harmonic;
}

// The rows and the run options as the run reads them, and a project as it opens.
void KineticsWindow::followMainWindow() {
    connect(&model_, &MainWindowModel::inputsChanged, this,
            [this] { guarded([this] { recompute(); }); });
    connect(&model_, &MainWindowModel::projectOpened, this,
            [this] { guarded([this] { takeProjectSettings(); }); });
}

// Loads the open project's settings into the controls and computes once. Without project step
// settings the controls keep what they hold, and only the results are cleared and computed anew.
void KineticsWindow::takeProjectSettings() {
    // Nothing of an earlier project stays, not even greyed: its scans are dropped as they end.
    compute_.drop();
    clearResults();
    if (const auto step = model_.projectStepSettings()) {
        // The setters below would otherwise each start a scan, some from a mix of old and new
        // settings. The blockers last to the end of this block, so the single recompute() after it
        // sees the complete set.
        const QSignalBlocker blockers[] = {
            QSignalBlocker(temperatures), QSignalBlocker(tunnelling), QSignalBlocker(standardState),
            QSignalBlocker(scale),        QSignalBlocker(entropy),    QSignalBlocker(enthalpy),
            QSignalBlocker(cutoff)};
        // A project that lists no temperatures leaves the box as it is, since an empty list could
        // not be scanned.
        if (!step->temperaturesK.empty())
            temperatures->setText(temperaturesText(step->temperaturesK));
        choose<TunnellingModel>(tunnelling, kTunnellingWords,
                                step->tunnelling.value_or(TunnellingModel::Eckart));
        choose<ScanStandardState>(standardState, kStandardStateWords, step->standardState);
        choose<LowModeEntropy>(entropy, kEntropyWords, step->thermo.entropy);
        choose<LowModeEnthalpy>(enthalpy, kEnthalpyWords, step->thermo.enthalpy);
        cutoff->setValue(step->thermo.cutoffPerCm);
        // The factor is written out only when the project itself sets one. Otherwise the box is
        // emptied, which buildRequest() reads as the transition state job's own factor, or 1.
        scale->setText(model_.projectSetsScale() ? qText(numberText(step->thermo.frequencyScale))
                                                 : QString());
        // Has to be done by hand here, because the handler that normally does it is silenced by
        // the blockers.
        cutoff->setEnabled(lowModesSet());
    }
    recompute();
}

// Fills the degeneracy and, where it applies, the diffusion part of the request. On false it has
// already put the reason in messageLine; recompute() takes the notices from there, so a new
// failure path must set them too. readControls() and buildRequest() keep the same rule.
bool KineticsWindow::readMainWindow(ScanRequest& request) {
    // The boxes as the run reads them; the radii only where diffusion is on. A project's
    // viscosity limits the rate without a solvent, as a batch does.
    const MainWindowInputs& inputs = model_.inputs();
    const auto step = model_.projectStepSettings();
    const std::optional<double> viscosity = step ? step->viscosityPaS : std::nullopt;
    // Diffusion needs a medium, named either by a solvent or by the project's viscosity. With
    // neither, the limit is left out and the radius and distance boxes are not read, so a bad
    // number in them does not stop the scan.
    const bool diffusion = inputs.diffusion && (!inputs.solvent.empty() || viscosity);
    try {
        request.degeneracy = inputs.number(NumberBox::Degeneracy);
        if (diffusion)
            request.diffusion = ScanDiffusion{
                inputs.solvent, viscosity, inputs.number(NumberBox::Radius1),
                inputs.number(NumberBox::Radius2), inputs.number(NumberBox::Distance)};
    } catch (const NumberBoxError& error) {
        messageLine->setNotices({errorNotice(error.what(), numberBoxLabel(error.box()))});
        return false;
    }
    return true;
}

bool KineticsWindow::readControls(ScanRequest& request) {
    try {
        request.temperaturesK = parseTemperatures(temperatures->text().toStdString());
    } catch (const TemperatureListError& error) {
        messageLine->setNotices({errorNotice(error.what(), "Temperatures")});
        return false;
    }
    if (const QString typed = scale->text().trimmed(); !typed.isEmpty()) {
        // Starts as NaN so that text that does not parse falls into the same test as a number out
        // of range: "abc", "0" and "-1" all end in the one message below.
        double factor = std::nan("");
        try {
            factor = parseBoxNumber(typed.toStdString());
        } catch (const BoxNumberError&) {
        }
        if (!(std::isfinite(factor) && factor > 0.0)) {
            messageLine->setNotices({errorNotice(
                "'" + typed.toStdString() +
                    "' is not a positive number; type a factor such as 0.97, or leave the box "
                    "empty for the transition state job's own",
                "Frequency scale")});
            return false;
        }
        // Set only for a typed factor. An empty box is settled later in buildRequest(), once the
        // jobs are known.
        request.thermoOptions.frequencyScale = factor;
    }
    request.tunnelling = chosen<TunnellingModel>(tunnelling, kTunnellingWords);
    request.standardState = chosen<ScanStandardState>(standardState, kStandardStateWords);
    request.thermoOptions.entropy = chosen<LowModeEntropy>(entropy, kEntropyWords);
    request.thermoOptions.enthalpy = chosen<LowModeEnthalpy>(enthalpy, kEnthalpyWords);
    request.thermoOptions.cutoffPerCm = cutoff->value();
    return true;
}

// Builds one entry for each loaded row, at the index of its role; the other entries stay empty. An
// energy that the project names for a row is taken over after the row's own structure and file are
// set, and a failure there leaves by an exception that buildRequest() turns into a notice.
ScanSpeciesJobs KineticsWindow::rowJobs() const {
    ScanSpeciesJobs jobs;
    for (Role role : kRoles) {
        const auto& species = model_.inputs()[role];
        if (!species) continue;
        ScanSpeciesJob& job = jobs[roleIndex(role)].emplace();
        job.job = species->structure;
        job.file = species->file;
        // Read when the project was opened; an error here names the file and is said.
        if (const ProjectEnergy* energy = model_.rowEnergy(role))
            takeEnergyFrom(job, energy->jobs, energy->file, energy->job, energy->method);
    }
    return jobs;
}

bool KineticsWindow::buildRequest(ScanRequest& request, ScanSpeciesJobs& jobs,
                                  std::vector<Finding>& found) {
    // The short circuit means one problem is reported at a time: the controls are not read until
    // the main window's boxes are good.
    if (!readMainWindow(request) || !readControls(request)) return false;
    try {
        jobs = rowJobs();
        found = fillScanSpecies(request, jobs);
    } catch (const std::exception& error) {  // ThermoError names the row and its file
        messageLine->setNotices({errorNotice(error.what())});
        return false;
    }
    // Needs the jobs from rowJobs(), so it comes after them. The placeholder shows what an empty
    // box stands for: with a job factor of 0.97 it reads "0.97, TS job's", without one "1". The
    // same value then goes into the request.
    const std::optional<double> own = transitionStateScale(jobs);
    scale->setPlaceholderText(own ? QStringLiteral("%1, TS job's").arg(qText(numberText(*own)))
                                  : QStringLiteral("1"));
    if (scale->text().trimmed().isEmpty()) request.thermoOptions.frequencyScale = own.value_or(1.0);
    return true;
}

void KineticsWindow::showSources() {
    const MainWindowInputs& inputs = model_.inputs();
    QStringList items;
    for (Role role : kRoles) {
        const auto& species = inputs[role];
        if (!species) continue;
        // The label shows rich text, so role and file names are escaped; a name containing < or &
        // would otherwise be taken as markup.
        QString item = QStringLiteral("<b>%1</b> %2")
                           .arg(qText(std::string(roleLabel(role))).toHtmlEscaped(),
                                QFileInfo(qText(species->file)).fileName().toHtmlEscaped());
        if (const ProjectEnergy* energy = model_.rowEnergy(role)) {
            item += QStringLiteral(" + single point %1")
                        .arg(QFileInfo(qText(energy->file)).fileName().toHtmlEscaped());
            if (energy->job) item += QStringLiteral(", job %1").arg(*energy->job);
        }
        // Keeps each species whole on a line, so the label can wrap only at the plain spaces of
        // the separator. It runs on the finished markup and would break a tag that has a space
        // inside it; the bold tags have none.
        items << item.replace(u' ', QStringLiteral("&nbsp;"));
    }
    speciesLabel->setText(items.isEmpty() ? QStringLiteral("No file loaded in the main window.")
                                          : items.join(QStringLiteral(" &emsp; ")));
    const bool diffusionOn = inputs.diffusion;
    QString text = QStringLiteral("From the main window: degeneracy %1, diffusion %2.")
                       .arg(qText(inputs.text(NumberBox::Degeneracy)).trimmed(),
                            diffusionOn ? QStringLiteral("on, in ") + qText(inputs.solvent)
                                        : QStringLiteral("off"));
    if (const auto step = model_.projectStepSettings(); step && step->viscosityPaS && diffusionOn)
        text += QStringLiteral(" Viscosity %1 Pa s, from the project.")
                    .arg(qText(numberText(*step->viscosityPaS)));
    settings->setText(text);
}

// Each path ends either in markStale() or in a started scan. A path that fails first drops the
// scan under way, so that a result for earlier settings cannot arrive after the error and replace
// it.
void KineticsWindow::recompute() {
    showSources();
    ScanRequest request;
    ScanSpeciesJobs jobs;
    std::vector<Finding> findings;
    if (!buildRequest(request, jobs, findings)) {
        compute_.drop();
        markStale(messageLine->notices());
        return;
    }
    // k's unit follows the number of reactants: with both rows filled the rate is second order,
    // with one it is first order.
    const bool bimolecular = request[Role::React1] && request[Role::React2];
    // With no earlier result the table still shows its headers, in this step's unit.
    if (picture_.scan.points.empty()) {
        picture_.rateUnit = rateUnitText(bimolecular ? 2 : 1);
        fillTable();
    }
    if (hasErrors(findings)) {  // the rows' error findings stop here
        compute_.drop();
        nameFindingFiles(findings, jobs);
        markStale(findingNotices(findings));
        return;
    }
    // A snapshot of what this request stands for, used by scanArrived() to label the result. The
    // controls may have moved on by then, so unit, tunnelling and title are not read from them
    // again. picture_ keeps its own labels until a result replaces it, which leaves a stale table
    // with the unit it was computed in.
    asked_ = {std::move(findings), std::move(jobs), rateUnitText(bimolecular ? 2 : 1),
              tunnelling->currentText(), qText(model_.inputs().title)};
    // The closure owns its copy of the function and the request, so the scan does not read the
    // window or its widgets while it runs.
    compute_.start([scan = scanFunction, request = std::move(request)] { return scan(request); });
    // Starting a running timer begins its delay again. A scan of 100 ms ends without a note, one
    // of 400 ms shows it for about the last 150 ms, and steady typing keeps putting it off.
    computingPause_->start();
    showState();
}

void KineticsWindow::scanArrived(RateScan scan, const std::exception_ptr& error) {
    if (error) {  // the scan never throws for its inputs: memory, or a thread
        // Used when what was thrown is not a std::exception and so carries no text; the empty
        // handler below leaves it in place.
        std::string what = "the scan stopped on an unknown error";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& failure) {
            what = failure.what();
        } catch (...) {
        }
        markStale({errorNotice(what, "Kinetics")});
        return;
    }
    // The findings about the rows come first, then those of the scan, and both get their file
    // names from the jobs of the same request. An error among them rejects the whole scan, even if
    // it has points; warnings are kept and shown with the result.
    std::vector<Finding> findings = asked_.findings;
    findings.insert(findings.end(), scan.findings.begin(), scan.findings.end());
    nameFindingFiles(findings, asked_.jobs);
    if (hasErrors(findings)) {
        markStale(findingNotices(findings));
        return;
    }
    scan.findings = std::move(findings);
    picture_.scan = std::move(scan);
    picture_.rateUnit = asked_.rateUnit;
    picture_.tunnelling = asked_.tunnelling;
    picture_.title = asked_.title;
    // Must be cleared before showScan(), whose last step, showState(), would otherwise grey the
    // new result and keep the exports off.
    stale_ = false;
    showScan();
}

// Puts the notices on the message line and leaves picture_ alone. The warning about the greyed
// result is added only when there is one, so an empty window shows just the error.
void KineticsWindow::markStale(std::vector<Notice> notices) {
    stale_ = true;
    if (!picture_.scan.points.empty()) {
        const std::string kept =
            "the greyed table, fits and picture are the last result computed without an error, "
            "for earlier settings; they are not copied or exported";
        notices.push_back({Severity::Warning, kept, "Warning: " + kept});
    }
    messageLine->setNotices(std::move(notices));
    showState();
}

// The one test for copying and exporting: there is a table, it belongs to the last settings that
// were read, and no scan is running that would replace it.
bool KineticsWindow::exportable() const {
    return !picture_.scan.points.empty() && !stale_ && !compute_.busy();
}

// Derives everything from the current state and changes no results, so it can be called after any
// step and as often as needed. Buttons are disabled as soon as a scan starts, while the note and
// the greying wait for the delay, so quick scans do not flicker.
void KineticsWindow::showState() {
    const bool any = !picture_.scan.points.empty();
    const bool busy = compute_.busy();
    const bool noteBusy = busy && !computingPause_->isActive();
    const bool ready = exportable();
    QString why;
    // The first reason that holds is the one given. When the buttons are ready none of them
    // applies; the last branch still fills the text, but the choice of tooltip below ignores it.
    if (!any)
        why = QStringLiteral(
            "Nothing to export: no table has been computed; the line at the "
            "bottom says why");
    else if (busy)
        why = QStringLiteral(
            "Computing the table for the changed settings: it can be exported "
            "once it is shown");
    else
        why = QStringLiteral(
            "The table is stale: the last computation failed (the line at the "
            "bottom says why). Correct the settings to export");
    for (QPushButton* button : {copyButton, exportTableButton, exportPictureButton}) {
        button->setEnabled(ready);
        button->setToolTip(ready ? button->property(kReadyTip).toString() : why);
    }
    // A running scan takes precedence over an earlier failure, because its result will settle
    // whether the table is still stale. Until the delay is over, a stale note already on show
    // stays.
    if (noteBusy) {
        stateNote->setText(
            QStringLiteral("Computing the table for the changed settings… The "
                           "window stays usable; a further change starts over."));
        stateNote->setStyleSheet(
            QStringLiteral("QLabel { background: #dde8f6; border: 1px solid #9db4d6; }"));
    } else if (stale_ && any) {
        stateNote->setText(QStringLiteral(
            "Stale: the last computation failed (the line at the bottom says why). The greyed "
            "table, fits and picture are for earlier settings and cannot be copied or exported."));
        stateNote->setStyleSheet(
            QStringLiteral("QLabel { background: #fbeccb; border: 1px solid #d9a441; }"));
    }
    stateNote->setVisible(noteBusy || (stale_ && any));
    const bool grey = any && (stale_ || noteBusy);
    // The casts give both entries one type; a braced list of two different pointer types could not
    // be deduced for the loop.
    for (QWidget* greyed : {static_cast<QWidget*>(table), static_cast<QWidget*>(fits)})
        showGreyed(greyed, grey);
    plotView->setStale(grey);
}

// Shows picture_ in every view after it has been replaced. Without points the fits are blank and
// the plot gets a null pointer, so it draws its message instead of empty axes.
void KineticsWindow::showScan() {
    messageLine->setNotices(findingNotices(picture_.scan.findings));
    fillTable();
    const bool any = !picture_.scan.points.empty();
    fits->setText(any ? fitsText(picture_.scan, picture_.rateUnit) : QString());
    plotView->showPicture(any ? &picture_ : nullptr);
    showState();
}

// Rebuilds headers and cells from picture_. The headers are set each time because k's unit depends
// on the step, and with no points they are all that remains.
void KineticsWindow::fillTable() {
    QStringList headers;
    for (const auto& column : kColumns)
        headers
            << QString::fromUtf8(column.header).replace(QStringLiteral("%1"), picture_.rateUnit);
    table->setHorizontalHeaderLabels(headers);
    const auto& points = picture_.scan.points;
    table->setRowCount(static_cast<int>(points.size()));
    for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 0; c < kColumnCount; ++c) {
            const double value = points[static_cast<std::size_t>(r)].*kScanPointFields[c].value;
            auto* item = new QTableWidgetItem(cellText(kColumns[c].shown, value));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one it replaces, so filling it
            // again does not leak.
            table->setItem(r, c, item);
        }
}

// Forgets the last result, where markStale() would keep it greyed. The rate unit is left as it
// was; recompute() sets it again once a request can be built.
void KineticsWindow::clearResults() {
    picture_.scan = {};
    fillTable();
    fits->clear();
    plotView->showPicture(nullptr);
    stale_ = false;
    showState();
}

// The result is a full grid even for a scattered selection: with the cells at row 0, column 0 and
// row 2, column 3 selected, it holds rows 0 and 2 by columns 0 and 3, four cells in all. The first
// line is the headers.
QList<QStringList> KineticsWindow::selectedCells() const {
    // The rows and columns that hold a selected cell; all of them when none is selected.
    QList<int> rows;
    QList<int> columns;
    for (const QModelIndex& index : table->selectionModel()->selectedIndexes()) {
        if (!rows.contains(index.row())) rows << index.row();
        if (!columns.contains(index.column())) columns << index.column();
    }
    if (rows.isEmpty()) {
        for (int r = 0; r < table->rowCount(); ++r) rows << r;
        for (int c = 0; c < kColumnCount; ++c) columns << c;
    }
    // The selection model promises no order, so both lists are sorted to give the rows and columns
    // as they stand in the table.
    std::sort(rows.begin(), rows.end());
    std::sort(columns.begin(), columns.end());
    QList<QStringList> cells;
    // The reference is good only until the next emplaceBack(), which may move the lists, so the
    // header line is finished before the first row is added.
    QStringList& head = cells.emplaceBack();
    for (int c : columns) head << table->horizontalHeaderItem(c)->text().replace(u'\n', u' ');
    for (int r : rows) {
        QStringList& line = cells.emplaceBack();
        for (int c : columns) {
            const QTableWidgetItem* item = table->item(r, c);
            const QString text = item ? item->text() : QString();
            line << (text == kNone ? QString() : text);  // a spreadsheet takes empty, not a dash
        }
    }
    return cells;
}

void KineticsWindow::copyTable() {
    if (!exportable()) return;
    copyTableText(selectedCells());
}

// The filter is a local copy that the chooser may overwrite with the user's choice, and
// withSuffix() then reads it. A cancelled choice returns empty, and callers take that as a quiet
// end without a message.
QString KineticsWindow::chooseFile(const QString& name, const QString& filters, QString filter) {
    const QString chosen = chooseExportFile(this, name, filters, &filter);
    return chosen.isEmpty() ? chosen : withSuffix(chosen, filter);
}

void KineticsWindow::exportTable() {
    if (!exportable()) return;
    const QString path = chooseFile(QStringLiteral("kinetics.csv"), QLatin1String(kCsvFilter),
                                    QLatin1String(kCsvFilter));
    if (path.isEmpty()) return;
    try {
        // encodeName() gives the path in the bytes that the file system expects. The matching
        // fromLocal8Bit() below brings the error text back for display.
        writeFileAtomically(QFile::encodeName(path).toStdString(),
                            csvText(picture_.scan, picture_.rateUnit));
    } catch (const std::exception& failure) {  // WriteError, or memory running out
        // A failed save replaces the notices but does not make the table stale: the result is
        // still valid, and the export can be tried again.
        messageLine->setNotices({errorNotice(QStringLiteral("The table was not saved: %1")
                                                 .arg(QString::fromLocal8Bit(failure.what()))
                                                 .toStdString())});
    }
}

void KineticsWindow::exportPicture() {
    if (!exportable()) return;
    const QString path = chooseFile(
        QStringLiteral("arrhenius.png"),
        QStringLiteral("%1;;%2;;%3")
            .arg(QLatin1String(kPngFilter), QLatin1String(kSvgFilter), QLatin1String(kPdfFilter)),
        QLatin1String(kPngFilter));
    if (path.isEmpty()) return;
    QString error;
    // Unlike the table export, a failure comes back as false with its text in error, so there is
    // no exception to catch here.
    if (!exportArrhenius(path, picture_, &error))
        messageLine->setNotices({errorNotice(
            QStringLiteral("The picture was not saved: %1").arg(error).toStdString())});
}

}  // namespace kinetra
