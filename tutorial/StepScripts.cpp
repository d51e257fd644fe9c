/*
 * Holds one program-wide map from script names to functions, filled by registration and read by
 * lookup.
 */
#include "tutorial/StepScripts.h"

#include <map>

namespace Root::Scripts {

namespace {
std::map<std::string, StepScript, std::less<>>& Registry() {
    // Built on first use, so registrars in other files can run at start-up in any order.
    static std::map<std::string, StepScript, std::less<>> scripts;
    return scripts;
}
}  // namespace

void RegisterStepScript(std::string name, StepScript script) { Registry()[std::move(name)] = script; }

StepScript FindStepScript(std::string_view name) {
    auto& scripts = Registry();
    auto it = scripts.find(name);
    return it == scripts.end() ? nullptr : it->second;
}

}  // namespace Root::Scripts
