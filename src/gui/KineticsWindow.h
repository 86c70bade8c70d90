// SPDX-License-Identifier: MIT
#pragma once
// View > Kinetics over temperature...: the species loaded in the main window's rows scanned over
// a range of temperatures with the chosen tunnelling, low-mode and standard-state treatments: a
// table of the points, the Arrhenius fits, and the Arrhenius and kappa pictures, with export of
// the table (CSV) and the picture (PNG, SVG). Non-modal; it recomputes as a control changes and
// as the main window's rows or run options change.

#include <QString>
#include <QWidget>
#include <functional>

#include "ArrheniusPainter.h"
#include "kinetics/RateScan.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kinetra {

class Kinetra;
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

    /// Reads the rows and the run options of `main`, which must outlive the window.
    KineticsWindow(QWidget* master, Kinetra& main);

    /// Scans again with the main window's species and settings and this window's controls; what
    /// keeps it from a result is said on the message line.
    void recompute();
    const RateScan& scan() const { return picture_.scan; }

    /// The table through the save dialog as CSV, one row per temperature; an unavailable value
    /// is an empty field. A failure is said on the message line; any earlier file stays whole.
    void exportTable();
    /// The picture through the save dialog as PNG (300 dpi) or SVG.
    void exportPicture();

    QLineEdit* temperatures = nullptr;
    QComboBox* tunnelling = nullptr;     // Eckart (exact), Eckart 40 points, Wigner, None
    QComboBox* lowModes = nullptr;       // Harmonic, Grimme quasi-RRHO, Truhlar
    QDoubleSpinBox* cutoff = nullptr;    // cm^-1
    QComboBox* standardState = nullptr;  // 1 M, 1 atm
    QLabel* settings = nullptr;          // what is taken from the main window
    QTableWidget* table = nullptr;
    QLabel* fits = nullptr;
    ArrheniusView* plotView = nullptr;
    QPushButton* exportTableButton = nullptr;
    QPushButton* exportPictureButton = nullptr;
    MessageLine* messageLine = nullptr;

    ExportChooser chooseExportFile;

private:
    /// The request from the main window and the controls; false, with the message line set,
    /// when a box or the temperatures cannot be read or a row has no thermochemistry.
    bool buildRequest(ScanRequest& request, std::vector<Finding>& warnings);
    /// The degeneracy and the diffusion settings, as the run reads them.
    bool readMainWindow(ScanRequest& request);
    void makeControls();
    void makeLayout();
    void connectControls();
    void followMainWindow();
    void showScan(const std::vector<Finding>& warnings);
    void fillTable();
    void clearResults();
    QString chooseFile(const QString& name, const QString& filters, QString filter);

    Kinetra& main_;
    ArrheniusPicture picture_;
};

}  // namespace kinetra
