// SPDX-License-Identifier: MIT
#pragma once
// View > Energy profile...: the energy profile and the Eckart tunnelling picture of one run of
// the session, chosen from a list (the latest by default), with export to PNG or SVG and copy to
// the clipboard. Non-modal; it observes the session's run history and follows it as runs are
// added. Only the runs made since the last project was opened are listed.

#include <QString>
#include <QWidget>
#include <deque>
#include <functional>
#include <vector>

#include "PlotPictures.h"
#include "kinetics/RunHistory.h"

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
    using ExportChooser =
        std::function<QString(QWidget* parent, const QString& name, QString* filter)>;

    /// Draws the runs of `history` from `firstRun` on and each one appended later; `history`
    /// must outlive the window.
    EnergyProfileWindow(QWidget* master, RunHistory& history, std::size_t firstRun = 0);
    ~EnergyProfileWindow() override;
    /// The shown run's index, -1 when there is none.
    int currentRun() const;
    Picture currentPicture() const;
    ProfileOptions profileOptions() const;

    /// The shown picture through the save dialog, as PNG (300 dpi) or SVG; a failure is shown
    /// in a warning box and leaves any earlier file as it was.
    void exportPicture();
    /// The shown picture on the clipboard, as an image and as SVG.
    void copyPicture();
    /// Lists no run made so far, as another project opens: only the runs appended from now on.
    void startOver();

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
    /// A new latest run is shown when the latest one was; an older choice is kept.
    void addRun(const HistoryEntry& entry, std::size_t index);
    void refresh();

    RunHistory& history_;
    int subscription_ = -1;
    std::deque<PlotRun> runs_;  // stays in place as it grows: the views point into it
};

}  // namespace kinetra
