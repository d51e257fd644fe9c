/*
 * Runs the step scripts an event names, then its run-time listeners, and converts the names to and
 * from JSON. Reading checks each name against the registry, so scripts must be registered before
 * an asset is read.
 */
#include "tutorial/EditorEvent.h"

#include "engine/base/Json.h"
#include "tutorial/StepScripts.h"
#include "tutorial/TutorialData.h"

namespace Root::Scripts {

void EditorEvent::Invoke(TutorialData& owner) {
    // A copy: a script may rewrite the asset's events while it runs.
    const std::vector<std::string> names = persistent;
    for (const std::string& name : names)
        if (StepScript script = FindStepScript(name)) script(owner);
    // Comes last, so a script that calls RemoveAllListeners drops an earlier showing's listeners
    // before they can run.
    runtime_.Invoke();
}

}  // namespace Root::Scripts

namespace Engine {

void JsonCodec<Root::Scripts::EditorEvent>::Read(const Json& j, Root::Scripts::EditorEvent& v, ReadContext& c) {
    std::vector<std::string> names;
    const std::size_t n = ReadArraySize(j, c);
    for (std::size_t i = 0; i < n; ++i) {
        std::string name;
        ReadString(ArrayElement(j, i), name, c);
        if (!Root::Scripts::FindStepScript(name)) c.Fail("unknown step script '" + name + "'");
        names.push_back(std::move(name));
    }
    // Replaces the names as a whole; run-time listeners already on v stay.
    v.persistent = std::move(names);
}

Json JsonCodec<Root::Scripts::EditorEvent>::Write(const Root::Scripts::EditorEvent& v, WriteContext& c) {
    return Detail::WriteField(v.persistent, c);
}

}  // namespace Engine
