/*
 * Finds scene objects by root name or path, and turns JSON into live object trees and back.
 * Loading has a fixed order: Build creates the objects, reads their fields and queues references
 * by path; ResolveRefs assigns those once every target exists; Wake then runs Awake and OnEnable
 * and queues Start, so callbacks see a complete tree. Serialize goes the other way for a live
 * subtree, writing index paths and handles that the loader's own path walk and handle callback
 * understand.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace Engine {

// The scene keeps ownership of the returned pointers, and roots already marked destroyed are
// included.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

// The first match in root order wins, so a later root with the same name cannot be reached this
// way.
GameObject* Scene::FindRoot(std::string_view n) const {
    for (auto& r : roots_)
        if (r->name == n && !r->IsDestroyed()) return r.get();
    return nullptr;
}

GameObject* Scene::FindByPath(std::string_view path) const {
    auto slash = path.find('/');
    // "Kitchen/Stove/Knob" looks up the root "Kitchen" and hands "Stove/Knob" to FindChild.
    // Without a slash, find gives npos and substr takes the whole path as the root's name.
    GameObject* root = FindRoot(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    return root->FindChild(path.substr(slash + 1));
}

// ---- loading ------------------------------------------------------------------------------------

namespace {
const char* const kObjectKeys[] = {"name",  "tag",        "active",   "position", "rotation",
                                   "scale", "components", "children", "prefab"};

// A missing key leaves its value as it stands, so an entry that instantiates a prefab overrides
// only the placement it names. The key is pushed on the context's path while its value is read, to
// say where a failure happened.
void ReadPlacement(const Json& o, Transform& t, ReadContext& c) {
    if (auto it = o.find("position"); it != o.end()) {
        c.path.push_back("position");
        ReadValue(*it, t.localPosition, c);
        c.path.pop_back();
    }
    if (auto it = o.find("rotation"); it != o.end()) {
        c.path.push_back("rotation");
        // A single number is a turn about z: 90 becomes {0, 0, 90}.
        if (it->is_number()) t.localEulerAngles = {0, 0, it->get<float>()};
        else ReadValue(*it, t.localEulerAngles, c);
        c.path.pop_back();
    }
    if (auto it = o.find("scale"); it != o.end()) {
        c.path.push_back("scale");
        if (it->is_number()) {
            float s = it->get<float>();
            t.localScale = {s, s, s};
        } else {
            ReadValue(*it, t.localScale, c);
            // A two-element scale covers x and y only, so [2, 3] ends as {2, 3, 1}.
            if (it->is_array() && it->size() == 2) t.localScale.z = 1;
        }
        c.path.pop_back();
    }
}

// "@0/2" is an index path (copies of live objects); anything else is a name path.
GameObject* FindFrom(GameObject* root, std::string_view path) {
    if (path.empty() || path == ".") return root;
    if (path[0] != '@') return root->FindChild(path);
    // For "@0/2" the loop takes child 0 of the root, then child 2 of that one. A bare "@" leaves
    // nothing to walk and gives the root itself.
    path.remove_prefix(1);
    GameObject* cur = root;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        auto seg = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        std::size_t idx = std::stoul(std::string(seg));
        // An index past the end stops the walk with null, which ResolveRefs reports as a broken
        // reference.
        cur = idx < cur->children().size() ? cur->children()[idx].get() : nullptr;
    }
    return cur;
}
}  // namespace

SceneLoader::SceneLoader(std::string asset) {
    ctx_.asset = std::move(asset);
    ctx_.strictUnknown = true;
    // The callback captures this, so the loader must stay at the same address for as long as its
    // context is used.
    ctx_.deferRef = [this](const std::string& path, std::function<void(GameObject*)> assign) {
        pending_.push_back({path, std::move(assign)});
    };
    // Turns the slot and generation pair written by Serialize back into a live object; a malformed
    // pair, or an object of another kind, gives null.
    ctx_.resolveHandle = [](const Json& h) -> GameObject* {
        const Json& a = h["$handle"];
        if (!a.is_array() || a.size() != 2) return nullptr;
        return dynamic_cast<GameObject*>(World::Current().Lookup(a[0].get<std::uint32_t>(), a[1].get<std::uint32_t>()));
    };
}

// BuildObject sets made as soon as the new object hangs in the tree, so a failure at any later
// step can still find the half-built object and remove it with its children before the exception
// goes on.
GameObject* SceneLoader::Build(const Json& o, GameObject* parent, Scene* scene) {
    GameObject* made = nullptr;
    try {
        return BuildObject(o, parent, scene, made);
    } catch (...) {
        if (made) Discard(*made);
        throw;
    }
}

void SceneLoader::Discard(GameObject& g) {
    auto& list = g.parent_ ? g.parent_->children_ : g.scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&g](auto& p) { return p.get() == &g; });
    if (it == list.end()) return;
    // Ownership is taken out before the entry is erased, so the object is freed at the end of the
    // function, when the list no longer holds an empty pointer for its destructor to meet.
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
}

GameObject* SceneLoader::BuildObject(const Json& o, GameObject* parent, Scene* scene, GameObject*& made) {
    auto& c = ctx_;
    if (!o.is_object()) c.Fail(std::string("expected an object, got ") + JsonKindName(o));
    // Checked before anything is created, so a misspelt key fails with nothing to undo.
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool known = false;
        for (auto* k : kObjectKeys) known = known || it.key() == k;
        if (!known) {
            c.path.push_back(it.key());
            c.Fail("unknown object key");
        }
    }
    GameObject* g = nullptr;
    if (auto pf = o.find("prefab"); pf != o.end()) {
        if (!pf->is_string()) c.Fail("prefab must be an asset key");
        std::string key = pf->get<std::string>();
        if (!Assets::Exists(key)) c.Fail("missing prefab '" + key + "'");
        // The prefab gets its own loader and so its own list of pending references: its paths are
        // resolved from the prefab's root, not from the scene. The rest of this entry is then
        // applied on top of the instance.
        SceneLoader inner(key);
        g = inner.Build(Assets::LoadJson(key), parent, scene);
        // Set before the references are resolved, so a broken one inside the prefab still lets the
        // caller discard the instance.
        made = g;
        inner.ResolveRefs(scene, g);
    } else {
        auto owned = std::unique_ptr<GameObject>(new GameObject("GameObject"));
        g = owned.get();
        g->woken_ = false;
        // Children are built with a null scene and take their parent's.
        g->scene_ = parent ? parent->scene_ : scene;
        g->parent_ = parent;
        // From here the parent or the scene owns the object, and g is only a borrowed pointer.
        if (parent) parent->children_.push_back(std::move(owned));
        else scene->roots_.push_back(std::move(owned));
        made = g;
    }
    if (auto it = o.find("name"); it != o.end()) {
        if (!it->is_string()) c.Fail("name must be a string");
        g->name = it->get<std::string>();
    }
    // Taken after the name is set, so failures further down are reported under the object's final
    // name.
    std::string objPath = g->Path();
    c.path.push_back(objPath);
    if (auto it = o.find("tag"); it != o.end()) ReadValue(*it, g->tag, c);
    ReadPlacement(o, g->transform_, c);
    bool active = g->activeSelf_;  // a prefab instance keeps its asset's unless the scene says otherwise
    if (auto it = o.find("active"); it != o.end()) ReadValue(*it, active, c);
    g->activeSelf_ = active;
    // A prefab instance already has children: an instance marked inactive keeps them inactive too.
    // Nothing here has woken, so no callbacks run.
    std::vector<GameObject*> changed;
    // A root has no parent that could switch it off, so it counts as standing under an active one.
    g->UpdateActiveInHierarchy(!parent || parent->activeInHierarchy_, changed);

    if (auto comps = o.find("components"); comps != o.end()) {
        if (!comps->is_array()) c.Fail("components must be an array");
        for (std::size_t i = 0; i < comps->size(); ++i) {
            const Json& cj = (*comps)[i];
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                c.Fail("component " + std::to_string(i) + " needs a \"type\"");
            std::string typeName = cj["type"].get<std::string>();
            const ComponentType* type = FindComponentType(typeName);
            // The address written by Serialize means something only within the same process. It
            // takes precedence over the lookup by name, so a type that the lookup does not find
            // can still be copied.
            if (typePointers_ && cj.contains("$type"))
                type = reinterpret_cast<const ComponentType*>(cj["$type"].get<std::uintptr_t>());
            if (!type) c.Fail("unknown component type '" + typeName + "'");
            if (!type->create) c.Fail("component type '" + typeName + "' cannot be created");
            auto owned = type->create();
            Component* comp = owned.get();
            comp->SetType(type);
            g->AttachComponent(std::move(owned));
            World::Current().Track(*comp);
            c.path.push_back(typeName);
            for (auto it = cj.begin(); it != cj.end(); ++it)
                if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields" &&
                    !(typePointers_ && it.key() == "$type")) {
                    c.path.push_back(it.key());
                    c.Fail("unknown component key");
                }
            if (auto en = cj.find("enabled"); en != cj.end()) ReadValue(*en, comp->enabled_, c);
            if (auto fields = cj.find("fields"); fields != cj.end()) {
                // Without a reader, a type that declares fields is an error even if none are
                // given. One that has no fields accepts an empty "fields" object and rejects the
                // first key in any other.
                if (!type->read) {
                    if (type->hasFields)
                        c.Fail("component type '" + typeName + "' is not registered with ENGINE_COMPONENT");
                    if (!fields->empty()) {
                        c.path.push_back(fields->begin().key());
                        c.Fail("unknown field");
                    }
                } else {
                    type->read(*comp, *fields, c);
                }
            }
            c.path.pop_back();
        }
    }
    if (auto kids = o.find("children"); kids != o.end()) {
        if (!kids->is_array()) c.Fail("children must be an array");
        GameObject* child = nullptr;  // freed with g when anything fails
        for (auto& k : *kids) BuildObject(k, g, nullptr, child);
    }
    c.path.pop_back();
    return g;
}

// Runs after Build because a path may name an object that comes later in the JSON. With a prefab
// root the paths start at that object; otherwise they start at the scene's roots.
void SceneLoader::ResolveRefs(Scene* scene, GameObject* prefabRoot) {
    for (auto& p : pending_) {
        GameObject* target = prefabRoot ? FindFrom(prefabRoot, p.path) : (scene ? scene->FindByPath(p.path) : nullptr);
        if (!target) throw FieldError(ctx_.asset + ": broken reference '" + p.path + "'");
        p.assign(target);
    }
    pending_.clear();
}

void SceneLoader::Wake(GameObject& root) {
    auto& world = World::Current();
    std::function<void(GameObject&)> wake = [&](GameObject& g) {
        // Set before any callback, so a wake started from inside one does not take this object
        // again. An inactive object is marked too, but its components keep awoken_ false.
        g.woken_ = true;
        if (g.IsDestroyed()) return;
        if (g.activeInHierarchy_) {
            // The size is read again on each pass because an Awake may add components to this
            // object.
            for (std::size_t i = 0; i < g.components_.size(); ++i) {
                Component* c = g.components_[i].get();
                if (c->IsDestroyed() || c->awoken_) continue;
                c->awoken_ = true;
                SafeCall("Awake", *c, &Component::Awake);
                // Tested after Awake, which may have disabled, deactivated or destroyed the
                // component, or already caused its OnEnable.
                if (c->enabled_ && !c->enableCalled_ && g.activeInHierarchy_ && !c->IsDestroyed()) {
                    c->enableCalled_ = true;
                    SafeCall("OnEnable", *c, &Component::OnEnable);
                }
                // Queued whether or not OnEnable ran, so a disabled component is handed over as
                // well.
                world.QueueStart(*c);
            }
        }
        // An Awake may reorder its siblings (SetAsLastSibling) or move objects away: the children are taken
        // as they stood before their first wake, by handle, so none is skipped or woken twice.
        std::vector<Ref<GameObject>> kids;
        kids.reserve(g.children_.size());
        for (auto& k : g.children_) kids.emplace_back(k.get());
        for (auto& k : kids)
            if (GameObject* child = k.Get(); child && !child->woken_) wake(*child);
    };
    wake(root);
}

// The root stays the same through the recursion, since index paths are counted from the top of the
// copied tree and not from the object being written.
Json SceneLoader::Serialize(const GameObject& g, const GameObject& root) {
    Json o = Json::object();
    o["name"] = g.name;
    if (g.tag != "Untagged") o["tag"] = g.tag;
    // The object's own flag is written, not its state in the hierarchy, so an inactive parent does
    // not leave its children switched off for good in the copy.
    o["active"] = g.activeSelf();
    WriteContext wc;
    wc.writeRef = [&root](const GameObject* target) -> Json {
        if (target && target->transform().IsChildOf(&root.transform())) {
            std::string path;
            // Climbs from the target to the root and puts each index in front: child 2 of the
            // root's child 0 gives "2", then "0/2", and is written as "@0/2". Indices keep
            // siblings with equal names apart.
            for (const GameObject* t = target; t != &root; t = t->parent()) {
                std::string idx = std::to_string(t->transform().GetSiblingIndex());
                path = path.empty() ? idx : idx + "/" + path;
            }
            return Json("@" + path);
        }
        if (!target) return Json(nullptr);
        // An object outside the copied tree is written as a handle, so the copy refers to that
        // same live object.
        Json h = Json::object();
        h["$handle"] = Json::array({target->Slot(), target->Generation()});
        return h;
    };
    o["position"] = WriteValue(g.transform().localPosition, wc);
    o["rotation"] = WriteValue(g.transform().localEulerAngles, wc);
    o["scale"] = WriteValue(g.transform().localScale, wc);
    Json comps = Json::array();
    for (auto& c : g.components()) {
        if (c->IsDestroyed()) continue;
        Json cj = Json::object();
        cj["type"] = c->type().name;
        cj["enabled"] = c->enabled();
        if (c->type().write) cj["fields"] = c->type().write(*c, wc);
        else if (c->type().hasFields)
            throw FieldError("cannot copy '" + g.name + "': component type '" + c->type().name +
                             "' has fields but no JSON binding (register it with ENGINE_COMPONENT)");
        cj["$type"] = reinterpret_cast<std::uintptr_t>(&c->type());
        comps.push_back(std::move(cj));
    }
    o["components"] = std::move(comps);
    Json kids = Json::array();
    for (auto& ch : g.children())
        if (!ch->IsDestroyed()) kids.push_back(Serialize(*ch, root));
    o["children"] = std::move(kids);
    return o;
}

}  // namespace Engine
