// SPDX-License-Identifier: MIT
#include "KineticsWindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <string>

#include "Guarded.h"
#include "Kinetra.h"
#include "MessageLine.h"
#include "Theme.h"
#include "io/AtomicFile.h"
#include "kinetics/ScanInputs.h"
#include "text/BoxNumber.h"
#include "text/NumberText.h"
#include "text/TemperatureList.h"

namespace kinetra {
namespace {

// Scans rate constants over a list of temperatures for the species held in the main window and
// shows them as a table, two fitted rate laws and a picture. A change in a control here or in a
// followed box of the main window runs recompute(), which builds a request, scans it and passes
// the outcome to showScan(); if no request can be built, clearResults() empties the display
// instead. The result lives in picture_, which the table, fits, drawing and both exports read, so
// they agree. The constant tables tie combo box entries and table columns to scan settings by
// index, so their order matters.
const char* const kDefaultTemperatures = "200:2000:100";
const char* const kCsvFilter = "CSV table (*.csv)";
const char* const kPngFilter = "PNG image, 300 dpi (*.png)";
const char* const kSvgFilter = "SVG image (*.svg)";
const QString kNone = QStringLiteral("—");

// makeControls() adds these names to the combo box in this order and buildRequest() uses the box's
// index to pick the model, so a new entry needs no other change here. The first entry is the one
// selected at the start.
const struct {
    const char* name;
    TunnellingModel model;
} kTunnelling[] = {{"Eckart (exact)", TunnellingModel::Eckart},
                   {"Eckart, 40 points", TunnellingModel::Eckart40},
                   {"Wigner", TunnellingModel::Wigner},
                   {"None", TunnellingModel::None}};

// Grimme's entropy goes with Head-Gordon's enthalpy, as the thermo command pairs them; Truhlar's
// raise to the cutoff acts on both.
const struct {
    // The combo box index picks the row here too. Harmonic has to stay at index 0, because the
    // cutoff box is enabled for any other index.
    const char* name;
    LowModeEntropy entropy;
    LowModeEnthalpy enthalpy;
} kLowModes[] = {{"Harmonic", LowModeEntropy::Harmonic, LowModeEnthalpy::Harmonic},
                 {"Grimme quasi-RRHO", LowModeEntropy::Grimme, LowModeEnthalpy::HeadGordon},
                 {"Truhlar", LowModeEntropy::Truhlar, LowModeEnthalpy::Truhlar}};

// Picks the number format of a column in cellText(). The CSV export does not use it: there the
// values go out through csvField() in full.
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
// Columns and fields are matched by index, and this checks just their number. Reordering one list
// without the other would still compile and put values under the wrong header.
static_assert(std::size(kColumns) == std::size(kScanPointFields));
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));

QString qText(const std::string& text) { return QString::fromStdString(text); }

// How the table shows a value; a value that cannot be had is a dash.
QString cellText(Shown shown, double value) {
    // Catches NaN and both infinities before a format is chosen, so the formatting below sees
    // finite numbers alone.
    if (!std::isfinite(value)) return kNone;
    switch (shown) {
    case Shown::AsGiven: return qText(numberText(value));
    case Shown::TwoDecimals: return plotNumberText(value, 2);
    // Kappa can grow by orders of magnitude at low temperature, so from 1e4 on it changes to
    // scientific notation: 9999 is still fixed, 10000 is not.
    case Shown::Kappa: return qText(value < 1e4 ? fixedText(value, 3) : scientificText(value));
    // Leaves the switch for the return below it, so that the function returns a value on every
    // path.
    case Shown::Scientific: break;
    }
    return qText(scientificText(value));
}

// Every digit the double holds; an unavailable value is an empty field.
std::string csvField(double value) {
    return std::isfinite(value) ? numberText(value) : std::string();
}

// One header line of field names, then one line per point, each ended by a newline. The comma goes
// before every field but the first, so a missing value in the middle leaves two commas side by
// side and the column count stays the same. Nothing is quoted, which holds as long as no field
// name contains a comma.
std::string csvText(const std::vector<ScanPoint>& points) {
    std::string text;
    for (int c = 0; c < kColumnCount; ++c)
        text += std::string(c ? "," : "") + kScanPointFields[c].name;
    text += '\n';
    for (const auto& point : points) {
        for (int c = 0; c < kColumnCount; ++c)
            text += (c ? "," : "") + csvField(point.*kScanPointFields[c].value);
        text += '\n';
    }
    return text;
}

// Takes a fraction, not a percentage: 0.25 is shown as 25 percent.
QString percentText(double fraction) { return plotNumberText(100.0 * fraction, 1) + " %"; }

// Two lines of text, one per rate law; each fit may be missing on its own, and then its line says
// how many temperatures it takes. The values go into one arg() call, which replaces the markers in
// a single pass, so a percent sign in an inserted text is not taken for a marker.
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

// Adds the suffix of the chosen filter to a path that has none: "run" with the SVG filter becomes
// "run.svg". Any suffix already there is kept, even one that differs from the filter. A filter
// that is neither CSV nor SVG, an empty one included, gives ".png".
QString withSuffix(const QString& path, const QString& filter) {
    if (!QFileInfo(path).suffix().isEmpty()) return path;
    if (filter == QLatin1String(kCsvFilter)) return path + QStringLiteral(".csv");
    return path +
           (filter == QLatin1String(kSvgFilter) ? QStringLiteral(".svg") : QStringLiteral(".png"));
}

// Hands the same pointer back, so that a control can be created, marked and stored in one
// expression.
template <class Control>
Control* themed(Control* control) {
    theme::markThemed(control);
    return control;
}

}  // namespace

// With WA_OpaquePaintEvent Qt does not erase the background before a paint, so paintEvent() has to
// cover the whole widget. Both of its branches are given the full rectangle for that reason.
ArrheniusView::ArrheniusView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(480, 260);
}

// Keeps the pointer and copies nothing, so the picture must stay alive while it is shown; null
// brings up the message. The repaint is requested even for an unchanged pointer, because
// recompute() rewrites the same picture object in place.
void ArrheniusView::showPicture(const ArrheniusPicture* picture) {
    picture_ = picture;
    update();
}

void ArrheniusView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The painters append to this log, so without clearing it would mix the texts of earlier
    // paints with those of this one.
    lastTexts.clear();
    if (picture_)
        paintArrhenius(painter, QRectF(rect()), *picture_, &lastTexts);
    else
        paintMessage(painter, QRectF(rect()),
                     QStringLiteral("Nothing to draw: the line under the picture says why."),
                     &lastTexts);
}

// Qt::Window makes this a window of its own although it has a parent. The controls must exist
// before the layout places them and before signals are connected to them, and the first scan comes
// last, when the widgets it fills are ready.
KineticsWindow::KineticsWindow(QWidget* master, Kinetra& main)
    : QWidget(master, Qt::Window), main_(main) {
    // Closing the window destroys it, so a plain pointer kept elsewhere is no longer valid after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Kinetics over temperature"));
    setMinimumSize(880, 620);
    resize(1100, 820);
    // The last argument is both input and output: the dialog starts with the filter it holds and
    // writes back the one the user picked, which withSuffix() needs later.
    chooseExportFile = [](QWidget* parent, const QString& name, const QString& filters,
                          QString* filter) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Export"), name, filters,
                                            filter);
    };
    makeControls();
    makeLayout();
    connectControls();
    followMainWindow();
    recompute();
}

// Sets starting values before any signal is connected, so that filling the boxes does not set off
// scans in a half-built window. The widgets have this window as parent, and Qt deletes them with
// it.
void KineticsWindow::makeControls() {
    temperatures = themed(new QLineEdit(QLatin1String(kDefaultTemperatures), this));
    temperatures->setToolTip(
        QStringLiteral("From:to:step, as 200:2000:100, or a list, as "
                       "298.15,350,400 (K)"));
    temperatures->setMinimumWidth(150);
    tunnelling = themed(new QComboBox(this));
    for (const auto& t : kTunnelling) tunnelling->addItem(QString::fromUtf8(t.name));
    lowModes = themed(new QComboBox(this));
    for (const auto& l : kLowModes) lowModes->addItem(QString::fromUtf8(l.name));
    lowModes->setToolTip(
        QStringLiteral("Grimme: quasi-RRHO entropy with Head-Gordon's enthalpy; "
                       "Truhlar: frequencies below the cutoff raised to it"));
    cutoff = themed(new QDoubleSpinBox(this));
    // The lower limit of 1 keeps a zero or negative cutoff out of the request.
    cutoff->setRange(1.0, 1000.0);
    cutoff->setDecimals(0);
    cutoff->setValue(100.0);
    cutoff->setSuffix(QStringLiteral(" cm⁻¹"));
    // Matches the starting choice, Harmonic. connectControls() switches the box on and off after
    // that.
    cutoff->setEnabled(false);
    standardState = themed(new QComboBox(this));
    // The order counts: buildRequest() takes index 0 as 1 M and anything else as 1 atm.
    standardState->addItems({QStringLiteral("1 M"), QStringLiteral("1 atm")});
    settings = new QLabel(this);
    exportTableButton = themed(new QPushButton(QStringLiteral("Export table..."), this));
    exportPictureButton = themed(new QPushButton(QStringLiteral("Export picture..."), this));
    exportTableButton->setToolTip(QStringLiteral("Save the table as CSV"));
    exportPictureButton->setToolTip(QStringLiteral("Save the picture as PNG (300 dpi) or SVG"));
    table = new QTableWidget(0, kColumnCount, this);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    fits = new QLabel(this);
    fits->setWordWrap(true);
    fits->setTextInteractionFlags(Qt::TextSelectableByMouse);
    plotView = new ArrheniusView(this);
    messageLine = new MessageLine(this);
}

void KineticsWindow::makeLayout() {
    // Two rows, so that every label stays whole at the smallest size.
    auto* controls = new QHBoxLayout;
    auto* second = new QHBoxLayout;
    // Puts a label, its control and a small gap at the end of the given row, so the order of the
    // calls below is the order on screen.
    const auto addControl = [this](QHBoxLayout* row, const char* label, QWidget* control) {
        row->addWidget(new QLabel(QString::fromUtf8(label), this));
        row->addWidget(control);
        row->addSpacing(8);
    };
    addControl(controls, "Temperatures (K):", temperatures);
    addControl(controls, "Tunnelling:", tunnelling);
    addControl(controls, "Standard state:", standardState);
    controls->addStretch(1);
    controls->addWidget(exportTableButton);
    controls->addWidget(exportPictureButton);
    addControl(second, "Low modes:", lowModes);
    addControl(second, "Cutoff:", cutoff);
    // The stretch factor lets this label take the rest of the row, where the first row has an
    // empty stretch.
    second->addWidget(settings, 1);
    // A splitter holds widgets, not layouts, so the fits and the plot share this container and are
    // resized against the table as one.
    auto* results = new QWidget(this);
    auto* resultsLayout = new QVBoxLayout(results);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    resultsLayout->addWidget(fits);
    resultsLayout->addWidget(plotView, 1);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(table);
    splitter->addWidget(results);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addLayout(second);
    layout->addWidget(splitter, 1);
    layout->addWidget(messageLine);
}

// Every control leads to a full recompute() without an apply button. The temperatures are read
// again at each keystroke, so a list that cannot be parsed while it is being typed clears the
// results until it can be read again.
void KineticsWindow::connectControls() {
    const auto again = [this] { guarded([this] { recompute(); }); };
    connect(temperatures, &QLineEdit::textChanged, this, again);
    connect(tunnelling, &QComboBox::currentIndexChanged, this, again);
    connect(lowModes, &QComboBox::currentIndexChanged, this, [this, again] {
        // The cutoff has no use with Harmonic, which is index 0. Enabling or disabling the box
        // leaves its value alone, so the scan is requested separately below.
        cutoff->setEnabled(lowModes->currentIndex() != 0);
        again();
    });
    connect(cutoff, &QDoubleSpinBox::valueChanged, this, again);
    connect(standardState, &QComboBox::currentIndexChanged, this, again);
    connect(exportTableButton, &QPushButton::clicked, this,
            [this] { guarded([this] { exportTable(); }); });
    connect(exportPictureButton, &QPushButton::clicked, this,
            [this] { guarded([this] { exportPicture(); }); });
}

// Each row's value box changes when the row takes or drops a structure; the run options are
// read as the run reads them.
void KineticsWindow::followMainWindow() {
    // The connections below name this window as their context object, so Qt drops them when the
    // window is destroyed; the main window's boxes live on and would otherwise call into a deleted
    // object.
    const auto again = [this] { guarded([this] { recompute(); }); };
    for (const EntradaDato* row :
         {main_.React_1, main_.React_2, main_.trasition_rate, main_.Product_1, main_.product_2})
        connect(row->datoentrada, &QLineEdit::textChanged, this, again);
    for (const QLineEdit* box : {main_.Title, main_.Reaction_path_degeneracy, main_.radius_react_1,
                                 main_.radius_react_2, main_.reaction_distance})
        connect(box, &QLineEdit::textChanged, this, again);
    connect(main_.diffusion, &QButtonGroup::idToggled, this, again);
    connect(main_.solvent, &QComboBox::currentTextChanged, this, again);
}

// Fills in the degeneracy and the diffusion part of the request and leaves the rest to
// buildRequest(). It stops at the first box that cannot be read, names that box on the message
// line and answers false.
bool KineticsWindow::readMainWindow(ScanRequest& request) {
    // The boxes as the run reads them; the radii only where diffusion is on.
    const bool diffusion =
        main_.diffusion->checkedId() == 1 && !main_.solvent->currentText().isEmpty();
    double radius1 = 0.0, radius2 = 0.0, distance = 0.0;
    struct Box {
        const QLineEdit* box;
        const char* name;
        double* into;
    };
    std::vector<Box> boxes = {
        {main_.Reaction_path_degeneracy, "Reaction path degeneracy", &request.degeneracy}};
    // The radii and the distance join the list just when diffusion is on with a solvent chosen, so
    // an unreadable radius does not block a scan that would not use it.
    if (diffusion)
        boxes.insert(boxes.end(), {{main_.radius_react_1, "Radius of Reactant-1", &radius1},
                                   {main_.radius_react_2, "Radius of Reactant-2", &radius2},
                                   {main_.reaction_distance, "Reaction distance", &distance}});
    for (const Box& b : boxes) {
        try {
            *b.into = parseBoxNumber(b.box->text().toStdString());
        } catch (const BoxNumberError& error) {
            messageLine->setNotices({errorNotice(error.what(), b.name)});
            return false;
        }
    }
    // Has to follow the loop: the loop writes the radii and the distance through the pointers in
    // the list, and before it they are still zero.
    if (diffusion)
        request.diffusion = ScanDiffusion{main_.solvent->currentText().toStdString(), std::nullopt,
                                          radius1, radius2, distance};
    return true;
}

// Goes through the main window's boxes, the temperatures, the controls and then the species, and
// stops at the first failure with its reason on the message line. After false the request may be
// partly filled and must not be scanned.
bool KineticsWindow::buildRequest(ScanRequest& request, std::vector<Finding>& warnings) {
    if (!readMainWindow(request)) return false;
    try {
        request.temperaturesK = parseTemperatures(temperatures->text().toStdString());
    } catch (const TemperatureListError& error) {
        messageLine->setNotices({errorNotice(error.what(), "Temperatures")});
        return false;
    }
    // The entropy and the enthalpy treatment come from the same row, so they cannot be combined in
    // a way the list does not offer.
    const auto& lowMode = kLowModes[lowModes->currentIndex()];
    request.tunnelling = kTunnelling[tunnelling->currentIndex()].model;
    request.thermoOptions.entropy = lowMode.entropy;
    request.thermoOptions.enthalpy = lowMode.enthalpy;
    request.thermoOptions.cutoffPerCm = cutoff->value();
    request.standardState = standardState->currentIndex() == 0 ? ScanStandardState::OneMolar
                                                               : ScanStandardState::OneAtm;
    ScanSpeciesJobs jobs;
    // Must be in the order of Role, because roleIndex() is used to look up both this array and the
    // jobs.
    const EntradaDato* rows[] = {main_.React_1, main_.React_2, main_.trasition_rate,
                                 main_.Product_1, main_.product_2};
    // An empty row leaves its job unset, which is how fillScanSpecies() learns which roles are
    // filled.
    for (Role role : kRoles)
        if (const auto species = rows[roleIndex(role)]->species())
            jobs[roleIndex(role)] = ScanSpeciesJob{species->structure, species->file, std::nullopt};
    try {
        warnings = fillScanSpecies(request, jobs);
    } catch (const ThermoError& error) {  // names the row and its file
        messageLine->setNotices({errorNotice(error.what())});
        return false;
    }
    return true;
}

// The single way to a new result: it either replaces the scan and its labels together or clears
// the results. The line on the main window's settings is written first, so it is up to date even
// when the request fails.
void KineticsWindow::recompute() {
    ScanRequest request;
    std::vector<Finding> warnings;
    const bool diffusionOn = main_.diffusion->checkedId() == 1;
    settings->setText(QStringLiteral("From the main window: degeneracy %1, diffusion %2.")
                          .arg(main_.Reaction_path_degeneracy->text().trimmed(),
                               diffusionOn
                                   ? QStringLiteral("on, in ") + main_.solvent->currentText()
                                   : QStringLiteral("off")));
    if (!buildRequest(request, warnings)) {
        clearResults();
        return;
    }
    picture_.scan = scanRates(request);
    // Two reactants make the rate constant second order and one makes it first order, which
    // decides the unit shown in the table headers and the fits.
    const bool bimolecular = request[Role::React1] && request[Role::React2];
    picture_.rateUnit = rateUnitText(bimolecular ? 2 : 1);
    picture_.tunnelling = tunnelling->currentText();
    picture_.title = main_.Title->text();
    showScan(warnings);
}

// Shows the warnings from filling the species first and the scan's own findings after them.
// Setting the notices replaces what was there, so an error from an earlier attempt disappears. A
// scan without points still shows its findings, but leaves the fits empty, the picture as a
// message and both export buttons off.
void KineticsWindow::showScan(const std::vector<Finding>& warnings) {
    std::vector<Finding> findings = warnings;
    findings.insert(findings.end(), picture_.scan.findings.begin(), picture_.scan.findings.end());
    messageLine->setNotices(findingNotices(findings));
    fillTable();
    const bool any = !picture_.scan.points.empty();
    fits->setText(any ? fitsText(picture_.scan, picture_.rateUnit) : QString());
    plotView->showPicture(any ? &picture_ : nullptr);
    exportTableButton->setEnabled(any);
    exportPictureButton->setEnabled(any);
}

// The headers are written again at each call because the unit of k changes when a second reactant
// is loaded or removed. Headers without a marker pass through the replacement unchanged.
void KineticsWindow::fillTable() {
    QStringList headers;
    for (const auto& column : kColumns)
        headers
            << QString::fromUtf8(column.header).replace(QStringLiteral("%1"), picture_.rateUnit);
    table->setHorizontalHeaderLabels(headers);
    const auto& points = picture_.scan.points;
    // Fitting the row count to the points also removes the surplus rows of a longer earlier scan;
    // with no points the table is left with its headers alone.
    table->setRowCount(static_cast<int>(points.size()));
    for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 0; c < kColumnCount; ++c) {
            const double value = points[static_cast<std::size_t>(r)].*kScanPointFields[c].value;
            auto* item = new QTableWidgetItem(cellText(kColumns[c].shown, value));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one that was in the cell.
            table->setItem(r, c, item);
        }
}

// Leaves the message line alone, since buildRequest() has just put the reason there. Emptying the
// scan also makes both exports return early, and the headers keep the last unit.
void KineticsWindow::clearResults() {
    picture_.scan = {};
    fillTable();
    fits->clear();
    plotView->showPicture(nullptr);
    exportTableButton->setEnabled(false);
    exportPictureButton->setEnabled(false);
}

// The filter is taken by value on purpose: the copy carries the suggestion into the dialog and the
// user's choice back out. An empty answer means cancel and is passed on without a suffix.
QString KineticsWindow::chooseFile(const QString& name, const QString& filters, QString filter) {
    const QString chosen = chooseExportFile(this, name, filters, &filter);
    return chosen.isEmpty() ? chosen : withSuffix(chosen, filter);
}

void KineticsWindow::exportTable() {
    // The button is disabled in this state, but the method is public and can be called without it.
    if (picture_.scan.points.empty()) return;
    const QString path = chooseFile(QStringLiteral("kinetics.csv"), QLatin1String(kCsvFilter),
                                    QLatin1String(kCsvFilter));
    if (path.isEmpty()) return;
    try {
        writeFileAtomically(QFile::encodeName(path).toStdString(), csvText(picture_.scan.points));
    } catch (const std::exception& failure) {  // WriteError, or memory running out
        // The exception text is in the local 8-bit encoding and the notice takes a std::string, so
        // the text is decoded to a QString and goes on as UTF-8.
        messageLine->setNotices({errorNotice(QStringLiteral("The table was not saved: %1")
                                                 .arg(QString::fromLocal8Bit(failure.what()))
                                                 .toStdString())});
    }
}

// Works like exportTable(), except that a failure comes back as false with a text instead of as an
// exception.
void KineticsWindow::exportPicture() {
    if (picture_.scan.points.empty()) return;
    const QString path = chooseFile(
        QStringLiteral("arrhenius.png"),
        QStringLiteral("%1;;%2").arg(QLatin1String(kPngFilter), QLatin1String(kSvgFilter)),
        QLatin1String(kPngFilter));
    if (path.isEmpty()) return;
    QString error;
    if (!exportArrhenius(path, picture_, &error))
        messageLine->setNotices({errorNotice(
            QStringLiteral("The picture was not saved: %1").arg(error).toStdString())});
}

}  // namespace kinetra
