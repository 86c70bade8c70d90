// SPDX-License-Identifier: MIT
#pragma once
// View > Kinetics over temperature...: the species loaded in the main window's rows scanned over
// a range of temperatures with the chosen tunnelling, low-mode and standard-state treatments: a
// table of the points, the Arrhenius fits, and the Arrhenius and kappa pictures, with export of
// the table (CSV, or tab-separated on the clipboard) and the picture (PNG, SVG, PDF).
// Non-modal; it recomputes as a control changes and as the main window's rows or run options
// change, on a worker thread: the window stays usable while a long range is computed, a newer
// change supersedes the running computation, and a result that is not the present settings'
// (being recomputed, or left by a failed computation) is greyed and cannot be exported.

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <exception>
#include <functional>

#include "ArrheniusPainter.h"
#include "kinetics/RateScan.h"
#include "kinetics/ScanInputs.h"
#include "model/MainWindowModel.h"
#include "widgets/LatestCompute.h"
#include "widgets/MessageLine.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace kinetra {

class MessageLine;

/// The Arrhenius picture drawn to fill the widget.
class ArrheniusView : public QWidget {
public:
    explicit ArrheniusView(QWidget* parent);
    void showPicture(const ArrheniusPicture* picture);
    /// Greys the picture: it is not the present settings'.
    void setStale(bool stale);

    /// The texts of the last paint, for checking that nothing is clipped.
    TextLog lastTexts;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ArrheniusPicture* picture_ = nullptr;
    bool stale_ = false;
};

class KineticsWindow : public QWidget {
    Q_OBJECT
public:
    /// Asks for the export path; answers an empty text on cancel. `filters` lists the choices
    /// as the file dialog takes them; `filter` in: the suggested one, out: the chosen one.
    /// Tests replace it.
    using ExportChooser = std::function<QString(QWidget* parent, const QString& name,
                                                const QString& filters, QString* filter)>;
    /// The scan a recompute runs on a worker thread; it must touch nothing but its request.
    /// Tests replace it.
    using ScanFunction = std::function<RateScan(const ScanRequest& request)>;

    /// Reads the main window's inputs and open project from `model`, which must outlive the
    /// window, and follows them.
    KineticsWindow(QWidget* master, const MainWindowModel& model);

    /// Scans again with the main window's species and settings and this window's controls, on
    /// a worker thread; what keeps it from a result is said on the message line, and the last
    /// result is then stale.
    void recompute();
    /// The last result computed without an error; stale() or computing() tell whether it is
    /// the present settings'.
    const RateScan& scan() const { return picture_.scan; }
    /// A scan runs whose result will replace the shown one.
    bool computing() const { return compute_.busy(); }
    /// Scans still running, superseded ones included.
    int scansRunning() const { return compute_.running(); }
    /// The last computation failed: the shown result is an earlier settings'.
    bool stale() const { return stale_; }
    /// The shown result is the present settings': copy and export take it.
    bool exportable() const;

    /// The selected cells, or the whole table when none is, as tab-separated text on the
    /// clipboard, a header of units first; an unavailable value is an empty cell. This and the
    /// two exports do nothing unless exportable().
    void copyTable();
    /// The table through the save dialog as CSV, one row per temperature; an unavailable value
    /// is an empty field. A failure is said on the message line; any earlier file stays whole.
    void exportTable();
    /// The picture through the save dialog as PNG (300 dpi), SVG or PDF.
    void exportPicture();

    /// Clears the table, fits and picture, dropping any scan still running; sets the controls
    /// from the open project's step (temperatures, tunnelling, low modes, cutoff, scale,
    /// standard state) while the main window's rows hold its species, and computes again.
    /// Called as a project opens.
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
    QLabel* stateNote = nullptr;  // computing, or stale; hidden while the result is current
    MessageLine* messageLine = nullptr;

    ExportChooser chooseExportFile;
    ScanFunction scanFunction = scanRates;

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
    void makeControls();
    void makeLayout();
    void connectControls();
    void followMainWindow();
    /// The scan of the latest request, or what it threw.
    void scanArrived(RateScan scan, const std::exception_ptr& error);
    /// A failure: said, and the last result stays, greyed, not exported.
    void markStale(std::vector<Notice> notices);
    /// The buttons, the note and the grey for the present state.
    void showState();
    void showScan();
    void fillTable();
    void clearResults();
    QList<QStringList> selectedCells() const;
    QString chooseFile(const QString& name, const QString& filters, QString filter);

    // What a scan's result is shown with: the rows' findings and files, the unit, the labels.
    struct Asked {
        std::vector<Finding> findings;
        ScanSpeciesJobs jobs;
        QString rateUnit;
        QString tunnelling;
        QString title;
    };

    const MainWindowModel& model_;
    ArrheniusPicture picture_;
    Asked asked_;
    bool stale_ = false;
    QTimer* computingPause_ = nullptr;  // the computing note waits for a scan that takes a while
    LatestCompute<RateScan> compute_{[this](RateScan scan, const std::exception_ptr& error) {
        scanArrived(std::move(scan), error);
    }};
};

}  // namespace kinetra
