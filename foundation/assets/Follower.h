#pragma once
#include "engine/base/Enum.h"

// What a ReferenceFollower reports its copy by: an asset reference, or a text key.
ENGINE_ENUM(Follower, int, (AssetReference, 0), (StringPath, 1))
