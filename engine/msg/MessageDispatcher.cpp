/*
 * Keeps a list of listeners for each owner object and calls the matching ones directly inside
 * SendMessage. Removal only empties a listener's function, which makes running deliveries skip it;
 * Compact erases the empty slots once no delivery walks the list. A life hook on the owner drops
 * its whole entry when it is destroyed.
 */
#include "engine/msg/MessageDispatcher.h"

#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"

namespace Engine {

namespace {

struct Listener {
    MessageDispatcher::ListenerId id = 0;
    std::string type;
    MessageDispatcher::Handler fn;  // emptied on removal; compacted when no delivery runs
};

struct OwnerEntry {
    Object::HookId hook = 0;
    std::vector<Listener> listeners;
    // Counts deliveries under way, since a handler may send to the same owner again. Erasing
    // during one would shift the indices its loop relies on.
    int delivering = 0;
    void Compact() {
        if (delivering == 0) std::erase_if(listeners, [](const Listener& l) { return !l.fn; });
    }
};

// Keyed by instance id, which is never reused. Entries are shared so that a delivery keeps its list alive
// while a handler destroys the owner.
std::unordered_map<std::uint32_t, std::shared_ptr<OwnerEntry>>& Owners() {
    static std::unordered_map<std::uint32_t, std::shared_ptr<OwnerEntry>> owners;
    return owners;
}
MessageDispatcher::ListenerId nextId = 0;

StaticReset reset{[] {
    Owners().clear();
    nextId = 0;
}};

std::shared_ptr<OwnerEntry> Find(const GameObject* owner) {
    if (!owner) return nullptr;
    auto it = Owners().find(owner->GetInstanceID());
    return it == Owners().end() ? nullptr : it->second;
}

void Drop(std::uint32_t ownerId) {
    auto it = Owners().find(ownerId);
    if (it == Owners().end()) return;
    // The functions are emptied before the entry goes, because a delivery may still hold the
    // shared list and must not call them any more.
    for (auto& l : it->second->listeners) l.fn = nullptr;
    Owners().erase(it);
}

}  // namespace

MessageDispatcher::ListenerId MessageDispatcher::AddListener(GameObject* owner, std::string_view type,
                                                             Handler handler) {
    if (!owner || owner->IsDestroyed() || !handler) return 0;
    auto entry = Find(owner);
    if (!entry) {
        entry = std::make_shared<OwnerEntry>();
        std::uint32_t ownerId = owner->GetInstanceID();
        // Set only when the entry is created, so an owner has one hook however many listeners it
        // gets. It captures the id, not the pointer, and so needs nothing from the object during
        // destruction.
        entry->hook = owner->AddLifeHook(LifeEvent::Destroyed, [ownerId] { Drop(ownerId); });
        Owners()[ownerId] = entry;
    }
    // Counting starts at 1, which leaves 0 free to mean that nothing was registered.
    ListenerId id = ++nextId;
    entry->listeners.push_back({id, std::string(type), std::move(handler)});
    return id;
}

bool MessageDispatcher::RemoveListener(GameObject* owner, ListenerId id) {
    auto entry = Find(owner);
    if (!entry || id == 0) return false;
    for (auto& l : entry->listeners) {
        // The check on fn makes a second removal of the same id return false even while the
        // emptied slot is still waiting to be compacted.
        if (l.id == id && l.fn) {
            l.fn = nullptr;
            entry->Compact();
            return true;
        }
    }
    return false;
}

std::size_t MessageDispatcher::RemoveListeners(GameObject* owner, std::string_view type) {
    auto entry = Find(owner);
    if (!entry) return 0;
    std::size_t n = 0;
    for (auto& l : entry->listeners) {
        if (l.fn && l.type == type) {
            l.fn = nullptr;
            ++n;
        }
    }
    entry->Compact();
    return n;
}

void MessageDispatcher::RemoveAll(GameObject* owner) {
    auto entry = Find(owner);
    if (!entry) return;
    // The entry itself stays, and with it the hook, ready for listeners added later.
    for (auto& l : entry->listeners) l.fn = nullptr;
    entry->Compact();
}

bool MessageDispatcher::HasListener(const GameObject* owner, std::string_view type) {
    auto entry = Find(owner);
    if (!entry) return false;
    for (auto& l : entry->listeners)
        if (l.fn && l.type == type) return true;
    return false;
}

std::size_t MessageDispatcher::ListenerCount(const GameObject* owner) {
    auto entry = Find(owner);
    if (!entry) return 0;
    std::size_t n = 0;
    // Emptied slots may still be in the list during a delivery, so its size would count too many.
    for (auto& l : entry->listeners) n += l.fn ? 1 : 0;
    return n;
}

int MessageDispatcher::SendMessage(std::string_view type, GameObject* sender, GameObject* recipient) {
    if (!recipient || recipient->IsDestroyed()) return 0;
    auto entry = Find(recipient);
    if (!entry) return 0;
    Message msg{std::string(type), Ref<GameObject>(sender), Ref<GameObject>(recipient)};
    int called = 0;
    ++entry->delivering;
    // Listeners added by a handler join from the next message.
    std::size_t n = entry->listeners.size();
    // Goes by index because a handler that adds a listener may make the vector reallocate. With
    // three listeners at the start, a fourth added on the way lies beyond n and is not called.
    for (std::size_t i = 0; i < n && i < entry->listeners.size(); ++i) {
        if (!entry->listeners[i].fn || entry->listeners[i].type != type) continue;
        Handler fn = entry->listeners[i].fn;  // a copy: the handler may remove itself
        ++called;
        // Nothing may escape from here: the count below would not be lowered, and the list would
        // never be compacted again.
        try {
            fn(msg);
        } catch (const std::exception& e) {
            LogError(fmt::format("message '{}' to '{}': {}", msg.type, recipient->name, e.what()));
        } catch (...) {
            LogError(fmt::format("message '{}' to '{}': unknown error", msg.type, recipient->name));
        }
    }
    // In a nested send the count only falls from 2 to 1, and the outermost delivery does the
    // compacting.
    --entry->delivering;
    entry->Compact();
    return called;
}

}  // namespace Engine
