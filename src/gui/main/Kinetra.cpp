// SPDX-License-Identifier: MIT
#include "main/Kinetra.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <iostream>

#include "analysis/EnergyProfileWindow.h"
#include "analysis/KineticsWindow.h"
#include "analysis/ThermochemistryWindow.h"
#include "main/AboutWindow.h"
#include "main/ProjectSession.h"
#include "text/NumberText.h"
#include "widgets/Guarded.h"
#include "widgets/MessageLine.h"
#include "widgets/Theme.h"

namespace kinetra {

namespace {

// Builds the main window around five structure rows and the run's options, and keeps a
// MainWindowModel in step with them. The constructor builds the controls section by section, takes
// their first values with takeInputs(), then connects their change signals to it; each later
// change reads the controls again and hands the model one complete MainWindowInputs. The analysis
// windows are made on first request: thermochemistry and kinetics get the model, the energy
// profile gets Ejecuciones. Browse results, species findings and user guide failures go to the
// message line.
constexpr int kWindowWidth = 1100;
constexpr int kWindowHeight = 600;

QString numberQText(double value) { return QString::fromStdString(numberText(value)); }

// Tells the window a close is on its way, and lets the close go on.
class CloseWatcher : public QObject {
public:
    // The watched object is also the parent, so Qt deletes the watcher with it, and eventFilter()
    // can recognise it through parent().
    CloseWatcher(QObject* watched, std::function<void()> closing)
        : QObject(watched), closing_(std::move(closing)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter sees an event before its target does, so closing_ has finished by the time the
        // window handles the close.
        if (watched == parent() && event->type() == QEvent::Close) closing_();
        return false;
    }

private:
    std::function<void()> closing_;
};

QStringList defaultGuidePlaces() {
    // Order matters: userGuide() opens the first place that is a file and names the first one when
    // none is, so the path beside the executable leads.
    QStringList places{QCoreApplication::applicationDirPath() +
                       QStringLiteral("/../share/doc/kinetra/README.md")};
#ifdef KINETRA_SOURCE_DIR
    // The macro must expand to a string literal, since it is joined to the file name at compile
    // time.
    places << QStringLiteral(KINETRA_SOURCE_DIR "/README.md");
#endif
    return places;
}

}  // namespace

Kinetra::Kinetra(QWidget* parentWindow) {
    // With a parent the window is still a top-level window of its own, only owned by the parent.
    auto* window = new QMainWindow(parentWindow, parentWindow ? Qt::Window : Qt::WindowFlags{});
    master = window;
    model_ = std::make_unique<MainWindowModel>();
    // The menu handlers and userGuide() look these callables up when they run, so one assigned
    // later takes effect without connecting anything again.
    openProjectChooser = chooseProjectToOpen;
    openGuide = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    guidePlaces = defaultGuidePlaces();
    saveProjectChooser = chooseProjectToSave;
    chooseSaveFile = [](QWidget* parent) {
        return QFileDialog::getSaveFileName(parent, QString(), QString(),
                                            QStringLiteral("Text files (*.txt);;All files (*.*)"));
    };

    // The menu bar sits above the 1100 x 600 area; the content frame covers that area and more,
    // and what lies past its edges is clipped away.
    auto* area = new QWidget(window);
    window->setCentralWidget(area);
    content_ = new QFrame(area);
    content_->setObjectName(QStringLiteral("content"));
    theme::markThemed(content_);
    content_->setGeometry(0, 0, 1200, 605);
    // Controls are sized from their themed fonts, so the theme is in place before any is built.
    theme::apply();
    // The message line lies under the 1100 x 600 area, on top of the content frame's last
    // pixels: the window grows by the line's height and nothing above it moves.
    messageLine_ = new MessageLine(area);
    messageLine_->setObjectName(QStringLiteral("messageLine"));
    // Qt stacks a later sibling above an earlier one. The content frame reaches down to 605 and
    // this line starts at 600, so it must be created after content_ to show in the overlap.
    messageLine_->setGeometry(0, kWindowHeight, kWindowWidth, messageLine_->height());
    area->setFixedSize(kWindowWidth, kWindowHeight + messageLine_->height());

    window->setWindowTitle(QStringLiteral("Kinetra 1.1"));
    menu();
    seccion_datos_2();
    seccion_diffusion();
    seccion_pantalla();
    seccion_leer_archivos();
    // The menu bar's size hint depends on its entries, so menu() has to run first; area->height()
    // already includes the message line.
    window->setFixedSize(kWindowWidth, area->height() + window->menuBar()->sizeHint().height());
    salida2->setFocus();
    // The connections report only changes, so the model gets the starting values here. Both calls
    // dereference the rows, boxes and button groups, and so must follow the sections.
    takeInputs();
    followInputs();
    // A read still running must not keep the window, or the program, from closing.
    new CloseWatcher(window, [this] {
        // A row that is not reading ignores the call. One that is reading has its wait alert
        // cancelled, after which waitForRead() gives the read up and the row ends unread.
        for (EntradaDato* row : {React_1, React_2, trasition_rate, Product_1, product_2})
            row->cancelRead();
    });
}

// Members are destroyed only after this body, so model_, the context of the input connections, is
// still alive while the window and its Qt children are deleted.
Kinetra::~Kinetra() { delete master.data(); }

void Kinetra::run() {
    master->show();
    QApplication::exec();
}

void Kinetra::menu() {
    QMenuBar* bar = master->menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    // With master as the context object, the connection ends with the window.
    QObject::connect(file->addAction(QStringLiteral("Save")), &QAction::triggered, master,
                     [this] { guarded([this] { on_save(); }); });
    // Only the project entries take keys: the classic entries keep none.
    QAction* openAction = file->addAction(QStringLiteral("Open project..."));
    openAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    QObject::connect(openAction, &QAction::triggered, master, [this] {
        guarded([this] {
            const QString path = openProjectChooser(master.data());
            if (!path.isEmpty()) openProject(path);
        });
    });
    QAction* saveAction = file->addAction(QStringLiteral("Save project..."));
    saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    QObject::connect(saveAction, &QAction::triggered, master, [this] {
        guarded([this] {
            const QString path = saveProjectChooser(master.data());
            // The suffix is added after the test for an empty path; added before it, a cancelled
            // dialog could no longer be told from a chosen file.
            if (!path.isEmpty()) saveProject(withProjectSuffix(path));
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
    QObject::connect(help->addAction(QStringLiteral("User guide")), &QAction::triggered, master,
                     [this] { guarded([this] { userGuide(); }); });
}

// Of the five row commands only this one writes the temperature, so a structure taken in another
// row leaves Temperatura as it is. The structure must not be null.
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
    // Button id 1 means yes, as in takeInputs() and setOptions(). checkedId() is -1 while no
    // button is checked, which counts as no.
    const bool on = diffusion->checkedId() == 1;
    for (QWidget* control :
         {static_cast<QWidget*>(reaction_distance), static_cast<QWidget*>(radius_react_1),
          static_cast<QWidget*>(radius_react_2), static_cast<QWidget*>(solvent)})
        control->setEnabled(on);
    theme::setComboFieldBackground(on ? QStringLiteral("white") : QStringLiteral("#f0f0f0"));
}

// Builds the whole input set afresh on each call instead of patching one field, so repeated calls
// are harmless and no earlier value lingers.
void Kinetra::takeInputs() {
    MainWindowInputs inputs;
    // Indexed by roleIndex(), so the order here must match it: index 0 reads React_1 and index 4
    // reads product_2. An empty row gives no species.
    const EntradaDato* rows[] = {React_1, React_2, trasition_rate, Product_1, product_2};
    for (Role role : kRoles) inputs.species[roleIndex(role)] = rows[roleIndex(role)]->species();
    inputs.title = Title->text().toStdString();
    inputs.cage = cage_efects->checkedId() == 1;
    inputs.diffusion = diffusion->checkedId() == 1;
    inputs.printData = print_data->checkedId() == 1;
    inputs.solvent = solvent->currentText().toStdString();
    // Indexed by the NumberBox values, so the two orders must agree: value 0 reads radius_react_1
    // and value 3 reads Reaction_path_degeneracy.
    const QLineEdit* boxes[] = {radius_react_1, radius_react_2, reaction_distance,
                                Reaction_path_degeneracy};
    // The texts go over as typed, without parsing, so a half-typed number reaches the model too.
    for (NumberBox box : kNumberBoxes)
        inputs.boxTexts[static_cast<std::size_t>(box)] =
            boxes[static_cast<std::size_t>(box)]->text().toStdString();
    model_->setInputs(std::move(inputs));
}

// Every control the run reads, and each row as it takes or drops a structure.
void Kinetra::followInputs() {
    const auto take = [this] { guarded([this] { takeInputs(); }); };
    for (const EntradaDato* row : {React_1, React_2, trasition_rate, Product_1, product_2})
        QObject::connect(row, &EntradaDato::structureChanged, model_.get(), take);
    for (const QLineEdit* box :
         {Title, radius_react_1, radius_react_2, reaction_distance, Reaction_path_degeneracy})
        QObject::connect(box, &QLineEdit::textChanged, model_.get(), take);
    // One change of the solvent can raise both signals; the second call then hands over the same
    // values again.
    QObject::connect(solvent, &QComboBox::currentTextChanged, model_.get(), take);
    QObject::connect(solvent, &QComboBox::editTextChanged, model_.get(), take);
    // Unlike idClicked, idToggled also fires when setOptions() checks a button from code. In an
    // exclusive group one choice toggles two buttons, so the inputs are taken twice.
    for (const QButtonGroup* group : {diffusion, cage_efects, print_data})
        QObject::connect(group, &QButtonGroup::idToggled, model_.get(), take);
}

// Each write that changes a control fires its signal, so takeInputs() runs several times on the
// way and the model briefly holds a mix of old and new options; it is complete after the last
// write.
void Kinetra::setOptions(const RunSettings& s) {
    const auto choose = [](QButtonGroup* group, bool yes) {
        // A group without a button of that id is left as it is.
        if (QAbstractButton* button = group->button(yes ? 1 : 0)) button->setChecked(true);
    };
    Title->setText(QString::fromStdString(s.title));
    Reaction_path_degeneracy->setText(QString::fromStdString(numberText(s.degeneracy)));
    radius_react_1->setText(QString::fromStdString(numberText(s.radius1)));
    radius_react_2->setText(QString::fromStdString(numberText(s.radius2)));
    reaction_distance->setText(QString::fromStdString(numberText(s.distance)));
    choose(cage_efects, s.cage);
    choose(diffusion, s.diffusion);
    solvent->setCurrentText(QString::fromStdString(s.solvent));
    // Called directly so that the diffusion controls match the choice even when no button changed
    // state above.
    isdiffusion();
}

void Kinetra::reportBrowse(Role role, const BrowseEnd& end) {
    // A failed read is on standard error already, from the row; a file without a job stays off
    // it, as it always has.
    if (!end.species) {
        // No species and no error means the job chooser or the wait alert was closed by the user;
        // the line then gets an empty list, not a message.
        messageLine_->setNotices(end.error.empty() ? std::vector<Notice>{}
                                                   : std::vector<Notice>{errorNotice(
                                                         end.error, std::string(roleLabel(role)))});
        return;
    }
    // Findings do not reject the species: the row keeps it, and they are written both to standard
    // error and to the message line.
    const auto findings = checkSpecies(role, *end.species);
    for (const Finding& finding : findings) std::cerr << findingLine(finding) << '\n';
    messageLine_->setNotices(findingNotices(findings));
}

template <class Window>
void Kinetra::raise(Window* window) {
    // show() alone would leave a window that is already open behind the others, so it is also
    // raised and given the focus.
    window->show();
    window->raise();
    window->activateWindow();
}

void Kinetra::energy_profile() {
    // An existing window is reused, so a second request brings the same one forward.
    if (!profileWindow_)
        profileWindow_ = new EnergyProfileWindow(master, Ejecuciones, projectFirstRun_);
    raise(profileWindow_.data());
}

void Kinetra::thermochemistry() {
    if (!thermoWindow_) thermoWindow_ = new ThermochemistryWindow(master, *model_);
    raise(thermoWindow_.data());
}

void Kinetra::kineticsOverTemperature() {
    if (!kineticsWindow_) kineticsWindow_ = new KineticsWindow(master, *model_);
    raise(kineticsWindow_.data());
}

void Kinetra::about() {
    // A new window each time; it deletes itself when closed, so no pointer to it is kept.
    auto* window = new AboutWindow(master);
    window->show();
}

void Kinetra::userGuide() {
    for (const QString& place : guidePlaces)
        if (QFileInfo(place).isFile()) {
            if (!openGuide(QUrl::fromLocalFile(QFileInfo(place).absoluteFilePath())))
                messageLine_->setNotices({errorNotice(
                    "no program opened " + QFileInfo(place).absoluteFilePath().toStdString(),
                    "User guide")});
            // Only the first guide found is tried: when no program opens it, the failure is
            // reported and later places are not.
            return;
        }
    // cleanPath() resolves the "..": with the program in /opt/k/bin the message names
    // /opt/k/share/doc/kinetra/README.md. An empty list has no front(), hence the general wording.
    const std::string expected = guidePlaces.isEmpty()
                                     ? std::string("the guide")
                                     : QDir::cleanPath(guidePlaces.front()).toStdString();
    messageLine_->setNotices(
        {errorNotice("not found; it is expected at " + expected, "User guide")});
}

}  // namespace kinetra
