/*
 * Plays out downloads frame by frame without a network. Start settles at once what a transfer will
 * deliver, either file bytes or an error text, and puts it in a shared list of weak pointers.
 * StepAll, registered in the Routines phase, then moves each listed transfer on by one frame until
 * End sets its outcome. The list is emptied through the static reset.
 */
#include "engine/testing/ScriptedDownloads.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/base/StaticReset.h"
#include "engine/core/World.h"

namespace Engine::Testing {
namespace {

std::string Decode(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // "a%20b" becomes "a b"; a '%' with fewer than two characters after it is copied as it
        // stands.
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

class ScriptedDownload : public Net::Download {
public:
    ScriptedDownloads::Script script;
    std::string served;  // the body, or an error when the file cannot be read
    std::string readError;
    int frame = 0;
    bool cancelled = false;
    void Cancel() override { cancelled = true; }

    // One frame on.
    void Step() {
        if (isDone) return;
        // Tested before neverAnswer, so a stalled transfer can still be ended by Cancel, at its
        // next step.
        if (cancelled) return End("cancelled", {});
        ++frame;
        const int frames = std::max(1, script.frames);
        if (script.neverAnswer) {
            // With 3 frames and stallAt 0.25, the first step computes 0.33 and is held at 0.25.
            progress = std::min(script.stallAt, static_cast<float>(frame) / frames);
            return;
        }
        if (frame < frames) {
            progress = static_cast<float>(frame) / frames;
            return;
        }
        // The scripted error comes before readError, so it also shows for an address that cannot
        // be served.
        if (!script.error.empty()) return End(script.error, {});
        if (!readError.empty()) return End(readError, {});
        End({}, served);
    }
    void End(std::string e, std::string b) {
        isDone = true;
        error = std::move(e);
        body = std::move(b);
        if (error.empty()) progress = 1;
    }
};

// Weak pointers leave ownership with the caller: a transfer nobody holds is no longer stepped and
// drops out of the list.
std::vector<std::weak_ptr<ScriptedDownload>>& Active() {
    static std::vector<std::weak_ptr<ScriptedDownload>> a;
    return a;
}
StaticReset reset{[] { Active().clear(); }};

void StepAll() {
    auto list = Active();  // a step may start another transfer
    for (auto& w : list)
        if (auto d = w.lock()) d->Step();
    std::erase_if(Active(), [](const std::weak_ptr<ScriptedDownload>& w) {
        auto d = w.lock();
        return !d || d->isDone;
    });
}
FrameSystem stepSystem{FramePhase::Routines, -10, &StepAll};

}  // namespace

std::shared_ptr<ScriptedDownloads> ScriptedDownloads::Install() {
    auto d = std::make_shared<ScriptedDownloads>();
    Net::InstallDownloader(d);
    return d;
}

void ScriptedDownloads::Set(const std::string& fragment, Script script) {
    scripts_.emplace_back(fragment, std::move(script));
}

ScriptedDownloads::Script ScriptedDownloads::ScriptFor(const std::string& url) const {
    // Searched from the back so that later entries override earlier ones; an empty fragment
    // matches every address.
    for (auto it = scripts_.rbegin(); it != scripts_.rend(); ++it)
        if (url.find(it->first) != std::string::npos) return it->second;
    return Script{};
}

std::shared_ptr<Net::Download> ScriptedDownloads::Start(const std::string& url) {
    started.push_back(url);
    auto d = std::make_shared<ScriptedDownload>();
    d->script = ScriptFor(url);
    if (url.rfind("file://", 0) == 0) {
        if (auto why = Net::CheckAddress(url); !why.empty()) d->readError = why;
        else if (auto bytes = Assets::ReadFile(Decode(url.substr(7)))) d->served = std::move(*bytes);
        else d->readError = "cannot read " + url;
    } else {
        d->readError = "no script serves " + url;
    }
    Active().push_back(d);
    return d;
}

}  // namespace Engine::Testing
