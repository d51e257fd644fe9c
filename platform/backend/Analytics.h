#pragma once
// Analytics stand-in: named events with typed parameters and user properties. The local sink appends one
// JSON object per line to "<data folder>/analytics/events.jsonl" (what a developer reads) and keeps the
// latest events in memory for tests. With collection off nothing is recorded.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace Platform::Backend {

using ParameterValue = std::variant<std::string, std::int64_t, double>;

struct Parameter {
    std::string name;
    ParameterValue value;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<Parameter> parameters;
    const ParameterValue* Find(const std::string& param) const;
};

class Analytics {
public:
    static void SetAnalyticsCollectionEnabled(bool enabled);
    static bool CollectionEnabled();
    static void LogEvent(const std::string& name, std::vector<Parameter> parameters = {});
    static void SetUserProperty(const std::string& name, const std::string& value);

    static std::filesystem::path EventFile();
    static std::vector<AnalyticsEvent> RecentEvents();
    static std::map<std::string, std::string> UserProperties();
    static void ClearRecent();
};

}  // namespace Platform::Backend
