#pragma once
// Publish/subscribe between scene objects. A listener belongs to an owner object and one message type; a
// message goes to the listeners that its recipient registered for its type, at once, inside the send.
// Removing a listener (also from inside a handler that is running) takes effect at once: it is not called
// again, not even later in the delivery under way. Listeners of an object end when it is destroyed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace Engine {

struct Message {
    std::string type;
    Ref<GameObject> sender;
    Ref<GameObject> recipient;
};

class MessageDispatcher {
public:
    using Handler = std::function<void(const Message&)>;
    using ListenerId = std::uint64_t;

    // 0 (and nothing registered) for a missing or destroyed owner or an empty handler.
    static ListenerId AddListener(GameObject* owner, std::string_view type, Handler handler);
    // False when there was no such listener.
    static bool RemoveListener(GameObject* owner, ListenerId id);
    // Every listener of the owner for that type; the number removed.
    static std::size_t RemoveListeners(GameObject* owner, std::string_view type);
    static void RemoveAll(GameObject* owner);

    static bool HasListener(const GameObject* owner, std::string_view type);
    static std::size_t ListenerCount(const GameObject* owner);

    // Delivers to the recipient's listeners of that type in the order they were added; a handler that
    // throws is logged and the others still run. The number of handlers called.
    static int SendMessage(std::string_view type, GameObject* sender, GameObject* recipient);
};

}  // namespace Engine
