/*
 * Each event or property becomes one JSON object that is appended to the event file and mirrored
 * in a single process-wide state, from which the query methods return copies. LogEvent appends
 * before it updates memory, so an append that throws leaves the recent list unchanged. ClearRecent
 * empties the memory list and leaves the file alone.
 */
#include "platform/backend/Analytics.h"

#include <deque>

#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/StaticReset.h"
#include "engine/core/Application.h"
#include "platform/JsonLines.h"

namespace Platform::Backend {
namespace {
struct State {
    bool collection = true;
    std::deque<AnalyticsEvent> recent;
    std::map<std::string, std::string> properties;
};
State& S() {
    static State s;
    return s;
}
// Assigning a fresh State switches collection back on as well as emptying both containers.
Engine::StaticReset reset{[] { S() = State{}; }};
constexpr std::size_t kRecent = 500;

Engine::Json ToJson(const ParameterValue& v) {
    return std::visit([](auto& x) { return Engine::Json(x); }, v);
}
}  // namespace

// The pointer leads into this event's own vector, so it must not outlive the event; with a
// repeated name the first match wins.
const ParameterValue* AnalyticsEvent::Find(const std::string& param) const {
    for (auto& p : parameters)
        if (p.name == param) return &p.value;
    return nullptr;
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) { S().collection = enabled; }
bool Analytics::CollectionEnabled() { return S().collection; }

std::filesystem::path Analytics::EventFile() {
    return std::filesystem::path(Engine::Application::persistentDataPath()) / "analytics" / "events.jsonl";
}

void Analytics::LogEvent(const std::string& name, std::vector<Parameter> parameters) {
    auto& s = S();
    if (!s.collection) return;
    Engine::Json line = Engine::Json::object();
    line["time"] = Engine::Clock::UtcNowTicks();
    line["event"] = name;
    Engine::Json params = Engine::Json::object();
    for (auto& p : parameters) params[p.name] = ToJson(p.value);
    line["params"] = std::move(params);
    AppendJsonLine(EventFile(), line);
    s.recent.push_back({name, std::move(parameters)});
    // The 501st event pushes out the oldest, leaving 500.
    if (s.recent.size() > kRecent) s.recent.pop_front();
}

void Analytics::SetUserProperty(const std::string& name, const std::string& value) {
    auto& s = S();
    if (!s.collection) return;
    s.properties[name] = value;
    Engine::Json line = Engine::Json::object();
    line["time"] = Engine::Clock::UtcNowTicks();
    line["user_property"] = name;
    line["value"] = value;
    AppendJsonLine(EventFile(), line);
}

std::vector<AnalyticsEvent> Analytics::RecentEvents() { return {S().recent.begin(), S().recent.end()}; }
std::map<std::string, std::string> Analytics::UserProperties() { return S().properties; }
void Analytics::ClearRecent() { S().recent.clear(); }

}  // namespace Platform::Backend
