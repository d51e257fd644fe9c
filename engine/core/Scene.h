/*
 * Owns the top-level objects of one scene and, through them, the whole tree; lookups hand out raw
 * pointers that stay valid only as long as the object lives.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace Engine {

class Scene {
public:
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    GameObject* FindRoot(std::string_view name) const;
    // "Kitchen/Fryer/Tray1": the first segment names a root object.
    GameObject* FindByPath(std::string_view path) const;
    std::size_t rootCount() const { return roots_.size(); }

private:
    friend class World;
    friend class GameObject;
    friend class SceneManager;
    friend class SceneLoader;
    friend class Transform;
    Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
    std::string name_;
    int handle_;
    bool loaded_ = true;
    // Each root is owned here and nowhere else, so clearing or erasing an entry frees that object.
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace Engine
