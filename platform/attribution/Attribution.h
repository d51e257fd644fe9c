#pragma once
// Attribution stand-ins: events by token with revenue and parameters (one service), named events (the
// other). The local sink appends each event as one JSON line to "<data folder>/attribution/events.jsonl"
// and keeps the latest in memory for tests. Callbacks run on the main loop.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Json.h"
#include "platform/backend/ResponseControls.h"

namespace Platform::Attribution {

enum class AdjustEnvironment { Sandbox, Production };
enum class AdjustLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

struct AdjustEventSuccess {
    std::string message, timestamp, adid, eventToken, callbackId;
    std::optional<Engine::Json> jsonResponse;
};
struct AdjustEventFailure : AdjustEventSuccess {
    bool willRetry = false;
};
struct AdjustSessionSuccess {
    std::string message, timestamp, adid;
    std::optional<Engine::Json> jsonResponse;
};
struct AdjustSessionFailure : AdjustSessionSuccess {
    bool willRetry = false;
};

struct AdjustConfig {
    std::string appToken;
    AdjustEnvironment environment = AdjustEnvironment::Sandbox;
    AdjustLogLevel logLevel = AdjustLogLevel::Info;
    std::function<void(const std::string&)> logDelegate;
    std::function<void(const AdjustEventSuccess&)> eventSuccessDelegate;
    std::function<void(const AdjustEventFailure&)> eventFailureDelegate;
    std::function<void(const AdjustSessionSuccess&)> sessionSuccessDelegate;
    std::function<void(const AdjustSessionFailure&)> sessionFailureDelegate;
    std::function<void(const std::string&)> deferredDeeplinkDelegate;
    std::function<void(const Engine::Json&)> attributionChangedDelegate;
};

struct AdjustEvent {
    std::string eventToken;
    std::optional<double> revenue;
    std::string currency;
    std::string transactionId;
    std::string callbackId;
    std::vector<std::pair<std::string, std::string>> callbackParameters;
    std::vector<std::pair<std::string, std::string>> partnerParameters;
    explicit AdjustEvent(std::string token) : eventToken(std::move(token)) {}
    void setRevenue(double amount, std::string cur) {
        revenue = amount;
        currency = std::move(cur);
    }
    void addCallbackParameter(std::string k, std::string v) {
        callbackParameters.emplace_back(std::move(k), std::move(v));
    }
    void addPartnerParameter(std::string k, std::string v) {
        partnerParameters.emplace_back(std::move(k), std::move(v));
    }
};

class Adjust {
public:
    // A malformed app token (12 lower-case letters and digits) is refused with a log line, as the SDK does.
    static bool Start(AdjustConfig config);
    static bool IsStarted();
    // Before the start, events wait and are sent when it starts.
    static void TrackEvent(const AdjustEvent& event);
    static void TrackAdRevenue(const std::string& source, double revenueUsd);
    static Platform::Backend::ResponseControls& Controls();
};

class AppsFlyer {
public:
    static void SendEvent(const std::string& name, const std::map<std::string, std::string>& values = {});
};

// What reached the services, in order: {"service", "event", ...}.
std::filesystem::path EventFile();
std::vector<Engine::Json> RecentEvents();
void ClearRecent();

}  // namespace Platform::Attribution
