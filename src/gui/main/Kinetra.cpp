// SPDX-License-Identifier: MIT
#include "Kinetra.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <iostream>

#include "AboutWindow.h"
#include "Guarded.h"
#include "Theme.h"
#include "kinetics/ScanInputs.h"
#include "text/NumberText.h"

namespace kinetra {

namespace {

constexpr int kWindowWidth = 1100;
constexpr int kWindowHeight = 600;

QString numberQText(double value) { return QString::fromStdString(numberText(value)); }

// Tells the window a close is on its way, and lets the close go on.
class CloseWatcher : public QObject {
public:
    CloseWatcher(QObject* watched, std::function<void()> closing)
        : QObject(watched), closing_(std::move(closing)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Close) closing_();
        return false;
    }

private:
    std::function<void()> closing_;
};

}  // namespace

Kinetra::Kinetra(QWidget* parentWindow) {
    // With a parent the window is still a top-level window of its own, only owned by the parent.
    auto* window = new QMainWindow(parentWindow, parentWindow ? Qt::Window : Qt::WindowFlags{});
    master = window;
    chooseSaveFile = [](QWidget* parent) {
        return QFileDialog::getSaveFileName(parent, QString(), QString(),
                                            QStringLiteral("Text files (*.txt);;All files (*.*)"));
    };

    // The menu bar sits above the 1100 x 600 area; the content frame covers that area and more,
    // and what lies past its edges is clipped away.
    auto* area = new QWidget(window);
    window->setCentralWidget(area);
    content = new QFrame(area);
    theme::markThemed(content);
    content->setGeometry(0, 0, 1200, 605);
    // Controls are sized from their themed fonts, so the theme is in place before any is built.
    theme::apply();
    // The message line lies under the 1100 x 600 area, on top of the content frame's last
    // pixels: the window grows by the line's height and nothing above it moves.
    messageLine = new MessageLine(area);
    messageLine->setGeometry(0, kWindowHeight, kWindowWidth, messageLine->height());
    area->setFixedSize(kWindowWidth, kWindowHeight + messageLine->height());

    window->setWindowTitle(QStringLiteral("Kinetra 1.1"));
    menu();
    seccion_datos_2();
    seccion_diffusion();
    seccion_pantalla();
    seccion_leer_archivos();
    window->setFixedSize(kWindowWidth, area->height() + window->menuBar()->sizeHint().height());
    salida2->setFocus();
    // A read still running must not keep the window, or the program, from closing.
    new CloseWatcher(window, [this] {
        for (EntradaDato* row : {React_1, React_2, trasition_rate, Product_1, product_2})
            row->cancelRead();
    });
}

Kinetra::~Kinetra() { delete master.data(); }

void Kinetra::run() {
    master->show();
    QApplication::exec();
}

void Kinetra::menu() {
    QMenuBar* bar = master->menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    QObject::connect(file->addAction(QStringLiteral("Save")), &QAction::triggered, master,
                     [this] { guarded([this] { on_save(); }); });
    QObject::connect(file->addAction(QStringLiteral("Open project...")), &QAction::triggered,
                     master, [this] {
                         guarded([this] {
                             const QString path = openProjectChooser(master.data());
                             if (!path.isEmpty()) openProjectFile(*this, path);
                         });
                     });
    QObject::connect(file->addAction(QStringLiteral("Save project...")), &QAction::triggered,
                     master, [this] {
                         guarded([this] {
                             const QString path = saveProjectChooser(master.data());
                             if (!path.isEmpty()) saveProjectFile(*this, withProjectSuffix(path));
                         });
                     });
    QObject::connect(file->addAction(QStringLiteral("Exit")), &QAction::triggered, master,
                     [] { QCoreApplication::quit(); });
    QMenu* view = bar->addMenu(QStringLiteral("View"));
    QAction* profile = view->addAction(QStringLiteral("Energy profile..."));
    profile->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    QObject::connect(profile, &QAction::triggered, master,
                     [this] { guarded([this] { energy_profile(); }); });
    QAction* kineticsAction = view->addAction(QStringLiteral("Kinetics over temperature..."));
    kineticsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    QObject::connect(kineticsAction, &QAction::triggered, master,
                     [this] { guarded([this] { kineticsOverTemperature(); }); });
    QAction* thermo = view->addAction(QStringLiteral("Species thermochemistry..."));
    thermo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    QObject::connect(thermo, &QAction::triggered, master,
                     [this] { guarded([this] { thermochemistry(); }); });
    QMenu* help = bar->addMenu(QStringLiteral("help"));
    QObject::connect(help->addAction(QStringLiteral("About")), &QAction::triggered, master,
                     [this] { guarded([this] { about(); }); });
}

void Kinetra::def_react_1(const EstructuraPtr& structure) {
    // The box stays disabled between writes, so only this command ever changes it.
    Temperatura->setEnabled(true);
    Temperatura->setText(numberQText(structure->temp.getValue()));
    Temperatura->setEnabled(false);
    React_1->setDato(structure->Thermal_Free_Enthalpies.getValue());
}

void Kinetra::def_react_2(const EstructuraPtr& structure) {
    React_2->setDato(structure->Thermal_Free_Enthalpies.getValue());
}

void Kinetra::deftrasition_rate(const EstructuraPtr& structure) {
    trasition_rate->setDato(structure->Thermal_Free_Enthalpies.getValue());
}

void Kinetra::def_product_1(const EstructuraPtr& structure) {
    Product_1->setDato(structure->Thermal_Free_Enthalpies.getValue());
}

void Kinetra::defproduct_2(const EstructuraPtr& structure) {
    product_2->setDato(structure->Thermal_Free_Enthalpies.getValue());
}

void Kinetra::isdiffusion() {
    const bool on = diffusion->checkedId() == 1;
    for (QWidget* control :
         {static_cast<QWidget*>(reaction_distance), static_cast<QWidget*>(radius_react_1),
          static_cast<QWidget*>(radius_react_2), static_cast<QWidget*>(solvent)})
        control->setEnabled(on);
    theme::setComboFieldBackground(on ? QStringLiteral("white") : QStringLiteral("#f0f0f0"));
}

void Kinetra::reportBrowse(Role role, const BrowseEnd& end) {
    // A failed read is on standard error already, from the row; a file without a job stays off
    // it, as it always has.
    if (!end.species) {
        messageLine->setNotices(end.error.empty() ? std::vector<Notice>{}
                                                  : std::vector<Notice>{errorNotice(
                                                        end.error, std::string(roleLabel(role)))});
        return;
    }
    const auto findings = checkSpecies(role, *end.species);
    for (const Finding& finding : findings) std::cerr << findingLine(finding) << '\n';
    messageLine->setNotices(findingNotices(findings));
}

void Kinetra::energy_profile() {
    if (!profileWindow) profileWindow = new EnergyProfileWindow(master, Ejecuciones);
    profileWindow->show();
    profileWindow->raise();
    profileWindow->activateWindow();
}

void Kinetra::thermochemistry() {
    if (!thermoWindow) {
        thermoWindow = new ThermochemistryWindow(
            master,
            [this] {
                std::array<std::optional<Species>, 5> rows;
                const EntradaDato* entries[] = {React_1, React_2, trasition_rate, Product_1,
                                                product_2};
                for (Role role : kRoles)
                    rows[roleIndex(role)] = entries[roleIndex(role)]->species();
                return rows;
            },
            [this](Role role) -> std::optional<SinglePoint> {
                const ProjectEnergy* energy = rowEnergy(*this, role);
                if (!energy) return std::nullopt;
                return SinglePoint{electronicEnergyOf(energy->jobs, energy->file, energy->job),
                                   energy->file, energy->job};
            });
    }
    thermoWindow->show();
    thermoWindow->raise();
    thermoWindow->activateWindow();
}

void Kinetra::kineticsOverTemperature() {
    if (!kineticsWindow) kineticsWindow = new KineticsWindow(master, *this);
    kineticsWindow->show();
    kineticsWindow->raise();
    kineticsWindow->activateWindow();
}

void Kinetra::projectOpened() {
    if (kineticsWindow) kineticsWindow->takeProjectSettings();
    if (thermoWindow) thermoWindow->refreshSpecies();
}

void Kinetra::about() {
    auto* window = new AboutWindow(master);
    window->show();
}

}  // namespace kinetra
