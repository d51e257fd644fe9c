#pragma once
// A sound as data: its asset name and its length. The sound sets of the scenes list their clips this way.
#include <string>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Engine {

struct AudioClip {
    std::string name;
    float length = 0;  // seconds
    ENGINE_FIELDS(AudioClip, name, length)

    bool IsValid() const { return !name.empty(); }
    bool operator==(const AudioClip&) const = default;
};

}  // namespace Engine
