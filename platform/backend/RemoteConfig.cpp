/*
 * Serves configuration values by key from three maps of text: defaults, fetched and active.
 * FetchAsync reads the values file into the fetched map, and readers see nothing of it until
 * ActivateAsync copies it to the active one. Lookup prefers the active map to the defaults, and
 * the typed getters parse the text it finds at each read. Completions go through AnswerOnMainLoop,
 * so they run after the call that asked for them has returned.
 */
#include "platform/backend/RemoteConfig.h"

#include <charconv>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/Application.h"
#include "platform/backend/BackendServices.h"
#include "platform/backend/MainLoopAnswers.h"

namespace Platform::Backend {
namespace {
RemoteConfig* g_instance = nullptr;
// The reset destroys the instance, so a reference from DefaultInstance must not be kept across it;
// the next call makes a new one without defaults or values.
Engine::StaticReset reset{[] {
    delete g_instance;
    g_instance = nullptr;
}};

// Defaults are stored as text, like fetched values, so that one set of getters can parse both.
std::string TextOf(const ConfigDefault& v) {
    struct V {
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int64_t n) const { return std::to_string(n); }
        std::string operator()(double d) const {
            Engine::Json j = d;
            return Engine::JsonText(j);
        }
    };
    return std::visit(V{}, v);
}

std::string TextOf(const Engine::Json& j) {
    // A string is taken without its JSON quotes, so both "5" and 5 in the file read as the number
    // 5. Arrays, objects and null keep their JSON text.
    if (j.is_string()) return j.get<std::string>();
    if (j.is_boolean()) return j.get<bool>() ? "true" : "false";
    return Engine::JsonText(j);
}

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

RemoteConfig& RemoteConfig::DefaultInstance() {
    if (!g_instance) g_instance = new RemoteConfig();
    return *g_instance;
}

std::filesystem::path RemoteConfig::ValuesFile() const {
    if (!valuesFile_.empty()) return valuesFile_;
    return Settings().Resolved().cloudDir / "remote_config.json";
}

void RemoteConfig::SetDefaultsAsync(const std::vector<std::pair<std::string, ConfigDefault>>& defaults,
                                    std::function<void()> done) {
    // The new list replaces the old one whole: a key missing from it loses its earlier default. If
    // a key occurs twice, the later value wins.
    defaults_.clear();
    for (auto& [k, v] : defaults) defaults_[k] = TextOf(v);
    // Passes fresh controls instead of this object's, so a simulated failure or delay touches only
    // real fetches.
    if (done) AnswerOnMainLoop({}, [done](const std::string*) { done(); });
}

void RemoteConfig::FetchAsync(double cacheExpirationSeconds, std::function<void(bool)> done) {
    auto now = Engine::Clock::UtcNowTicks();
    // Ticks are counted at 1e7 a second, so an expiration of 60 allows an age below 600,000,000
    // ticks. The last fetch must also have succeeded: after a failure the next call reads the file
    // again, however young the older values are.
    if (hasFetched_ && info_.lastFetchStatus == LastFetchStatus::Success &&
        (now - info_.fetchTimeTicks) < static_cast<std::int64_t>(cacheExpirationSeconds * 1e7)) {
        if (done) AnswerOnMainLoop({}, [done](const std::string*) { done(true); });
        return;
    }
    AnswerOnMainLoop(controls, [this, done, now](const std::string* error) {
        if (error) {
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Error;
            Engine::LogWarning("remote config fetch failed: " + *error);
            if (done) done(false);
            return;
        }
        // Filled apart from fetched_, so an error halfway through the file leaves the earlier
        // fetched values whole.
        std::map<std::string, std::string> values;
        bool ok = true;
        auto file = ValuesFile();
        // A missing file is a successful fetch of no values; activating it empties the active map
        // and leaves only the defaults.
        if (std::filesystem::exists(file)) {
            auto text = Engine::Assets::ReadFile(file);
            try {
                if (!text) throw std::runtime_error("unreadable");
                auto j = Engine::ParseJson(*text, "remote config values");
                if (!j.is_object()) throw std::runtime_error("not a JSON object");
                for (auto it = j.begin(); it != j.end(); ++it) values[it.key()] = TextOf(*it);
            } catch (const std::exception& e) {
                ok = false;
                Engine::LogError("remote config values file " + file.string() + ": " + e.what());
            }
        }
        if (ok) {
            fetched_ = std::move(values);
            hasFetched_ = true;
            info_.lastFetchStatus = LastFetchStatus::Success;
            // The time of the request, not of the answer, so a delayed answer already counts as
            // that much older.
            info_.fetchTimeTicks = now;
        } else {
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Error;
        }
        if (done) done(ok);
    });
}

void RemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    // Compared before the copy, since afterwards the two maps are equal. Until a fetch has
    // succeeded, nothing is activated and the answer is false.
    bool changed = hasFetched_ && fetched_ != active_;
    if (hasFetched_) active_ = fetched_;
    if (done) AnswerOnMainLoop({}, [done, changed](const std::string*) { done(changed); });
}

std::vector<std::string> RemoteConfig::Keys() const {
    // The map serves as a sorted set: a key that has both a default and an active value is listed
    // once.
    std::map<std::string, bool> all;
    for (auto& [k, _] : defaults_) all[k] = true;
    for (auto& [k, _] : active_) all[k] = true;
    std::vector<std::string> out;
    for (auto& [k, _] : all) out.push_back(k);
    return out;
}

const std::string* RemoteConfig::Lookup(const std::string& key) const {
    // An active value wins even when it is an empty text. The pointer returned leads into the map
    // and is good only until that map changes.
    if (auto it = active_.find(key); it != active_.end()) return &it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return &it->second;
    return nullptr;
}

bool RemoteConfig::HasValue(const std::string& key) const { return Lookup(key) != nullptr; }

std::string RemoteConfig::GetString(const std::string& key) const {
    auto* v = Lookup(key);
    return v ? *v : std::string();
}

bool RemoteConfig::GetBool(const std::string& key) const {
    auto* v = Lookup(key);
    if (!v) return false;
    auto s = Lower(*v);
    // The comparison ignores case, so "TRUE" and "On" count as true; any other text is false.
    return s == "true" || s == "1" || s == "yes" || s == "on" || s == "y" || s == "t";
}

std::int64_t RemoteConfig::GetLong(const std::string& key) const {
    auto* v = Lookup(key);
    if (!v || v->empty()) return 0;
    std::int64_t n = 0;
    // Whole numbers are tried first because a double cannot hold every 64-bit integer exactly.
    // Text such as "1e3" or "3.9" stops this parse early and goes through the double below, giving
    // 1000 and 3.
    auto r = std::from_chars(v->data(), v->data() + v->size(), n);
    if (r.ec == std::errc() && r.ptr == v->data() + v->size()) return n;
    // Needed besides the range test on the double: "-9223372036854775809" rounds to exactly -2^63
    // as a double and would pass that test.
    const bool wholeTooBig = r.ec == std::errc::result_out_of_range && r.ptr == v->data() + v->size();
    double d = 0;
    auto rd = std::from_chars(v->data(), v->data() + v->size(), d);
    if (rd.ptr != v->data() + v->size() || (rd.ec != std::errc() && rd.ec != std::errc::result_out_of_range))
        return 0;  // no number: reads as 0, as a missing key does
    // 2^63 is the first double past the range; converting anything outside it is undefined.
    constexpr double kLimit = 9223372036854775808.0;
    // The two ends differ because -2^63 fits in 64 bits and 2^63 does not.
    if (wholeTooBig || rd.ec != std::errc() || !std::isfinite(d) || d >= kLimit || d < -kLimit) {
        Engine::LogError("remote config " + Engine::Quote(key) + ": " + Engine::Quote(*v) +
                         " is outside the 64-bit range; it reads as 0");
        return 0;
    }
    return static_cast<std::int64_t>(d);
}

double RemoteConfig::GetDouble(const std::string& key) const {
    auto* v = Lookup(key);
    if (!v || v->empty()) return 0;
    double d = 0;
    auto r = std::from_chars(v->data(), v->data() + v->size(), d);
    // The whole text must be the number: "12abc" reads as 0 without a log line.
    if (r.ptr != v->data() + v->size()) return 0;
    // The text "inf" parses without an error, so finiteness has to be tested separately.
    if (r.ec == std::errc::result_out_of_range || (r.ec == std::errc() && !std::isfinite(d))) {
        Engine::LogError("remote config " + Engine::Quote(key) + ": " + Engine::Quote(*v) +
                         " is no finite number; it reads as 0");
        return 0;
    }
    return r.ec == std::errc() ? d : 0;
}

}  // namespace Platform::Backend
