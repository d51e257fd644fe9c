#pragma once
// An event of a tutorial step asset: persistent listeners, named in the asset (step scripts, run on the
// asset that owns the event), and listeners added at run time. Invoke runs the persistent ones first, then
// the run-time ones in the order they were added; RemoveAllListeners removes only the run-time ones, as a
// step script clears what an earlier showing of the same cached asset left.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/JsonFwd.h"

namespace Root::Scripts {

class TutorialData;

class EditorEvent {
public:
    using Id = Engine::Event<>::Id;

    std::vector<std::string> persistent;  // step script names, each known to the step-script registry

    Id AddListener(std::function<void()> fn) { return runtime_.Subscribe(std::move(fn)); }
    void RemoveListener(Id id) { runtime_.Unsubscribe(id); }
    void RemoveAllListeners() { runtime_.Clear(); }
    // The run-time listeners.
    std::size_t GetListenerCount() const { return runtime_.Count(); }
    // Persistent listeners on `owner`, then the run-time ones. A listener added during the call is not run.
    void Invoke(TutorialData& owner);

private:
    Engine::Event<> runtime_;
};

}  // namespace Root::Scripts

namespace Engine {
// An array of step script names (null: none); an unknown name fails the read, naming it.
template <>
struct JsonCodec<Root::Scripts::EditorEvent> {
    static void Read(const Json& j, Root::Scripts::EditorEvent& v, ReadContext& c);
    static Json Write(const Root::Scripts::EditorEvent& v, WriteContext& c);
};
}  // namespace Engine
