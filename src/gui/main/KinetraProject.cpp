// SPDX-License-Identifier: MIT
// File > Open project... and Save project...: the project session's reads and writes, and what
// the window shows of them.

#include <QFile>
#include <iostream>

#include "analysis/EnergyProfileWindow.h"
#include "main/Kinetra.h"
#include "main/ProjectSession.h"
#include "widgets/MessageLine.h"

namespace kinetra {

namespace {

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

bool Kinetra::openProject(const QString& path) {
    std::vector<Notice> problems;
    std::optional<LoadedStep> loaded = loadProjectStep(localPath(path), problems);
    if (!loaded) {
        for (const Notice& n : problems) std::cerr << n.line << '\n';
        messageLine_->setNotices(problems);
        return false;
    }
    setOptions(loaded->options);
    EntradaDato* rows[] = {React_1, React_2, trasition_rate, Product_1, product_2};
    for (Role role : kRoles) {
        if (const auto& species = loaded->species[roleIndex(role)])
            rows[roleIndex(role)]->setSpecies(*species);
        else
            rows[roleIndex(role)]->clear();
    }
    for (const Finding& finding : loaded->findings) std::cerr << findingLine(finding) << '\n';
    std::vector<Notice> notices = findingNotices(loaded->findings);
    notices.insert(notices.end(), loaded->unused.begin(), loaded->unused.end());
    messageLine_->setNotices(std::move(notices));
    // The analysis windows show nothing of the project before: the kinetics and thermochemistry
    // windows follow projectOpened, the energy profile lists the runs made from now on.
    projectFirstRun_ = Ejecuciones.size();
    if (profileWindow_) profileWindow_->startOver();
    model_->openProject(std::move(loaded->opened));
    return true;
}

void Kinetra::saveProject(const QString& path) {
    const auto& opened = model_->openedProject();
    try {
        auto saved = kinetra::saveProject(inputs(), opened ? &*opened : nullptr, localPath(path));
        if (saved) model_->updateProject(std::move(*saved));
    } catch (const ProjectError& error) {
        std::vector<Notice> notices;
        for (const std::string& p : error.problems()) notices.push_back(errorNotice(p));
        messageLine_->setNotices(notices);
        throw;
    } catch (const std::exception& error) {
        messageLine_->setNotices({errorNotice(error.what(), "Save project")});
        throw;  // the menu entry's guard writes it to standard error
    }
    messageLine_->setNotices({});
}

}  // namespace kinetra
