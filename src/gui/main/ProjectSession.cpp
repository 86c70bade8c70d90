// SPDX-License-Identifier: MIT
#include "ProjectSession.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <array>
#include <filesystem>
#include <iostream>
#include <map>

#include "Kinetra.h"
#include "io/AtomicFile.h"
#include "kinetics/ScanInputs.h"
#include "read_orca/ReadJobs.h"
#include "text/BoxNumber.h"
#include "text/NumberText.h"

namespace kinetra {
namespace {

namespace fs = std::filesystem;

// The species a saved project names, one per row.
constexpr const char* kSpeciesNames[] = {"react1", "react2", "ts", "prod1", "prod2"};
const QString kProjectFilter = QStringLiteral("Kinetra projects (*.toml);;All files (*)");

std::array<EntradaDato*, 5> rowsOf(const Kinetra& w) {
    return {w.React_1, w.React_2, w.trasition_rate, w.Product_1, w.product_2};
}

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

double boxValue(const QLineEdit* box, const char* name) {
    try {
        return parseBoxNumber(box->text().toStdString());
    } catch (const BoxNumberError& error) {
        throw BoxNumberError(std::string(name) + ": " + error.what());
    }
}

// The step's species by role, null for an empty role.
std::array<const ProjectSpecies*, 5> stepSpecies(const Project& project, const ProjectStep& step) {
    std::array<const ProjectSpecies*, 5> out{};
    const std::vector<std::string>* lists[] = {&step.reactants, &step.reactants, nullptr,
                                               &step.products, &step.products};
    for (Role role : kRoles) {
        const std::size_t i = roleIndex(role);
        if (lists[i] == nullptr)
            out[i] = project.findSpecies(step.ts);
        else if (const std::size_t at = i % 3 == 0 ? 0 : 1; at < lists[i]->size())
            out[i] = project.findSpecies((*lists[i])[at]);
    }
    return out;
}

Notice warningNotice(const std::string& message) {
    return {Severity::Warning, message, "warning: " + message};
}

void showProblems(Kinetra& w, const std::vector<Notice>& notices) {
    for (const Notice& n : notices) std::cerr << n.line << '\n';
    w.messageLine->setNotices(notices);
}

// What the main window cannot hold: kept in the project, and used by the analysis windows.
std::vector<Notice> unusedNotices(const Project& project, const ProjectStep& step) {
    std::vector<Notice> notices;
    if (project.steps.size() > 1)
        notices.push_back(warningNotice("the project has " + std::to_string(project.steps.size()) +
                                        " steps; the window holds the first, '" + step.name +
                                        "', and Save project keeps the others as they are "
                                        "(kinetra-cli batch runs them all)"));
    const ProjectOptions& d = project.defaults;
    const ProjectOptions& o = step.options;
    const bool scanOptions = d.temperaturesK || o.temperaturesK || d.tunnelling || o.tunnelling ||
                             d.qrrho || o.qrrho || d.qhEnthalpy || o.qhEnthalpy || d.cutoffPerCm ||
                             o.cutoffPerCm || d.frequencyScale || o.frequencyScale ||
                             d.standardState || o.standardState || d.viscosityPaS || o.viscosityPaS;
    if (scanOptions)
        notices.push_back(warningNotice(
            "the main window runs at the species' temperature; the project's temperatures and "
            "scan options are taken by View > Kinetics over temperature"));
    for (const ProjectSpecies* s : stepSpecies(project, step))
        if (s != nullptr && s->energyFile)
            notices.push_back(warningNotice(
                "species '" + s->name +
                "': the main window's run takes its frequency job's energy; the Kinetics and "
                "Thermochemistry windows take its energy file"));
    return notices;
}

fs::path absolutePath(const std::string& file) {
    return fs::absolute(fs::path(file)).lexically_normal();
}

// A name no species of the project has: the file's stem, or `fallback`, then -2, -3 ...
std::string newSpeciesName(const Project& project, const std::string& file, const char* fallback) {
    std::string base = fs::path(file).stem().string();
    if (base.empty()) base = fallback;
    std::string name = base;
    for (int n = 2; project.findSpecies(name) != nullptr; ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// The window's value goes into the step when it is not what the step gave already, so that
// an unchanged box leaves the step's keys (and the defaults it falls back on) as they were.
template <class T>
void keepOrSet(std::optional<T>& own, const std::optional<T>& window, const T& given) {
    if (window && *window != given) own = window;
}

void setStepOptions(ProjectOptions& own, const ProjectOptions& window, const RunSettings& given) {
    keepOrSet(own.degeneracy, window.degeneracy, given.degeneracy);
    keepOrSet(own.radius1Angstrom, window.radius1Angstrom, given.radius1);
    keepOrSet(own.radius2Angstrom, window.radius2Angstrom, given.radius2);
    keepOrSet(own.reactionDistanceAngstrom, window.reactionDistanceAngstrom, given.distance);
    keepOrSet(own.cage, window.cage, given.cage);
    keepOrSet(own.diffusion, window.diffusion, given.diffusion);
    if (window.solvent.value_or("") != given.solvent) own.solvent = window.solvent;
}

void setChoice(QButtonGroup* group, bool yes) {
    if (QAbstractButton* button = group->button(yes ? 1 : 0)) button->setChecked(true);
}

void setOptions(Kinetra& w, const RunSettings& s) {
    w.Title->setText(QString::fromStdString(s.title));
    w.Reaction_path_degeneracy->setText(QString::fromStdString(numberText(s.degeneracy)));
    w.radius_react_1->setText(QString::fromStdString(numberText(s.radius1)));
    w.radius_react_2->setText(QString::fromStdString(numberText(s.radius2)));
    w.reaction_distance->setText(QString::fromStdString(numberText(s.distance)));
    setChoice(w.cage_efects, s.cage);
    setChoice(w.diffusion, s.diffusion);
    w.solvent->setCurrentText(QString::fromStdString(s.solvent));
    w.isdiffusion();
}

}  // namespace

QString chooseProjectToOpen(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open project"), QString(),
                                        kProjectFilter);
}

QString chooseProjectToSave(QWidget* parent) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save project"), QString(),
                                        kProjectFilter);
}

Project windowProject(Kinetra& w) {
    const auto rows = rowsOf(w);
    auto held = [&](Role role) { return rows[roleIndex(role)]->get_Estructura_Seleccionada(); };
    // A project's step fills the rows in order, so a gap would move a species to another row.
    if (!held(Role::TransitionState) || !held(Role::React1))
        throw KinetraError("a project step needs React-1 and the transition state");
    if (held(Role::React2) && !held(Role::React1))
        throw KinetraError("React-2 without React-1 makes no project step");
    if (held(Role::Product2) && !held(Role::Product1))
        throw KinetraError("Product-2 without Product-1 makes no project step");

    Project project;
    ProjectStep step;
    step.name = w.Title->text().toStdString();
    if (step.name.empty()) step.name = RunSettings::kDefaultTitle;
    for (Role role : kRoles) {
        const EntradaDato* row = rows[roleIndex(role)];
        if (!row->get_Estructura_Seleccionada()) continue;
        const std::string name = kSpeciesNames[roleIndex(role)];
        const fs::path file = fs::absolute(fs::path(localPath(row->filename))).lexically_normal();
        project.species.push_back({name, file, row->job, std::nullopt, std::nullopt});
        if (role == Role::React1 || role == Role::React2)
            step.reactants.push_back(name);
        else if (role == Role::TransitionState)
            step.ts = name;
        else
            step.products.push_back(name);
    }
    ProjectOptions& o = step.options;
    o.degeneracy = boxValue(w.Reaction_path_degeneracy, "Reaction path degeneracy");
    o.radius1Angstrom = boxValue(w.radius_react_1, "Radius of Reactant-1");
    o.radius2Angstrom = boxValue(w.radius_react_2, "Radius of Reactant-2");
    o.reactionDistanceAngstrom = boxValue(w.reaction_distance, "Reaction distance");
    o.cage = w.cage_efects->checkedId() == 1;
    o.diffusion = w.diffusion->checkedId() == 1;
    if (const std::string solvent = w.solvent->currentText().toStdString(); !solvent.empty())
        o.solvent = solvent;
    project.steps.push_back(std::move(step));
    project.indexNames();
    return project;
}

QString withProjectSuffix(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    return path + QStringLiteral(".toml");
}

Project projectToSave(Kinetra& w) {
    Project fromRows = windowProject(w);  // checks the rows and reads the boxes
    if (!w.openedProject) return fromRows;
    const OpenedProject& opened = *w.openedProject;
    Project project = opened.project;
    const ProjectStep& loaded = opened.project.steps[opened.step];
    ProjectStep& step = project.steps[opened.step];
    const ProjectStep& rowStep = fromRows.steps.front();
    const auto rows = rowsOf(w);
    step.reactants.clear();
    step.products.clear();
    for (Role role : kRoles) {
        const EntradaDato* row = rows[roleIndex(role)];
        if (!row->get_Estructura_Seleccionada()) continue;
        std::string name;
        if (rowHoldsProjectSpecies(w, role)) {
            name = opened.rows[roleIndex(role)]->species;
        } else {
            const ProjectSpecies& fresh = *fromRows.findSpecies(kSpeciesNames[roleIndex(role)]);
            name = newSpeciesName(project, fresh.file.string(), kSpeciesNames[roleIndex(role)]);
            project.species.push_back(fresh);
            project.species.back().name = name;
            project.indexNames();
        }
        if (role == Role::React1 || role == Role::React2)
            step.reactants.push_back(name);
        else if (role == Role::TransitionState)
            step.ts = name;
        else
            step.products.push_back(name);
    }
    step.name = rowStep.name;
    setStepOptions(step.options, rowStep.options, stepSettings(opened.project, loaded).run);
    project.indexNames();
    return project;
}

void saveProjectFile(Kinetra& w, const QString& path) {
    const std::string file = localPath(path);
    try {
        const Project project = projectToSave(w);
        const std::string text = writeProject(project, file);
        // What the file would be refused for is said before anything is written.
        Project written = parseProject(text, file);
        writeFileAtomically(file, text);
        if (w.openedProject) {
            // The saved file is the open project now; the rows hold its step.
            OpenedProject& opened = *w.openedProject;
            const ProjectStep& step = written.steps[opened.step];
            const auto rows = rowsOf(w);
            const auto species = stepSpecies(written, step);
            for (Role role : kRoles) {
                auto& kept = opened.rows[roleIndex(role)];
                const ProjectSpecies* s = species[roleIndex(role)];
                if (s == nullptr) {
                    kept.reset();
                    continue;
                }
                const bool same = rowHoldsProjectSpecies(w, role);
                const EntradaDato* row = rows[roleIndex(role)];
                if (!same) kept = OpenedProject::Row{};
                kept->species = s->name;
                kept->file = absolutePath(localPath(row->filename)).string();
                kept->job = row->job;
            }
            opened.project = std::move(written);
            opened.path = file;
        }
    } catch (const ProjectError& error) {
        std::vector<Notice> notices;
        for (const std::string& p : error.problems()) notices.push_back(errorNotice(p));
        w.messageLine->setNotices(notices);
        throw;
    } catch (const std::exception& error) {
        w.messageLine->setNotices({errorNotice(error.what(), "Save project")});
        throw;  // the menu entry's guard writes it to standard error
    }
    w.messageLine->setNotices({});
}

bool openProjectFile(Kinetra& w, const QString& path) {
    Project project;
    try {
        project = readProject(localPath(path));
    } catch (const ProjectError& error) {
        std::vector<Notice> notices;
        for (const std::string& p : error.problems()) notices.push_back(errorNotice(p));
        showProblems(w, notices);
        return false;
    }
    const ProjectStep& step = project.steps.front();
    const auto species = stepSpecies(project, step);
    // Every file is read and every job chosen before a row changes; each file once.
    std::array<std::optional<Species>, 5> chosen;
    std::array<std::optional<ProjectEnergy>, 5> energies;
    std::map<std::string, std::vector<EstructuraPtr>> jobsByFile;
    const auto jobsOf = [&jobsByFile](const std::string& file) -> const auto& {
        auto it = jobsByFile.find(file);
        if (it == jobsByFile.end()) it = jobsByFile.emplace(file, readJobs(file)).first;
        return it->second;
    };
    std::vector<Notice> errors;
    for (Role role : kRoles) {
        const ProjectSpecies* s = species[roleIndex(role)];
        if (s == nullptr) continue;
        const std::string file = s->file.string();
        try {
            chosen[roleIndex(role)] = chooseSpecies(jobsOf(file), file, s->job);
            if (s->energyFile) {
                const std::string energyFile = s->energyFile->string();
                const auto& jobs = jobsOf(energyFile);
                electronicEnergyOf(jobs, energyFile, s->energyJob);  // throws what it lacks
                energies[roleIndex(role)] = ProjectEnergy{jobs, energyFile, s->energyJob};
            }
        } catch (const std::exception& error) {
            errors.push_back(errorNotice(error.what(), std::string(roleLabel(role))));
        }
    }
    if (!errors.empty()) {
        showProblems(w, errors);
        return false;
    }
    setOptions(w, stepSettings(project, step).run);
    const auto rows = rowsOf(w);
    std::vector<Finding> findings;
    OpenedProject opened;
    for (Role role : kRoles) {
        EntradaDato* row = rows[roleIndex(role)];
        if (const auto& s = chosen[roleIndex(role)]) {
            row->setSpecies(*s);
            const auto found = checkSpecies(role, *s);
            findings.insert(findings.end(), found.begin(), found.end());
            opened.rows[roleIndex(role)] = OpenedProject::Row{
                species[roleIndex(role)]->name, s->file, s->job, energies[roleIndex(role)]};
        } else {
            row->clear();
        }
    }
    for (const Finding& finding : findings) std::cerr << findingLine(finding) << '\n';
    std::vector<Notice> notices = findingNotices(findings);
    const auto unused = unusedNotices(project, step);
    notices.insert(notices.end(), unused.begin(), unused.end());
    opened.project = std::move(project);
    opened.path = localPath(path);
    w.openedProject = std::move(opened);
    w.messageLine->setNotices(std::move(notices));
    w.projectOpened();
    return true;
}

bool rowHoldsProjectSpecies(const Kinetra& w, Role role) {
    if (!w.openedProject) return false;
    const auto& loaded = w.openedProject->rows[roleIndex(role)];
    const EntradaDato* row = rowsOf(w)[roleIndex(role)];
    if (!loaded || !row->get_Estructura_Seleccionada()) return false;
    return row->job == loaded->job &&
           absolutePath(localPath(row->filename)) == absolutePath(loaded->file);
}

bool rowsHoldProjectStep(const Kinetra& w) {
    if (!w.openedProject) return false;
    const auto rows = rowsOf(w);
    for (Role role : kRoles) {
        const bool filled = rows[roleIndex(role)]->get_Estructura_Seleccionada() != nullptr;
        const bool loaded = w.openedProject->rows[roleIndex(role)].has_value();
        if (loaded ? !rowHoldsProjectSpecies(w, role) : filled) return false;
    }
    return true;
}

const ProjectEnergy* rowEnergy(const Kinetra& w, Role role) {
    if (!rowHoldsProjectSpecies(w, role)) return nullptr;
    const auto& energy = w.openedProject->rows[roleIndex(role)]->energy;
    return energy ? &*energy : nullptr;
}

std::optional<StepSettings> projectStepSettings(const Kinetra& w) {
    if (!rowsHoldProjectStep(w)) return std::nullopt;
    const Project& project = w.openedProject->project;
    return stepSettings(project, project.steps[w.openedProject->step]);
}

bool projectSetsScale(const Kinetra& w) {
    if (!w.openedProject) return false;
    const Project& project = w.openedProject->project;
    return project.steps[w.openedProject->step].options.frequencyScale ||
           project.defaults.frequencyScale;
}

}  // namespace kinetra
