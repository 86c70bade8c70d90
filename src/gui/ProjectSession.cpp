// SPDX-License-Identifier: MIT
#include "ProjectSession.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <array>
#include <filesystem>
#include <iostream>
#include <map>

#include "Kinetra.h"
#include "io/AtomicFile.h"
#include "read_orca/ReadJobs.h"
#include "text/BoxNumber.h"
#include "text/NumberText.h"

namespace kinetra {
namespace {

namespace fs = std::filesystem;

// The species a saved project names, one per row.
constexpr const char* kSpeciesNames[] = {"react1", "react2", "ts", "prod1", "prod2"};
// Shared by the open and the save dialog; two semicolons separate the entries.
const QString kProjectFilter = QStringLiteral("Kinetra projects (*.toml);;All files (*)");

// The order must be that of Role and of kSpeciesNames, since roleIndex() is used as the index into
// all three.
std::array<EntradaDato*, 5> rowsOf(Kinetra& w) {
    return {w.React_1, w.React_2, w.trasition_rate, w.Product_1, w.product_2};
}

// Converts to the 8-bit file name encoding of the platform, the form the file functions here take.
std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Throws the same exception type again with the box's name in front, because the parser sees just
// the text and cannot say which of the four boxes was wrong.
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
    // One entry per role index. The two reactant roles share a list, as do the two product roles;
    // null marks the transition state, which is a single name and not a list.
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

// Writes the notices to standard error as well as to the message line, where they replace the
// earlier ones.
void showProblems(Kinetra& w, const std::vector<Notice>& notices) {
    for (const Notice& n : notices) std::cerr << n.line << '\n';
    w.messageLine->setNotices(notices);
}

// What the project sets that the window has no box for: kept in the file, not used here.
std::vector<Notice> unusedNotices(const Project& project, const ProjectStep& step) {
    // Collects warnings and changes nothing; openProjectFile() shows them after the species are
    // loaded.
    std::vector<Notice> notices;
    if (project.steps.size() > 1)
        notices.push_back(warningNotice("the project has " + std::to_string(project.steps.size()) +
                                        " steps; the window holds the first, '" + step.name +
                                        "' (kinetra-cli batch runs them all)"));
    const ProjectOptions& d = project.defaults;
    const ProjectOptions& o = step.options;
    // An option counts whether it is set in the project's defaults or in the step itself, and
    // however many are set, they give one warning together.
    const bool scanOptions = d.temperaturesK || o.temperaturesK || d.tunnelling || o.tunnelling ||
                             d.qrrho || o.qrrho || d.qhEnthalpy || o.qhEnthalpy || d.cutoffPerCm ||
                             o.cutoffPerCm || d.frequencyScale || o.frequencyScale ||
                             d.standardState || o.standardState || d.viscosityPaS || o.viscosityPaS;
    if (scanOptions)
        notices.push_back(warningNotice(
            "the window runs at the species' temperature: the project's temperatures and scan "
            "options are not used here"));
    // Goes through the roles, not the species list of the project, so a species that the first
    // step does not use gives no warning.
    for (const ProjectSpecies* s : stepSpecies(project, step))
        if (s != nullptr && s->energyFile)
            notices.push_back(warningNotice("species '" + s->name +
                                            "': the window does not use "
                                            "its energy file"));
    return notices;
}

// The buttons have id 1 for yes and 0 for no, the same ids that windowProject() reads back through
// checkedId().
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
    // Comes last, so that it runs with the diffusion choice and the solvent already in place.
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

// Builds a project of one step from what the window holds, without changing the window. React-1,
// the transition state and the structures' files are needed, products are optional. With React-1,
// the transition state and Product-1 loaded, the species are react1, ts and prod1, the reactants
// hold react1 and the products prod1. Throws when a role is missing or a box cannot be read.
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
        // Makes the path absolute against the current directory and then folds its dots, so
        // "/a/b/../c.log" becomes "/a/c.log". The folding works on the text alone and does not
        // look at the disk.
        const fs::path file = fs::absolute(fs::path(localPath(row->filename))).lexically_normal();
        project.species.push_back({name, file, row->job, std::nullopt, std::nullopt});
        // The roles are visited in order, so the first reactant or product is stored before the
        // second and stepSpecies() finds them at the same positions on opening.
        if (role == Role::React1 || role == Role::React2)
            step.reactants.push_back(name);
        else if (role == Role::TransitionState)
            step.ts = name;
        else
            step.products.push_back(name);
    }
    ProjectOptions& o = step.options;
    // The four boxes are read even when diffusion is off, so an unreadable radius stops the save
    // in that case too.
    o.degeneracy = boxValue(w.Reaction_path_degeneracy, "Reaction path degeneracy");
    o.radius1Angstrom = boxValue(w.radius_react_1, "Radius of Reactant-1");
    o.radius2Angstrom = boxValue(w.radius_react_2, "Radius of Reactant-2");
    o.reactionDistanceAngstrom = boxValue(w.reaction_distance, "Reaction distance");
    o.cage = w.cage_efects->checkedId() == 1;
    o.diffusion = w.diffusion->checkedId() == 1;
    if (const std::string solvent = w.solvent->currentText().toStdString(); !solvent.empty())
        o.solvent = solvent;
    project.steps.push_back(std::move(step));
    // Comes after the last species and step are added, so that the index covers them.
    project.indexNames();
    return project;
}

// Builds the text, parses it as a trial and then writes it, so a project that would be refused on
// opening never replaces an earlier file. Failures are shown on the message line and thrown on to
// the caller; success clears the line.
void saveProjectFile(Kinetra& w, const QString& path) {
    const std::string file = localPath(path);
    try {
        const std::string text = writeProject(windowProject(w), file);
        // What the file would be refused for is said before anything is written.
        parseProject(text, file);
        writeFileAtomically(file, text);
    } catch (const ProjectError& error) {
        // This exception carries a list of problems, and each gets a notice of its own instead of
        // one joined text.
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

// Works in two phases: it reads the project and all its species first, and touches the options and
// the rows after that succeeded. On false the window keeps its contents and just the message line
// has changed.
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
    // These pointers lead into the project, which therefore has to stay alive and unchanged until
    // the function ends.
    const auto species = stepSpecies(project, step);
    // Every file is read and every job chosen before a row changes.
    std::array<std::optional<Species>, 5> chosen;
    // Several roles may name the same output file with different jobs; the file is then read once
    // and its jobs are shared.
    std::map<std::string, std::vector<EstructuraPtr>> jobsByFile;
    std::vector<Notice> errors;
    for (Role role : kRoles) {
        const ProjectSpecies* s = species[roleIndex(role)];
        if (s == nullptr) continue;
        const std::string file = s->file.string();
        try {
            auto it = jobsByFile.find(file);
            // A read that throws stores nothing, so another role with the same file tries again
            // and reports the failure under its own label.
            if (it == jobsByFile.end()) it = jobsByFile.emplace(file, readJobs(file)).first;
            chosen[roleIndex(role)] = chooseSpecies(it->second, file, s->job);
        } catch (const std::exception& error) {
            // Keeps going after a failure, so that the user sees the problems of all five roles at
            // once.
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
    for (Role role : kRoles) {
        EntradaDato* row = rows[roleIndex(role)];
        if (const auto& s = chosen[roleIndex(role)]) {
            // The check runs on the species just put into the row; its findings are collected and
            // do not stop the loading.
            row->setSpecies(*s);
            const auto found = checkSpecies(role, *s);
            findings.insert(findings.end(), found.begin(), found.end());
        } else {
            // A role the project leaves empty must be emptied here too, or a structure from before
            // would be mixed into the opened step.
            row->clear();
        }
    }
    for (const Finding& finding : findings) std::cerr << findingLine(finding) << '\n';
    std::vector<Notice> notices = findingNotices(findings);
    // These are added after the findings went to standard error, so they appear on the message
    // line alone, below the findings.
    const auto unused = unusedNotices(project, step);
    notices.insert(notices.end(), unused.begin(), unused.end());
    w.messageLine->setNotices(std::move(notices));
    return true;
}

}  // namespace kinetra
