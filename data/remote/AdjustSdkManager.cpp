/*
 * Connects the game to the Adjust attribution SDK. Awake makes the component reachable through the
 * ServiceLocator, and Init builds the configuration, hooks the SDK's result callbacks to the log
 * and starts it. The tracking methods each wrap their arguments in an SDK call and hold no state
 * of their own.
 */
#include "data/remote/AdjustSdkManager.h"

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "platform/attribution/Attribution.h"

namespace Root::Scripts {
namespace {
using namespace Platform::Attribution;

// Builds one log entry from the fields the four result callbacks share. A null pointer means that
// this kind of result has no such field: sessions pass no event token or callback id, and
// successes no willRetry. Empty texts are left out as well, so the entry has no bare labels.
void LogFields(std::string head, const std::string& message, const std::string& timestamp, const std::string& adid,
               const std::string* eventToken, const std::string* callbackId, const std::optional<Engine::Json>& json,
               const bool* willRetry) {
    // Captures `head` by reference, so each call extends the entry that is logged at the end.
    auto line = [&head](const char* label, const std::string& v) {
        if (!v.empty()) head += std::string("\n") + label + v;
    };
    line("Message: ", message);
    line("Timestamp: ", timestamp);
    line("Adid: ", adid);
    if (eventToken) line("EventToken: ", *eventToken);
    if (callbackId) line("CallbackId: ", *callbackId);
    if (json) line("JsonResponse: ", json->dump());
    if (willRetry) head += std::string("\nWillRetry: ") + (*willRetry ? "True" : "False");
    Engine::Log(head);
}
}  // namespace

void AdjustSdkManager::Awake() { ServiceLocator::Instance().Register<AdjustSdkManager>(this); }

// The callbacks capture nothing, so they don't depend on this component staying alive.
void AdjustSdkManager::Init() {
    AdjustConfig config;
    config.appToken = appKey;
    config.environment = AdjustEnvironment::Production;
    config.logLevel = AdjustLogLevel::Info;
    config.logDelegate = [](const std::string& msg) { Engine::Log(msg); };
    config.eventSuccessDelegate = [](const AdjustEventSuccess& e) {
        LogFields("Event tracked successfully!", e.message, e.timestamp, e.adid, &e.eventToken, &e.callbackId,
                  e.jsonResponse, nullptr);
    };
    config.eventFailureDelegate = [](const AdjustEventFailure& e) {
        LogFields("Event tracking failed!", e.message, e.timestamp, e.adid, &e.eventToken, &e.callbackId,
                  e.jsonResponse, &e.willRetry);
    };
    config.sessionSuccessDelegate = [](const AdjustSessionSuccess& e) {
        LogFields("Session tracked successfully!", e.message, e.timestamp, e.adid, nullptr, nullptr, e.jsonResponse,
                  nullptr);
    };
    config.sessionFailureDelegate = [](const AdjustSessionFailure& e) {
        LogFields("Session tracking failed!", e.message, e.timestamp, e.adid, nullptr, nullptr, e.jsonResponse,
                  &e.willRetry);
    };
    // The configuration is moved into the SDK, so every setting must be in place before this line.
    Adjust::Start(std::move(config));
    // Set once Start has returned; the tracking methods here don't consult it.
    isEnabled = true;
}

void AdjustSdkManager::TrackSimpleEvent(const std::string& eventName) { Adjust::TrackEvent(AdjustEvent(eventName)); }

void AdjustSdkManager::TrackRevenueEvent(const std::string& eventName, float amount, const std::string& currency,
                                         const std::string& transactionId) {
    AdjustEvent e(eventName);
    e.setRevenue(amount, currency);
    // Without an id the event's field is left untouched.
    if (!transactionId.empty()) e.transactionId = transactionId;
    Adjust::TrackEvent(e);
}

// Unlike the overload above, this reports revenue by its source and takes no event name, currency
// or transaction id.
void AdjustSdkManager::TrackRevenueEvent(const std::string& source, double value) {
    Adjust::TrackAdRevenue(source, value);
}

void AdjustSdkManager::TrackAdImpressionEvent() { Adjust::TrackEvent(AdjustEvent("AdImpression")); }

// Differs from TrackPartnerEvent only in the parameter set that receives the pairs; std::map hands
// them over in key order.
void AdjustSdkManager::TrackCallBackEvent(const std::string& eventName,
                                          const std::map<std::string, std::string>& dictData) {
    AdjustEvent e(eventName);
    for (auto& [k, v] : dictData) e.addCallbackParameter(k, v);
    Adjust::TrackEvent(e);
}

void AdjustSdkManager::TrackPartnerEvent(const std::string& eventName,
                                         const std::map<std::string, std::string>& dictData) {
    AdjustEvent e(eventName);
    for (auto& [k, v] : dictData) e.addPartnerParameter(k, v);
    Adjust::TrackEvent(e);
}

}  // namespace Root::Scripts

ENGINE_COMPONENT(Root::Scripts::AdjustSdkManager)
