/*
 * Loads skeleton data from JSON and shares it by asset key. Load looks in the cache first; on a
 * miss FromJson fills a record and Validate checks and sorts it before it is handed out as const.
 * Errors travel as exceptions up to Load, which logs them and returns null.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"

namespace Engine {
namespace {
std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> c;
    return c;
}
// The reset empties only the cache; data that a skeleton still holds lives on through its shared
// pointer.
StaticReset reset{[] { Cache().clear(); }};
}  // namespace

const SkeletonAnimationData* SkeletonData::FindAnimation(std::string_view name) const {
    int i = FindAnimationIndex(name);
    return i < 0 ? nullptr : &animations[static_cast<std::size_t>(i)];
}

int SkeletonData::FindAnimationIndex(std::string_view name) const {
    for (std::size_t i = 0; i < animations.size(); ++i)
        if (animations[i].name == name) return static_cast<int>(i);
    return -1;
}

bool SkeletonData::HasSkin(std::string_view name) const {
    return std::find(skins.begin(), skins.end(), name) != skins.end();
}

void SkeletonData::Validate(const std::string& asset) {
    auto fail = [&](const std::string& what) { throw FieldError(asset + ": " + what); };
    std::set<std::string, std::less<>> seen;
    for (auto& a : animations) {
        if (a.name.empty()) fail("an animation without a name");
        if (!seen.insert(a.name).second) fail("animation '" + a.name + "' is listed twice");
        // The finite test is needed for NaN, which a plain "less than 0" check would let through.
        // A duration of 0 is accepted.
        if (!std::isfinite(a.duration) || a.duration < 0) fail("animation '" + a.name + "' has a bad duration");
        for (auto& e : a.events) {
            if (e.name.empty()) fail("animation '" + a.name + "' has an event without a name");
            // Both ends count as inside: an event at 0.5 in an animation of 0.5 seconds is valid,
            // one at 0.6 is not.
            if (!std::isfinite(e.time) || e.time < 0 || e.time > a.duration)
                fail("event '" + e.name + "' of '" + a.name + "' lies outside the animation");
        }
        // Stable, so events keyed at the same time keep their order from the file.
        std::stable_sort(a.events.begin(), a.events.end(),
                         [](const SkeletonEvent& x, const SkeletonEvent& y) { return x.time < y.time; });
    }
    if (!HasSkin("default")) skins.insert(skins.begin(), "default");
}

std::shared_ptr<const SkeletonData> SkeletonData::FromJson(const Json& j, const std::string& asset) {
    auto data = std::make_shared<SkeletonData>();
    ReadOptions opt;
    opt.asset = asset;
    opt.strictUnknown = true;
    // Qualified because the member FromJson hides the namespace function of that name here.
    Engine::FromJson(j, *data, opt);
    data->Validate(asset);
    return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(const std::string& key) {
    if (key.empty()) return nullptr;
    auto& cache = Cache();
    // A hit can be a null pointer, which stands for an asset that failed before.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<const SkeletonData> data;
    try {
        data = FromJson(Assets::LoadJson(key), key);
    } catch (const std::exception& e) {
        LogError(std::string("skeleton data: ") + e.what());
    }
    // A broken asset is remembered too, so it is reported once rather than every frame.
    cache.emplace(key, data);
    return data;
}

}  // namespace Engine
