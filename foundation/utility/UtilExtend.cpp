/*
 * Clears children under a node, completes a canvas setup and turns durations into short texts. The
 * helpers share no state, and the pointers passed in may be null: a missing root, scaler or canvas
 * just skips its part.
 */
#include "foundation/utility/UtilExtend.h"

#include <cmath>
#include <exception>

#include "engine/base/Format.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace VeloraModule::Utility {

void UtilExtend::RemoveAllChild(Engine::Transform* root, const std::function<bool(Engine::GameObject*)>& condition) {
    if (!root || root->childCount() == 0) return;
    try {
        // Counting down keeps the indices still to visit valid even if a destroyed child leaves
        // the list at once. The test comes before the decrement, so the unsigned index stops at 0
        // without wrapping.
        for (std::size_t i = root->childCount(); i-- > 0;) {
            Engine::Transform* child = root->GetChild(i);
            if (!child) continue;
            Engine::GameObject* g = &child->gameObject();
            if (!condition || condition(g)) Engine::Destroy(g);
        }
    } catch (const std::exception&) {
        // As the helper always has: the rest of the children are left alone.
    }
}

void UtilExtend::UpdateCamera(Engine::Canvas* mainCanvas, Engine::CanvasScaler* scaler, Engine::Vector2 resolution) {
    if (scaler) scaler->referenceResolution = resolution;
    // A camera that is already assigned is kept.
    if (mainCanvas && !mainCanvas->worldCamera) mainCanvas->worldCamera = Engine::Camera::main();
}

std::string UtilExtend::SecondToDateTime2(int second) {
    // Two units are shown at most: 90000 gives "1d 1h" and 59 gives "0m 59s".
    const int d = second / 86400;
    const int h = (second / 3600) % 24;
    const int m = (second / 60) % 60;
    const int s = second % 60;
    if (d > 0) return Engine::Format("{0}d {1}h", d, h);
    if (h > 0) return Engine::Format("{0}h {1}m", h, m);
    return Engine::Format("{0}m {1}s", m, s);
}

std::string UtilExtend::MinuteToDateTime(double minute) {
    const int hours = static_cast<int>(std::floor(static_cast<float>(minute) / 60.0f));
    // The fraction of a minute is cut off: 65.9 gives 1 hour and 65 - 60 = 5, shown as "1h05m".
    const int rest = static_cast<int>(minute) - hours * 60;
    std::string text = hours > 0 ? Engine::Format("{0}h", hours) : std::string();
    text += rest < 10 ? Engine::Format("0{0}", rest) : Engine::Format("{0}", rest);
    return text + "m";
}

}  // namespace VeloraModule::Utility
