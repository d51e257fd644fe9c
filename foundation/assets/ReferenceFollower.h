#pragma once
// Rides on every copy made from an addressable template and reports the copy's destruction, with the key
// it was made from, so the loader's list of live copies never holds a dead one.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "foundation/assets/Follower.h"

class ReferenceFollower : public Engine::Component {
public:
    using Destroyed = std::function<void(const std::string&, Engine::GameObject*)>;

    // An asset reference is an addressable key here as well; the two differ only in which callback runs.
    std::string _reference;
    std::string _stringReference;
    Destroyed _destroyed;
    Destroyed _destroyed2;
    Follower _follower = Follower::AssetReference;

    void Initialized(const std::string& reference, Destroyed destroyed, Follower follower);
    void OnDestroy() override;
};
