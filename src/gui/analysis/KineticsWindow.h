// SPDX-License-Identifier: MIT
#pragma once
// View > Kinetics over temperature...: the species loaded in the main window's rows scanned over
// a range of temperatures with the chosen tunnelling, low-mode and standard-state treatments: a
// table of the points, the Arrhenius fits, and the Arrhenius and kappa pictures, with export of
// the table (CSV, or tab-separated on the clipboard) and the picture (PNG, SVG, PDF).
// Non-modal; it recomputes as a control changes and as the main window's rows or run options
// change.

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "ArrheniusPainter.h"
#include "kinetics/RateScan.h"
#include "kinetics/ScanInputs.h"
#include "model/MainWindowModel.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kinetra {

class MessageLine;

/// The Arrhenius picture drawn to fill the widget.
class ArrheniusView : public QWidget {
public:
    explicit ArrheniusView(QWidget* parent);
    void showPicture(const ArrheniusPicture* picture);

    /// The texts of the last paint, for checking that nothing is clipped.
    TextLog lastTexts;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ArrheniusPicture* picture_ = nullptr;
};

class KineticsWindow : public QWidget {
    Q_OBJECT
public:
    /// Asks for the export path; answers an empty text on cancel. `filters` lists the choices
    /// as the file dialog takes them; `filter` in: the suggested one, out: the chosen one.
    /// Tests replace it.
    using ExportChooser = std::function<QString(QWidget* parent, const QString& name,
                                                const QString& filters, QString* filter)>;

    /// Reads the main window's inputs and open project from `model`, which must outlive the
    /// window, and follows them.
    KineticsWindow(QWidget* master, const MainWindowModel& model);

    /// Scans again with the main window's species and settings and this window's controls; what
    /// keeps it from a result is said on the message line.
    void recompute();
    const RateScan& scan() const { return picture_.scan; }

    /// The selected cells, or the whole table when none is, as tab-separated text on the
    /// clipboard, a header of units first; an unavailable value is an empty cell.
    void copyTable();
    /// The table through the save dialog as CSV, one row per temperature; an unavailable value
    /// is an empty field. A failure is said on the message line; any earlier file stays whole.
    void exportTable();
    /// The picture through the save dialog as PNG (300 dpi), SVG or PDF.
    void exportPicture();

    /// Sets the controls from the open project's step (temperatures, tunnelling, low modes,
    /// cutoff, scale, standard state) while the main window's rows hold its species, and
    /// computes again. Called as a project opens.
    void takeProjectSettings();

    QLineEdit* temperatures = nullptr;
    QComboBox* tunnelling = nullptr;     // kTunnellingWords, in their order
    QComboBox* standardState = nullptr;  // kStandardStateWords
    QLineEdit* scale = nullptr;          // empty: the transition state job's own factor, else 1
    QComboBox* entropy = nullptr;        // kEntropyWords
    QComboBox* enthalpy = nullptr;       // kEnthalpyWords
    QDoubleSpinBox* cutoff = nullptr;    // cm^-1; read when a low-mode choice is not harmonic
    QLabel* speciesLabel = nullptr;      // each row's file, and the single point it takes
    QLabel* settings = nullptr;          // what is taken from the main window and the project
    QTableWidget* table = nullptr;
    QLabel* fits = nullptr;
    ArrheniusView* plotView = nullptr;
    QPushButton* copyButton = nullptr;
    QPushButton* exportTableButton = nullptr;
    QPushButton* exportPictureButton = nullptr;
    MessageLine* messageLine = nullptr;

    ExportChooser chooseExportFile;

private:
    /// The request from the main window, the open project and the controls, with what
    /// reading the rows found; false, with the message line set, when a box or the
    /// temperatures cannot be read or a row has no thermochemistry.
    bool buildRequest(ScanRequest& request, ScanSpeciesJobs& jobs, std::vector<Finding>& found);
    /// The degeneracy and the diffusion settings, as the run reads them, with the project's
    /// viscosity.
    bool readMainWindow(ScanRequest& request);
    /// The controls' options and the frequency scale; false when the scale is not a number.
    bool readControls(ScanRequest& request);
    /// The rows' jobs, each with its project single point while the row holds it.
    ScanSpeciesJobs rowJobs() const;
    bool lowModesSet() const;
    void showSources();
    /// An error finding: said, and the last result stays in the table and the picture.
    void makeControls();
    void makeLayout();
    void connectControls();
    void followMainWindow();
    void keepLastResult(const std::vector<Finding>& findings);
    void showScan();
    void fillTable();
    void clearResults();
    QList<QStringList> selectedCells() const;
    QString chooseFile(const QString& name, const QString& filters, QString filter);

    const MainWindowModel& model_;
    ArrheniusPicture picture_;
};

}  // namespace kinetra
