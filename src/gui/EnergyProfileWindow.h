#pragma once
// View > Energy profile...: the energy profile and the Eckart tunnelling picture of one run of
// the session, chosen from a list (the latest by default), with export to PNG or SVG and copy to
// the clipboard. Non-modal; it follows the runs as they are added.

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "PlotPictures.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;

namespace kinetra {

/// One picture of one run, drawn to fill the widget; a message where there is nothing to draw.
class PlotView : public QWidget {
public:
    PlotView(Picture picture, QWidget* parent);
    void showRun(const PlotRun* run, const ProfileOptions& options);
    void showMessage(const QString& text);

    const Picture picture;
    /// The texts of the last paint, for checking that nothing is clipped.
    TextLog lastTexts;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PlotRun* run_ = nullptr;
    ProfileOptions options_;
    QString message_;
};

class EnergyProfileWindow : public QWidget {
    Q_OBJECT
public:
    /// Asks for the export path; answers an empty text on cancel. `filter` in: the suggested
    /// filter, out: the chosen one. Tests replace it.
    using ExportChooser = std::function<QString(QWidget* parent, const QString& name, QString* filter)>;

    explicit EnergyProfileWindow(QWidget* master);

    /// The runs of the session, oldest first. A new latest run is shown when the latest one was.
    void setRuns(std::vector<PlotRun> runs);
    /// The shown run's index, -1 when there is none.
    int currentRun() const;
    Picture currentPicture() const;
    ProfileOptions profileOptions() const;

    /// The shown picture through the save dialog, as PNG (300 dpi) or SVG; a failure is shown
    /// in a warning box and leaves any earlier file as it was.
    void exportPicture();
    /// The shown picture on the clipboard, as an image and as SVG.
    void copyPicture();

    QComboBox* runChooser = nullptr;
    QCheckBox* enthalpyBox = nullptr;
    QCheckBox* zpeBox = nullptr;
    QPushButton* exportButton = nullptr;
    QPushButton* copyButton = nullptr;
    QTabWidget* tabs = nullptr;
    PlotView* profileView = nullptr;
    PlotView* eckartView = nullptr;

    ExportChooser chooseExportFile;

private:
    void refresh();

    std::vector<PlotRun> runs_;
};

}  // namespace kinetra
