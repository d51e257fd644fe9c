#pragma once
// The factory of the game's one-step tween sequences: a kind, a target and a few numbers give a playing
// sequence, eased as a whole, looped (restarting; -1 without end) and absolute. Building never throws: a
// failure runs onError and returns what was built so far.
#include <functional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "foundation/tween/ESequenceType.h"

namespace Engine {
class Transform;
class Image;
}  // namespace Engine

namespace Panterra::Utility {

class SequenceExtension {
public:
    using Action = std::function<void()>;

    // PunchScale, PunchPosition, Move, LocalMove; every other kind scales to value.
    static Engine::SequenceRef CreateSequence(
        Engine::Transform* transform, Engine::Vector3 value, float duration = 0.05f, int vibrato = 2,
        float elasticity = 0.5f, int loop = 1, Engine::Ease ease = Engine::Ease::InOutQuad,
        GameData::ESequenceType eSequenceType = GameData::ESequenceType::PunchScale, Action onStart = {},
        Action onError = {});
    // As above, and Path flies through the points (from where the transform is) as a Catmull-Rom curve.
    static Engine::SequenceRef CreateSequence(
        Engine::Transform* transform, Engine::Vector3 value, std::vector<Engine::Vector3> path, float duration = 0.05f,
        int vibrato = 2, float elasticity = 0.5f, int loop = 1, Engine::Ease ease = Engine::Ease::InOutQuad,
        GameData::ESequenceType eSequenceType = GameData::ESequenceType::PunchScale, Action onStart = {},
        Action onError = {});
    // As the first, eased by a curve made in the editor.
    static Engine::SequenceRef CreateSequence(
        Engine::Transform* transform, Engine::Vector3 value, const Engine::AnimationCurve& ease, float duration = 0.05f,
        int vibrato = 2, float elasticity = 0.5f, int loop = 1,
        GameData::ESequenceType eSequenceType = GameData::ESequenceType::PunchScale, Action onStart = {},
        Action onError = {});
    // Fade (colour alpha) and FillAmount; any other kind gives an empty sequence.
    static Engine::SequenceRef CreateSequence(Engine::Image* image, float value, float duration = 0.5f, int loop = 1,
                                              Engine::Ease ease = Engine::Ease::Linear,
                                              GameData::ESequenceType eSequenceType = GameData::ESequenceType::Fade,
                                              Action onStart = {}, Action onError = {});
};

}  // namespace Panterra::Utility
