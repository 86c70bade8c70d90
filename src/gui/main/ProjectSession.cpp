// SPDX-License-Identifier: MIT
#include "main/ProjectSession.h"

#include <QFileDialog>
#include <QFileInfo>
#include <filesystem>
#include <map>

#include "io/AtomicFile.h"
#include "kinetics/ScanInputs.h"
#include "read/ReadJobs.h"

namespace kinetra {
namespace {

namespace fs = std::filesystem;

// The species a saved project names, one per row.
constexpr const char* kSpeciesNames[] = {"react1", "react2", "ts", "prod1", "prod2"};
// Both file dialogs use this one filter, so a project saved under a name without the suffix shows
// only under its second entry. withProjectSuffix is there for such names.
const QString kProjectFilter = QStringLiteral("Kinetra projects (*.toml);;All files (*)");

// A saved box is named in front of the reader's message.
double boxValue(const MainWindowInputs& inputs, NumberBox box) {
    try {
        return inputs.number(box);
    } catch (const NumberBoxError& error) {
        throw BoxNumberError(std::string(numberBoxLabel(box)) + ": " + error.what());
    }
}

// The step's species by role, null for an empty role.
std::array<const ProjectSpecies*, 5> stepSpecies(const Project& project, const ProjectStep& step) {
    // The pointers lead into `project`, so they hold only while it lives and its species list is
    // neither grown nor replaced.
    std::array<const ProjectSpecies*, 5> out{};
    const std::vector<std::string>* lists[] = {&step.reactants, &step.reactants, nullptr,
                                               &step.products, &step.products};
    for (Role role : kRoles) {
        // The roles count React-1 as 0, React-2 as 1, the transition state as 2, Product-1 as 3
        // and Product-2 as 4. A remainder of 0 therefore picks a list's first name and any other
        // remainder its second: Product-2 gives 4 % 3 = 1. A list too short for that leaves the
        // role null, and names past the second are not looked at.
        const std::size_t i = roleIndex(role);
        if (lists[i] == nullptr)
            out[i] = project.findSpecies(step.ts);
        else if (const std::size_t at = i % 3 == 0 ? 0 : 1; at < lists[i]->size())
            out[i] = project.findSpecies((*lists[i])[at]);
    }
    return out;
}

// Reactants and products are appended, so the order of the calls decides which row a species
// returns to. Callers go through kRoles and start from empty lists; the transition state is simply
// overwritten.
void addToStep(ProjectStep& step, Role role, const std::string& name) {
    if (role == Role::React1 || role == Role::React2)
        step.reactants.push_back(name);
    else if (role == Role::TransitionState)
        step.ts = name;
    else
        step.products.push_back(name);
}

Notice warningNotice(const std::string& message) {
    return {Severity::Warning, message, "warning: " + message};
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
    // One notice covers all these options, whether the project's defaults or the step itself sets
    // them.
    if (scanOptions)
        notices.push_back(warningNotice(
            "the main window runs at the species' temperature; the project's temperatures and "
            "scan options are taken by View > Kinetics over temperature"));
    // This goes by role, so a species that fills two roles is named twice.
    for (const ProjectSpecies* s : stepSpecies(project, step))
        if (s != nullptr && s->energyFile)
            notices.push_back(warningNotice(
                "species '" + s->name +
                "': the main window's run takes its frequency job's energy; the Kinetics and "
                "Thermochemistry windows take its energy file"));
    return notices;
}

// A relative path is taken from the current directory. The tidying works on the text alone, so
// "/data/run/../ts.log" becomes "/data/ts.log" without following links or needing the file to
// exist.
fs::path absolutePath(const std::string& file) {
    return fs::absolute(fs::path(file)).lexically_normal();
}

// A name no species of the project has: the file's stem, or `fallback`, then -2, -3 ...
std::string newSpeciesName(const Project& project, const std::string& file, const char* fallback) {
    // With "/data/ts.log" the base is "ts"; if the project already has "ts" and "ts-2", the loop
    // ends with "ts-3". The lookup must know every species added so far, so the caller indexes the
    // names again after each addition.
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
    // If the defaults give 1 and the box still reads 1, the step keeps no key of its own; if the
    // box reads 2, the step gets 2. An absent window value changes nothing.
    if (window && *window != given) own = window;
}

// `given` must be the settings in force when the step was loaded, defaults included. Comparing
// with the step's own keys instead would copy every inherited default into the step.
void setStepOptions(ProjectOptions& own, const ProjectOptions& window, const RunSettings& given) {
    keepOrSet(own.degeneracy, window.degeneracy, given.degeneracy);
    keepOrSet(own.radius1Angstrom, window.radius1Angstrom, given.radius1);
    keepOrSet(own.radius2Angstrom, window.radius2Angstrom, given.radius2);
    keepOrSet(own.reactionDistanceAngstrom, window.reactionDistanceAngstrom, given.distance);
    keepOrSet(own.cage, window.cage, given.cage);
    keepOrSet(own.diffusion, window.diffusion, given.diffusion);
    // keepOrSet would skip an absent value, but for the solvent absent means an empty box. The
    // comparison is therefore made on text, and emptying the box removes the step's own key.
    if (window.solvent.value_or("") != given.solvent) own.solvent = window.solvent;
}

// A project's step fills the rows in order, so a gap would move a species to another row.
void checkRowsMakeAStep(const MainWindowInputs& inputs) {
    if (!inputs[Role::TransitionState] || !inputs[Role::React1])
        throw KinetraError("a project step needs React-1 and the transition state");
    if (inputs[Role::React2] && !inputs[Role::React1])
        throw KinetraError("React-2 without React-1 makes no project step");
    // Products are appended in row order, so a lone Product-2 would be the first name in the list
    // and come back as Product-1.
    if (inputs[Role::Product2] && !inputs[Role::Product1])
        throw KinetraError("Product-2 without Product-1 makes no project step");
}

// Each number and flag is filled in whether or not the user touched it; setStepOptions decides
// later which of them a step needs. The first box that does not read as a number ends the save
// with an exception.
ProjectOptions windowOptions(const MainWindowInputs& inputs) {
    ProjectOptions o;
    o.degeneracy = boxValue(inputs, NumberBox::Degeneracy);
    o.radius1Angstrom = boxValue(inputs, NumberBox::Radius1);
    o.radius2Angstrom = boxValue(inputs, NumberBox::Radius2);
    o.reactionDistanceAngstrom = boxValue(inputs, NumberBox::Distance);
    o.cage = inputs.cage;
    o.diffusion = inputs.diffusion;
    if (!inputs.solvent.empty()) o.solvent = inputs.solvent;
    return o;
}

// The open project as the file just written holds it: each row's entry renamed to its species
// there, and taken from the row where the row holds something the project did not give it.
OpenedProject savedProject(const MainWindowInputs& inputs, const OpenedProject& before,
                           Project written, const std::string& file) {
    // Starting from a copy keeps the step index, which still fits because saving replaces that
    // step in place and neither adds nor removes steps.
    OpenedProject saved = before;
    const auto species = stepSpecies(written, written.steps[saved.step]);
    for (Role role : kRoles) {
        auto& kept = saved.rows[roleIndex(role)];
        const ProjectSpecies* s = species[roleIndex(role)];
        if (s == nullptr) {
            kept.reset();
            continue;
        }
        // A blank entry drops the energy data of the species that was there before, which would
        // otherwise be attached to the new file. This has to be asked of `before`, as `saved` is
        // being changed row by row.
        if (!rowHoldsProjectSpecies(&before, inputs, role)) kept = OpenedProject::Row{};
        kept->species = s->name;
        kept->file = absolutePath(inputs[role]->file).string();
        kept->job = inputs[role]->job;
    }
    // The species pointers lead into `written`, so it is moved only after the last row has used
    // them.
    saved.project = std::move(written);
    saved.path = file;
    return saved;
}

// On failure the returned project is empty and may not have a step to look at, so the caller must
// check `problems` before using it.
Project readProjectOrSay(const std::string& path, std::vector<Notice>& problems) {
    try {
        return readProject(path);
    } catch (const ProjectError& error) {
        for (const std::string& p : error.problems()) problems.push_back(errorNotice(p));
        return {};
    }
}

// Every file of the step is read and every job chosen, each file once; a failure is said by
// the role it would have filled.
void readStepFiles(const std::array<const ProjectSpecies*, 5>& species, LoadedStep& loaded,
                   std::vector<Notice>& problems) {
    std::map<std::string, std::vector<EstructuraPtr>> jobsByFile;
    // The map keeps its entries in place as it grows, so a list returned here stays valid while a
    // second file is read. When readJobs throws, nothing is stored, and another role that names
    // the same file tries it again and reports its own problem.
    const auto jobsOf = [&jobsByFile](const std::string& file) -> const auto& {
        auto it = jobsByFile.find(file);
        if (it == jobsByFile.end()) it = jobsByFile.emplace(file, readJobs(file)).first;
        return it->second;
    };
    for (Role role : kRoles) {
        const ProjectSpecies* s = species[roleIndex(role)];
        if (s == nullptr) continue;
        const std::string file = s->file.string();
        // The catch is inside the loop, so one bad file does not hide the problems of the roles
        // after it. A role that fails at its energy file may already have its species filled in,
        // which is why the caller discards the whole result when there is any problem.
        try {
            const Species chosen = chooseSpecies(jobsOf(file), file, s->job);
            loaded.species[roleIndex(role)] = chosen;
            std::optional<ProjectEnergy> energy;
            if (s->energyFile) {
                const std::string energyFile = s->energyFile->string();
                const auto& jobs = jobsOf(energyFile);
                // Throws what it lacks.
                electronicEnergyOf(jobs, energyFile, s->energyJob, s->energyMethod.value_or(""));
                energy =
                    ProjectEnergy{jobs, energyFile, s->energyJob, s->energyMethod.value_or("")};
            }
            loaded.opened.rows[roleIndex(role)] =
                OpenedProject::Row{s->name, chosen.file, chosen.job, std::move(energy)};
        } catch (const std::exception& error) {
            problems.push_back(errorNotice(error.what(), std::string(roleLabel(role))));
        }
    }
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

QString withProjectSuffix(const QString& path) {
    // An empty path means the dialog was cancelled and must stay empty. "run" becomes "run.toml",
    // while "run.txt" is left alone, and so is "run.v2", whose "v2" counts as a suffix.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    return path + QStringLiteral(".toml");
}

Project windowProject(const MainWindowInputs& inputs) {
    checkRowsMakeAStep(inputs);
    Project project;
    ProjectStep step;
    step.name = inputs.title.empty() ? RunSettings::kDefaultTitle : inputs.title;
    for (Role role : kRoles) {
        const auto& held = inputs[role];
        if (!held) continue;
        const std::string name = kSpeciesNames[roleIndex(role)];
        ProjectSpecies species;
        species.name = name;
        species.file = absolutePath(held->file);
        species.job = held->job;
        project.species.push_back(std::move(species));
        addToStep(step, role, name);
    }
    step.options = windowOptions(inputs);
    project.steps.push_back(std::move(step));
    // The names are indexed once all species are in, since projectToSave looks them up by name
    // with findSpecies.
    project.indexNames();
    return project;
}

Project projectToSave(const MainWindowInputs& inputs, const OpenedProject* opened) {
    Project fromRows = windowProject(inputs);  // checks the rows and reads the boxes
    if (!opened) return fromRows;
    Project project = opened->project;
    // `loaded` is the step in the opened project, not in the copy, so it still shows the original
    // settings when the options are compared below, after `step` has been changed.
    const ProjectStep& loaded = opened->project.steps[opened->step];
    ProjectStep& step = project.steps[opened->step];
    const ProjectStep& rowStep = fromRows.steps.front();
    // addToStep appends, so the old names must go first. The transition state needs no clearing,
    // because windowProject has already refused rows without one.
    step.reactants.clear();
    step.products.clear();
    for (Role role : kRoles) {
        if (!inputs[role]) continue;
        std::string name;
        if (rowHoldsProjectSpecies(opened, inputs, role)) {
            name = opened->rows[roleIndex(role)]->species;
        } else {
            const ProjectSpecies& fresh = *fromRows.findSpecies(kSpeciesNames[roleIndex(role)]);
            // The name is checked against the whole opened project, so a new file never takes over
            // a species that other steps may use. The species it replaces in this step stays in
            // the project.
            name = newSpeciesName(project, fresh.file.string(), kSpeciesNames[roleIndex(role)]);
            project.species.push_back(fresh);
            project.species.back().name = name;
            // Without this, two new rows with files of the same stem could be given the same name.
            project.indexNames();
        }
        addToStep(step, role, name);
    }
    step.name = rowStep.name;
    setStepOptions(step.options, rowStep.options, stepSettings(opened->project, loaded).run);
    project.indexNames();
    return project;
}

std::optional<OpenedProject> saveProject(const MainWindowInputs& inputs,
                                         const OpenedProject* opened, const std::string& file) {
    const Project project = projectToSave(inputs, opened);
    const std::string text = writeProject(project, file);
    // What the file would be refused for is said before anything is written.
    Project written = parseProject(text, file);
    // If the write throws, no new state is returned, and the caller's opened project still
    // describes what it held before.
    writeFileAtomically(file, text);
    if (!opened) return std::nullopt;
    return savedProject(inputs, *opened, std::move(written), file);
}

std::optional<LoadedStep> loadProjectStep(const std::string& path, std::vector<Notice>& problems) {
    Project project = readProjectOrSay(path, problems);
    // `problems` must arrive empty, since anything already in it counts as a failure here.
    if (!problems.empty()) return std::nullopt;
    const ProjectStep& step = project.steps.front();
    const auto species = stepSpecies(project, step);
    LoadedStep loaded;
    readStepFiles(species, loaded, problems);
    if (!problems.empty()) return std::nullopt;
    loaded.options = stepSettings(project, step).run;
    for (Role role : kRoles)
        if (const auto& s = loaded.species[roleIndex(role)]) {
            const auto found = checkSpecies(role, *s);
            loaded.findings.insert(loaded.findings.end(), found.begin(), found.end());
        }
    // `step` and `species` refer into `project`, so everything that reads them comes before the
    // move below.
    loaded.unused = unusedNotices(project, step);
    loaded.opened.project = std::move(project);
    loaded.opened.path = path;
    return loaded;
}

}  // namespace kinetra
