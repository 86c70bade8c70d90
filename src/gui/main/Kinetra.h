// SPDX-License-Identifier: MIT
#pragma once
// The main window: run title, the five structure input rows, the run options, the run button,
// the two results panels and the run history. Names follow docs/glossary.md.
//
// What the window holds for a run is kept as a plain value in its model (inputs()), written
// as the user edits; the run button, File > Save project and the analysis windows read that
// value, never the controls. Only the window's given fields are public among its controls.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

#include "kinetics/RunHistory.h"
#include "main/EntradaDato.h"
#include "model/MainWindowModel.h"

class QButtonGroup;
class QComboBox;
class QFrame;
class QLineEdit;
class QMainWindow;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QWidget;

namespace kinetra {

class EnergyProfileWindow;
class KineticsWindow;
class MessageLine;
class ThermochemistryWindow;

class Kinetra {
public:
    /// Asks for the report's path; answers an empty text on cancel. Tests replace it.
    using SaveChooser = std::function<QString(QWidget* parent)>;

    /// Without `master` the window is the application's top-level window; with it, a
    /// secondary top-level window of that parent.
    explicit Kinetra(QWidget* master = nullptr);
    ~Kinetra();
    Kinetra(const Kinetra&) = delete;
    Kinetra& operator=(const Kinetra&) = delete;

    /// Shows the window and runs the event loop until File > Exit or the window is closed.
    void run();

    void menu();
    void seccion_datos_2(int pos_x = 30, int pos_y = 300);
    void seccion_diffusion(int pos_x = 30, int pos_y = 440);
    void seccion_pantalla(int pos_x = 370, int pos_y = 20);
    void seccion_leer_archivos(int pos_x = 10, int pos_y = 10);
    void _scrolle_pantalla(QFrame* results);

    void def_react_1(const EstructuraPtr& structure);
    void def_react_2(const EstructuraPtr& structure);
    void deftrasition_rate(const EstructuraPtr& structure);
    void def_product_1(const EstructuraPtr& structure);
    void defproduct_2(const EstructuraPtr& structure);

    void isdiffusion();
    /// A run that throws or has an error finding leaves the panels, the history and the
    /// Tunneling box as they were; the message line says why, and standard error too.
    void run_calc();
    /// Any error is shown on the message line and standard error, and leaves an earlier file
    /// as it was.
    void on_save();
    void about();
    /// Help > User guide: the first of `guidePlaces` that exists, through `openGuide`; when none
    /// does, the message line says where the guide is expected.
    void userGuide();
    /// View > Energy profile...: opens the pictures' window, or raises it when it is open.
    void energy_profile();
    /// View > Kinetics over temperature...: opens the rate scan's window, or raises it when it
    /// is open.
    void kineticsOverTemperature();
    /// View > Species thermochemistry...: opens the window of the rows' thermochemistry, or
    /// raises it when it is open.
    void thermochemistry();

    /// The run's inputs as the window holds them, current after every edit.
    const MainWindowInputs& inputs() const { return model_->inputs(); }
    /// The inputs with the open project; its inputsChanged follows every edit.
    const MainWindowModel& model() const { return *model_; }
    /// The title, option boxes and choices set as a project's step gives them; the inputs
    /// follow.
    void setOptions(const RunSettings& settings);

    /// File > Open project: reads the project and the files of its first step, and only then
    /// puts them in the rows and the options in their boxes. A project mistake or a failed read
    /// leaves the window as it was, every problem on the message line; what the main window
    /// cannot hold is said as warnings. True when the step was loaded.
    bool openProject(const QString& path);
    /// File > Save project: the rows and options (in the open project, when there is one)
    /// written to `path`; errors go to the message line and are thrown on for the menu's guard.
    void saveProject(const QString& path);

    RunHistory Ejecuciones;

    QPointer<QMainWindow> master;

    QLineEdit* Title = nullptr;
    EntradaDato* React_1 = nullptr;
    EntradaDato* React_2 = nullptr;
    EntradaDato* trasition_rate = nullptr;
    EntradaDato* Product_1 = nullptr;
    EntradaDato* product_2 = nullptr;

    QLineEdit* Temperatura = nullptr;
    QButtonGroup* istunneling = nullptr;  // one button, id 1, always checked; read by nothing
    QLineEdit* Tunneling = nullptr;
    QLineEdit* Reaction_path_degeneracy = nullptr;

    QButtonGroup* diffusion = nullptr;  // ids 1 (yes) and 0 (No)
    QComboBox* solvent = nullptr;
    QLineEdit* radius_react_1 = nullptr;
    QLineEdit* radius_react_2 = nullptr;
    QLineEdit* reaction_distance = nullptr;

    QButtonGroup* cage_efects = nullptr;  // ids 1 (yes) and 0 (No)
    QButtonGroup* print_data = nullptr;   // ids 1 (yes) and 0 (No)
    QPlainTextEdit* salida = nullptr;
    QPlainTextEdit* salida2 = nullptr;

    /// The file-save dialog: no title, folder or name; "Text files", then "All files".
    SaveChooser chooseSaveFile;
    /// File > Open project... and Save project...: their dialogs; tests replace them.
    SaveChooser openProjectChooser;
    SaveChooser saveProjectChooser;
    /// Opens the guide's address, QDesktopServices by default; tests replace it.
    std::function<bool(const QUrl&)> openGuide;
    /// Where the guide is looked for, in order: the installed README beside the executable's
    /// prefix, then, in a build, the source tree's.
    QStringList guidePlaces;

private:
    /// Reads the controls into the model; every edit of a control the run reads comes here.
    void takeInputs();
    void followInputs();
    /// After a row's browse: the read's error, or what its species shows in the row's role.
    void reportBrowse(Role role, const BrowseEnd& end);
    template <class Window>
    void raise(Window* window);

    // Outlives master, so that no window or control is left reading a deleted model.
    std::unique_ptr<MainWindowModel> model_;
    QFrame* content_ = nullptr;            // 1200 x 605, wider and taller than the window
    QPushButton* runButton_ = nullptr;     // "Data ok, Run"
    QScrollBar* salidaScroll_ = nullptr;   // horizontal, under salida
    QScrollBar* salida2Scroll_ = nullptr;  // horizontal, under salida2
    /// Under the layout: what the last run, file read or save had to say.
    MessageLine* messageLine_ = nullptr;
    QPointer<EnergyProfileWindow> profileWindow_;
    std::size_t projectFirstRun_ = 0;  // the first run made since the last project opened
    QPointer<KineticsWindow> kineticsWindow_;
    QPointer<ThermochemistryWindow> thermoWindow_;
};

}  // namespace kinetra
