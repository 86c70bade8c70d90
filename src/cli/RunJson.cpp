// SPDX-License-Identifier: MIT
#include "RunJson.h"

#include <cmath>

namespace kinetra::cli {

nlohmann::ordered_json jsonNumber(double value) {
    // JSON has no NaN or infinity. Making it null here means the value tree itself holds null, for
    // callers that use it without dumping it to text.
    if (!std::isfinite(value)) return nullptr;
    return value;
}

namespace {

// Null when the role was given no file, as for a second reactant that is not there.
nlohmann::ordered_json source(const std::optional<JobSource>& job) {
    if (!job) return nullptr;
    nlohmann::ordered_json j;
    j["file"] = job->path;
    // Both branches are wrapped so that the conditional has one type. The key is written even
    // without a job number, as null.
    j["job"] = job->job ? nlohmann::ordered_json(*job->job) : nlohmann::ordered_json(nullptr);
    return j;
}

// The values of a structure that a run reads, as read (NaN when the file had none).
nlohmann::ordered_json structure(const Estructura& s, const std::optional<JobSource>& job) {
    nlohmann::ordered_json j;
    j["source"] = source(job);
    j["zpe"] = jsonNumber(s.zpe.getValue());
    j["eH_ts"] = jsonNumber(s.eH_ts.getValue());
    j["Thermal_Free_Enthalpies"] = jsonNumber(s.Thermal_Free_Enthalpies.getValue());
    j["temp"] = jsonNumber(s.temp.getValue());
    j["frecNeg"] = jsonNumber(s.frecNeg.getValue());
    return j;
}

// Every structure pointer is dereferenced, so the run must hold all five, even for roles with no
// source. The keys repeat the member names letter for letter, odd spellings included; correcting
// one changes the output that readers of the JSON look up.
nlohmann::ordered_json inputs(const Ejecucion& run, const RunOptions& o) {
    nlohmann::ordered_json j;
    j["title"] = run.title;
    j["React_1"] = structure(*run.React_1, o[Role::React1]);
    j["React_2"] = structure(*run.React_2, o[Role::React2]);
    j["trasition_rate"] = structure(*run.trasition_rate, o[Role::TransitionState]);
    j["Product_1"] = structure(*run.Product_1, o[Role::Product1]);
    j["product_2"] = structure(*run.product_2, o[Role::Product2]);
    j["cage_efects"] = run.cage_efects;
    j["diffusion"] = run.diffusion;
    j["solvent"] = run.solvent;
    j["visc"] = jsonNumber(run.visc());
    j["radius_1"] = jsonNumber(run.radius_1);
    j["radius_2"] = jsonNumber(run.radius_2);
    j["reaction_distance"] = jsonNumber(run.reaction_distance);
    j["degeneracy"] = jsonNumber(run.degeneracy);
    j["PrintData"] = run.PrintData;
    return j;
}

// Numbers pass through jsonNumber, so a result that is not finite stays in the object as null
// instead of vanishing.
nlohmann::ordered_json results(const Ejecucion& run) {
    nlohmann::ordered_json j;
    j["pathway"] = run.pathway;
    j["frequency_negative"] = jsonNumber(run.frequency_negative);
    j["temp"] = jsonNumber(run.temp);
    j["dH_react"] = jsonNumber(run.dH_react);
    j["dHact"] = jsonNumber(run.dHact);
    j["Zreact"] = jsonNumber(run.Zreact);
    j["Zact"] = jsonNumber(run.Zact);
    j["Greact"] = jsonNumber(run.Greact);
    j["Gact"] = jsonNumber(run.Gact);
    j["rateCte"] = jsonNumber(run.rateCte);
    j["ejecutable"] = run.ejecutable;
    return j;
}

// Gives an absent text one form, null, so a reader need not also test for "".
nlohmann::ordered_json text(const std::string& value) {
    if (value.empty()) return nullptr;
    return value;
}

nlohmann::ordered_json diagnostics(const std::vector<Finding>& findings) {
    // Starts as an array so that no findings gives [] and not null.
    auto list = nlohmann::ordered_json::array();
    for (const Finding& f : findings) {
        nlohmann::ordered_json j;
        j["severity"] = std::string(severityName(f.severity));
        j["code"] = f.code;
        // Null both when the finding has no role and when the label is empty.
        j["role"] = f.role ? text(std::string(roleLabel(*f.role))) : nullptr;
        j["file"] = text(f.file);
        j["message"] = f.message;
        list.push_back(std::move(j));
    }
    return list;
}

}  // namespace

// The way in for code outside this file, giving the same list that runJson puts under
// "diagnostics".
nlohmann::ordered_json findingsJson(const std::vector<Finding>& findings) {
    return diagnostics(findings);
}

nlohmann::ordered_json runJson(const Ejecucion& run, const RunOptions& options,
                               const std::vector<Finding>& findings) {
    // ordered_json keeps insertion order, so the order of these assignments is the order in the
    // output.
    nlohmann::ordered_json j;
    j["inputs"] = inputs(run, options);
    j["results"] = results(run);
    const tst& t = run.CalcularTunel;
    // nlohmann reads a braced list of pairs that each start with a string as an object, so this
    // gives four keys, not an array of arrays.
    j["CalcularTunel"] = {{"ALPH1", jsonNumber(t.ALPH1)},
                          {"ALPH2", jsonNumber(t.ALPH2)},
                          {"U", jsonNumber(t.U)},
                          {"G", jsonNumber(t.G)}};
    j["diagnostics"] = diagnostics(findings);
    return j;
}

std::string runJsonText(const Ejecucion& run, const RunOptions& options,
                        const std::vector<Finding>& findings) {
    // Indents by two and leaves non-ASCII characters unescaped. With `replace`, bytes that are not
    // valid UTF-8, as a file path may hold, become the replacement character; the default handler
    // would throw and lose the whole output.
    return runJson(run, options, findings)
               .dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
           "\n";
}

}  // namespace kinetra::cli
