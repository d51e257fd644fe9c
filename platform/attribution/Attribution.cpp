/*
 * Records attribution events as JSON lines in a file and in a bounded list in memory, and reports
 * the outcome through the delegates of the config. Start checks the token, keeps the config,
 * records the session and then sends the events that came in before it. Send records an event
 * first and only then asks for its answer, so the record does not depend on the outcome. Ad
 * revenue and AppsFlyer events are only recorded: they need no start and get no answer.
 */
#include "platform/attribution/Attribution.h"

#include <cctype>
#include <deque>

#include <fmt/format.h>
#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/Application.h"
#include "platform/JsonLines.h"
#include "platform/backend/MainLoopAnswers.h"

namespace Platform::Attribution {
namespace {
struct State {
    bool started = false;
    AdjustConfig config;
    std::vector<AdjustEvent> waiting;
    std::deque<Engine::Json> recent;
    Platform::Backend::ResponseControls controls;
};
// The state is built on first use, so it is ready whichever static initialiser asks for it first.
State& S() {
    static State s;
    return s;
}
Engine::StaticReset reset{[] { S() = State{}; }};

void Record(Engine::Json line) {
    line["time"] = Engine::Clock::UtcNowTicks();
    AppendJsonLine(EventFile(), line);
    auto& s = S();
    s.recent.push_back(std::move(line));
    // The list keeps the latest 500 lines: adding number 501 drops the oldest. The file is not
    // shortened.
    if (s.recent.size() > 500) s.recent.pop_front();
}

bool ValidToken(const std::string& t, std::size_t len) {
    if (t.size() != len) return false;
    // The casts matter because the character functions are undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    for (char c : t)
        if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)))) return false;
    return true;
}

std::string Timestamp() {
    auto d = Engine::DateTime::UtcNow();
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", d.Year(), d.Month(), d.Day(), d.Hour(), d.Minute(),
                       d.Second());
}

// One answer of the service: the success record, or the failure record (which carries a retry flag).
template <class Ok, class Bad, class Fill>
void Report(const std::string* fail, const char* okMessage, Fill&& fill, const std::function<void(const Ok&)>& onOk,
            const std::function<void(const Bad&)>& onBad) {
    // A null fail means success. Both branches call the same fill, which may take the success
    // record by reference because the failure records derive from it.
    if (fail) {
        Bad b;
        b.message = *fail;
        b.timestamp = Timestamp();
        b.willRetry = true;
        fill(b);
        if (onBad) onBad(b);
    } else {
        Ok o;
        o.message = okMessage;
        o.timestamp = Timestamp();
        o.adid = "local";
        fill(o);
        if (onOk) onOk(o);
    }
}

void Send(const AdjustEvent& e) {
    Engine::Json line = {{"service", "adjust"}, {"event", e.eventToken}};
    // This tests whether a revenue was given, not its value: a revenue of 0 is still written, and
    // a currency without a revenue is left out.
    if (e.revenue) {
        line["revenue"] = *e.revenue;
        line["currency"] = e.currency;
    }
    if (!e.transactionId.empty()) line["transaction_id"] = e.transactionId;
    for (auto& [k, v] : e.callbackParameters) line["callback_params"][k] = v;
    for (auto& [k, v] : e.partnerParameters) line["partner_params"][k] = v;
    Record(line);
    // The answer can arrive after the event is gone (Start sends from a local list), so it holds
    // copies of the two strings rather than a reference.
    std::string token = e.eventToken, callbackId = e.callbackId;
    Platform::Backend::AnswerOnMainLoop(S().controls, [token, callbackId](const std::string* fail) {
        auto& cfg = S().config;
        Report<AdjustEventSuccess, AdjustEventFailure>(
            fail, "Event tracked",
            [&](AdjustEventSuccess& r) {
                r.eventToken = token;
                r.callbackId = callbackId;
            },
            cfg.eventSuccessDelegate, cfg.eventFailureDelegate);
    });
}
}  // namespace

std::filesystem::path EventFile() {
    return std::filesystem::path(Engine::Application::persistentDataPath()) / "attribution" / "events.jsonl";
}
std::vector<Engine::Json> RecentEvents() { return {S().recent.begin(), S().recent.end()}; }
void ClearRecent() { S().recent.clear(); }

bool Adjust::Start(AdjustConfig config) {
    auto& s = S();
    // A second start changes nothing: its config is dropped, delegates included, and the first one
    // stays in force.
    if (s.started) return true;
    // A refused token leaves the state as it was, so waiting events are kept for a later start
    // with a valid one. The log delegate is taken from the argument because no config is stored
    // yet.
    if (!ValidToken(config.appToken, 12)) {
        if (config.logDelegate) config.logDelegate("Malformed App Token");
        Engine::LogError("attribution: malformed app token");
        return false;
    }
    s.config = std::move(config);
    s.started = true;
    // Levels rise from Verbose to Suppress, so Verbose, Debug and Info let this line through,
    // while Warn and above silence it.
    if (s.config.logDelegate && s.config.logLevel <= AdjustLogLevel::Info) s.config.logDelegate("SDK started (local)");
    Record({{"service", "adjust"},
            {"session", "start"},
            {"environment", s.config.environment == AdjustEnvironment::Production ? "production" : "sandbox"}});
    Platform::Backend::AnswerOnMainLoop(s.controls, [](const std::string* fail) {
        auto& cfg = S().config;
        Report<AdjustSessionSuccess, AdjustSessionFailure>(
            fail, "Session tracked", [](AdjustSessionSuccess&) {}, cfg.sessionSuccessDelegate,
            cfg.sessionFailureDelegate);
    });
    // The waiting events go out after the session line, in the order they were tracked. Clearing
    // the list makes it surely empty, which a move alone does not promise.
    auto waiting = std::move(s.waiting);
    s.waiting.clear();
    for (auto& e : waiting) Send(e);
    return true;
}

bool Adjust::IsStarted() { return S().started; }
Platform::Backend::ResponseControls& Adjust::Controls() { return S().controls; }

void Adjust::TrackEvent(const AdjustEvent& event) {
    auto& s = S();
    if (!s.started) {
        s.waiting.push_back(event);
        return;
    }
    Send(event);
}

void Adjust::TrackAdRevenue(const std::string& source, double revenueUsd) {
    Record({{"service", "adjust"}, {"ad_revenue", source}, {"revenue", revenueUsd}, {"currency", "USD"}});
}

void AppsFlyer::SendEvent(const std::string& name, const std::map<std::string, std::string>& values) {
    Engine::Json line = {{"service", "appsflyer"}, {"event", name}};
    // Set up front so that an event without values still gets an empty object in its line.
    line["values"] = Engine::Json::object();
    for (auto& [k, v] : values) line["values"][k] = v;
    Record(line);
}

}  // namespace Platform::Attribution
