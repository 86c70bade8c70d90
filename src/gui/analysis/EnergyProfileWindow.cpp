// SPDX-License-Identifier: MIT
#include "analysis/EnergyProfileWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "text/NumberText.h"
#include "widgets/Guarded.h"
#include "widgets/ScreenFit.h"
#include "widgets/Theme.h"
#include "widgets/WindowKeys.h"

namespace kinetra {
namespace {

const char* const kPngFilter = "PNG image, 300 dpi (*.png)";
const char* const kSvgFilter = "SVG image (*.svg)";
const char* const kPdfFilter = "PDF document, vector (*.pdf)";
constexpr double kClipboardDpi = 192.0;  // twice the screen's, sharp when pasted and scaled

QString noRunText() {
    return QStringLiteral(
        "No run yet.\n\nLoad the files, press \"Data ok, Run\", and each run "
        "of the session appears here.");
}

QString runLabel(const PlotRun& run, int index) {
    const double gact = run.profile.series[0].transition;
    return QStringLiteral("Run %1: %2   (ΔG‡ %3 kcal/mol)")
        .arg(index + 1)
        .arg(run.title.isEmpty() ? QStringLiteral("(no title)") : run.title,
             plotNumberText(gact, 2));
}

// The suffix the chosen filter stands for, added when the typed name has none.
QString withSuffix(const QString& path, const QString& filter) {
    if (!QFileInfo(path).suffix().isEmpty()) return path;
    if (filter == QLatin1String(kSvgFilter)) return path + QStringLiteral(".svg");
    if (filter == QLatin1String(kPdfFilter)) return path + QStringLiteral(".pdf");
    return path + QStringLiteral(".png");
}

// The busy cursor while a picture is drawn, put back however the drawing ends.
struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

template <class Control>
Control* themed(Control* control) {
    theme::markThemed(control);
    return control;
}

}  // namespace

PlotView::PlotView(Picture shown, QWidget* parent) : QWidget(parent), picture(shown) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(300, 200);
}

void PlotView::showRun(const PlotRun* run, const ProfileOptions& options) {
    run_ = run;
    options_ = options;
    message_.clear();
    update();
}

void PlotView::showMessage(const QString& text) {
    run_ = nullptr;
    message_ = text;
    update();
}

void PlotView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    lastTexts.clear();
    if (run_)
        paintPicture(painter, QRectF(rect()), *run_, picture, options_, &lastTexts);
    else
        paintMessage(painter, QRectF(rect()), message_, &lastTexts);
}

EnergyProfileWindow::EnergyProfileWindow(QWidget* master, RunHistory& history, std::size_t firstRun)
    : QWidget(master, Qt::Window), history_(history) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Energy profile"));
    setMinimumSize(640, 480);
    fitBeside(this, master, {960, 680}, QStringLiteral("energy profile"));
    chooseExportFile = [](QWidget* parent, const QString& name, QString* filter) {
        return QFileDialog::getSaveFileName(
            parent, QStringLiteral("Export picture"), name,
            QStringLiteral("%1;;%2;;%3")
                .arg(QLatin1String(kPngFilter), QLatin1String(kSvgFilter),
                     QLatin1String(kPdfFilter)),
            filter);
    };

    runChooser = themed(new QComboBox(this));
    runChooser->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    runChooser->setMinimumContentsLength(24);
    enthalpyBox = new QCheckBox(QStringLiteral("Enthalpy"), this);
    zpeBox = new QCheckBox(QStringLiteral("ZPE-corrected energy"), this);
    enthalpyBox->setChecked(true);
    zpeBox->setChecked(true);
    runChooser->setToolTip(
        QStringLiteral("The run of this session whose step the pictures show, with its ΔG‡ in "
                       "kcal/mol"));
    enthalpyBox->setToolTip(
        QStringLiteral("Draw the enthalpy (kcal/mol, relative to the reactants) beside the free "
                       "energy"));
    zpeBox->setToolTip(
        QStringLiteral("Draw the zero-point-corrected electronic energy (kcal/mol, relative to "
                       "the reactants) beside the free energy"));
    exportButton = themed(new QPushButton(QStringLiteral("Export..."), this));
    copyButton = themed(new QPushButton(QStringLiteral("Copy"), this));
    exportButton->setToolTip(
        QStringLiteral("Save the shown picture as PNG (300 dpi), SVG or PDF (vector)"));
    copyButton->setToolTip(QStringLiteral("Copy the shown picture to the clipboard"));

    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel(QStringLiteral("Run:"), this));
    controls->addWidget(runChooser, 1);
    controls->addSpacing(12);
    controls->addWidget(enthalpyBox);
    controls->addWidget(zpeBox);
    controls->addSpacing(12);
    controls->addWidget(exportButton);
    controls->addWidget(copyButton);

    tabs = new QTabWidget(this);
    profileView = new PlotView(Picture::Profile, tabs);
    eckartView = new PlotView(Picture::Eckart, tabs);
    tabs->addTab(profileView, QStringLiteral("Energy profile"));
    tabs->addTab(eckartView, QStringLiteral("Eckart tunnelling"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(tabs, 1);

    connect(runChooser, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(enthalpyBox, &QCheckBox::toggled, this, [this] { refresh(); });
    connect(zpeBox, &QCheckBox::toggled, this, [this] { refresh(); });
    connect(tabs, &QTabWidget::currentChanged, this, [this] { refresh(); });
    connect(exportButton, &QPushButton::clicked, this,
            [this] { guarded([this] { exportPicture(); }); });
    addWindowKeys(this, [this] { guarded([this] { copyPicture(); }); });
    connect(copyButton, &QPushButton::clicked, this,
            [this] { guarded([this] { copyPicture(); }); });
    for (std::size_t i = firstRun; i < history_.size(); ++i) addRun(history_[i], i);
    subscription_ = history_.subscribe(
        [this](const HistoryEntry& entry, std::size_t index) { addRun(entry, index); });
    refresh();
}

EnergyProfileWindow::~EnergyProfileWindow() { history_.unsubscribe(subscription_); }

void EnergyProfileWindow::addRun(const HistoryEntry& entry, std::size_t index) {
    runs_.push_back(plotRun(*entry.run, speciesNames(entry.names)));
    const bool latestShown = runChooser->currentIndex() == runChooser->count() - 1;
    const QSignalBlocker blocker(runChooser);
    const int added = static_cast<int>(runs_.size()) - 1;
    runChooser->addItem(runLabel(runs_.back(), static_cast<int>(index)));  // the session's number
    if (latestShown) runChooser->setCurrentIndex(added);
    refresh();
}

void EnergyProfileWindow::startOver() {
    {
        const QSignalBlocker blocker(runChooser);
        runChooser->clear();
    }
    refresh();  // the views let go of the runs before they go
    runs_.clear();
}

int EnergyProfileWindow::currentRun() const { return runChooser->currentIndex(); }

Picture EnergyProfileWindow::currentPicture() const {
    return tabs->currentWidget() == eckartView ? Picture::Eckart : Picture::Profile;
}

ProfileOptions EnergyProfileWindow::profileOptions() const {
    return {enthalpyBox->isChecked(), zpeBox->isChecked()};
}

void EnergyProfileWindow::refresh() {
    const int index = currentRun();
    const bool any = index >= 0;
    for (QWidget* control : {static_cast<QWidget*>(runChooser), static_cast<QWidget*>(exportButton),
                             static_cast<QWidget*>(copyButton)})
        control->setEnabled(any);
    // The series boxes act on the profile only.
    const bool onProfile = currentPicture() == Picture::Profile;
    enthalpyBox->setEnabled(any && onProfile);
    zpeBox->setEnabled(any && onProfile);
    for (PlotView* view : {profileView, eckartView}) {
        if (any)
            view->showRun(&runs_[static_cast<std::size_t>(index)], profileOptions());
        else
            view->showMessage(noRunText());
    }
}

void EnergyProfileWindow::exportPicture() {
    const int index = currentRun();
    if (index < 0) return;
    const Picture picture = currentPicture();
    QString filter = QLatin1String(kPngFilter);
    const QString name = picture == Picture::Eckart ? QStringLiteral("eckart-tunnelling.png")
                                                    : QStringLiteral("energy-profile.png");
    const QString chosen = chooseExportFile(this, name, &filter);
    if (chosen.isEmpty()) return;
    const QString path = withSuffix(chosen, filter);
    QString error;
    bool written = false;
    {
        const WaitCursor wait;  // a 300 dpi PNG takes a good part of a second
        written = kinetra::exportPicture(path, runs_[static_cast<std::size_t>(index)], picture,
                                         profileOptions(), &error);
    }
    if (!written) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Export failed"),
                        QStringLiteral("The picture was not saved.\n\n%1").arg(error),
                        QMessageBox::Ok, this);
        box.exec();
    }
}

void EnergyProfileWindow::copyPicture() {
    const int index = currentRun();
    if (index < 0) return;
    const PlotRun& run = runs_[static_cast<std::size_t>(index)];
    const Picture picture = currentPicture();
    const QSizeF size = exportSize(picture);
    const WaitCursor wait;
    auto* data = new QMimeData;
    data->setImageData(renderImage(run, picture, profileOptions(), size, kClipboardDpi));
    data->setData(QStringLiteral("image/svg+xml"), renderSvg(run, picture, profileOptions(), size));
    QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace kinetra
