#pragma once
// Skeleton data as the animation tools export it, reduced to what the game uses: named animations with
// their lengths and the named events keyed in them, and the skins. Stored as JSON assets:
//   { "animations": [ { "name": "open", "duration": 0.5, "events": [ { "name": "end_open", "time": 0.5 } ] } ],
//     "skins": [ "default", "usa" ] }
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Engine {

struct SkeletonEvent {
    std::string name;
    float time = 0;  // seconds into its animation
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    ENGINE_FIELDS(SkeletonEvent, name, time, intValue, floatValue, stringValue)
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0;
    std::vector<SkeletonEvent> events;  // in time order once loaded
    ENGINE_FIELDS(SkeletonAnimationData, name, duration, events)
};

struct SkeletonData {
    std::vector<SkeletonAnimationData> animations;
    std::vector<std::string> skins;  // "default" is always there
    ENGINE_FIELDS(SkeletonData, animations, skins)

    const SkeletonAnimationData* FindAnimation(std::string_view name) const;
    int FindAnimationIndex(std::string_view name) const;
    bool HasSkin(std::string_view name) const;

    // Checks and tidies a freshly read record: names present and unique, lengths and event times within
    // their animation (events sorted), "default" among the skins. Throws FieldError naming `asset`.
    void Validate(const std::string& asset);

    // The data asset by key, read once per world. An empty key is no data (nullptr, quietly); a missing or
    // broken asset is logged as an error and is no data too.
    static std::shared_ptr<const SkeletonData> Load(const std::string& key);
    static std::shared_ptr<const SkeletonData> FromJson(const Json& j, const std::string& asset);
};

}  // namespace Engine
