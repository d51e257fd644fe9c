/*
 * Turns a kind, a target and a few numbers into a tween sequence of at most one step. The four
 * overloads differ in target, ease and path, and each hands Build a small lambda; Build creates
 * the sequence, lets the lambda append the step, then sets ease, loops and start callback. The
 * transform overloads share AppendTransformStep, while the image overload picks its step in place.
 * A std::exception thrown on the way goes to Failed, and the caller still receives the sequence.
 */
#include "foundation/tween/SequenceExtension.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace Panterra::Utility {
namespace {

using Engine::SequenceRef;
using GameData::ESequenceType;

// Logs before calling onError, so the cause is on record even when the callback fails as well. A
// std::exception from the callback is logged and stops here; otherwise it would leave the catch
// block in Build and the caller would get no sequence.
void Failed(const char* what, const std::exception& e, const SequenceExtension::Action& onError) {
    Engine::LogError(std::string("CreateSequence (") + what + "): " + e.what());
    if (!onError) return;
    try {
        onError();
    } catch (const std::exception& inner) {
        Engine::LogException(inner);
    }
}

void Finish(Engine::Sequence& seq, int loop, const SequenceExtension::Action& onStart) {
    seq.SetLoops(loop);
    seq.SetRelative(false);
    // An empty onStart leaves the play callback unset.
    if (onStart) seq.OnPlay(onStart);
}

// Only the two punches use vibrato and elasticity, and a Path step with points ignores value.
void AppendTransformStep(Engine::Sequence& seq, Engine::Transform* transform, Engine::Vector3 value,
                         const std::vector<Engine::Vector3>* path, float duration, int vibrato, float elasticity,
                         ESequenceType type) {
    namespace Tween = Engine::Tween;
    switch (type) {
        case ESequenceType::PunchScale:
            seq.Append(Tween::PunchScale(transform, value, duration, vibrato, elasticity));
            return;
        case ESequenceType::PunchPosition:
            seq.Append(Tween::PunchPosition(transform, value, duration, vibrato, elasticity, false));
            return;
        case ESequenceType::Move: seq.Append(Tween::MoveTo(transform, value, duration, false)); return;
        case ESequenceType::LocalMove: seq.Append(Tween::LocalMoveTo(transform, value, duration, false)); return;
        case ESequenceType::Path:
            if (path) {
                seq.Append(Tween::PathTo(transform, *path, duration, 10));
                return;
            }
            // A Path without a list of points leaves the switch and scales to value instead. An
            // empty list is still a list, so it goes to PathTo.
            break;
        default: break;
    }
    // Scale arrives here through the default case, as do Fade and FillAmount, which have no
    // transform step of their own.
    seq.Append(Tween::ScaleTo(transform, value, duration));
}

// The one builder behind every overload: a new sequence gets its step from `append`, then the ease,
// loops and start callback; a failure is logged and handed to onError with what was built so far.
template <class AppendStep, class EaseT>
SequenceRef Build(ESequenceType type, const EaseT& ease, int loop, const SequenceExtension::Action& onStart,
                  const SequenceExtension::Action& onError, AppendStep&& append) {
    SequenceRef seq = Engine::Sequence::Create();
    try {
        // If the append throws, the ease, loops and start callback below are skipped, so the
        // sequence comes back without them.
        append(*seq);
        seq->SetEase(ease);
        Finish(*seq, loop, onStart);
    } catch (const std::exception& e) {
        // onError runs before the caller has received the sequence, so it cannot rely on the
        // returned reference. The temporary name string lives until Failed returns, which keeps
        // its c_str valid.
        Failed(Engine::EnumName(type).c_str(), e, onError);
    }
    return seq;
}

}  // namespace

SequenceRef SequenceExtension::CreateSequence(Engine::Transform* transform, Engine::Vector3 value, float duration,
                                              int vibrato, float elasticity, int loop, Engine::Ease ease,
                                              ESequenceType eSequenceType, Action onStart, Action onError) {
    return Build(eSequenceType, ease, loop, onStart, onError, [&](Engine::Sequence& seq) {
        AppendTransformStep(seq, transform, value, nullptr, duration, vibrato, elasticity, eSequenceType);
    });
}

SequenceRef SequenceExtension::CreateSequence(Engine::Transform* transform, Engine::Vector3 value,
                                              std::vector<Engine::Vector3> path, float duration, int vibrato,
                                              float elasticity, int loop, Engine::Ease ease,
                                              ESequenceType eSequenceType, Action onStart, Action onError) {
    // The lambda refers to this call's own copy of path. That works because Build runs the lambda
    // before it returns; it must not be stored for later.
    return Build(eSequenceType, ease, loop, onStart, onError, [&](Engine::Sequence& seq) {
        AppendTransformStep(seq, transform, value, &path, duration, vibrato, elasticity, eSequenceType);
    });
}

SequenceRef SequenceExtension::CreateSequence(Engine::Transform* transform, Engine::Vector3 value,
                                              const Engine::AnimationCurve& ease, float duration, int vibrato,
                                              float elasticity, int loop, ESequenceType eSequenceType, Action onStart,
                                              Action onError) {
    return Build(eSequenceType, ease, loop, onStart, onError, [&](Engine::Sequence& seq) {
        AppendTransformStep(seq, transform, value, nullptr, duration, vibrato, elasticity, eSequenceType);
    });
}

SequenceRef SequenceExtension::CreateSequence(Engine::Image* image, float value, float duration, int loop,
                                              Engine::Ease ease, ESequenceType eSequenceType, Action onStart,
                                              Action onError) {
    return Build(eSequenceType, ease, loop, onStart, onError, [&](Engine::Sequence& seq) {
        // There is no fallback to scaling here: a kind such as Move appends nothing and raises no
        // error, yet the empty sequence still gets its ease, loops and start callback.
        if (eSequenceType == ESequenceType::FillAmount) seq.Append(Engine::Tween::FillAmountTo(image, value, duration));
        else if (eSequenceType == ESequenceType::Fade) seq.Append(Engine::Tween::FadeTo(image, value, duration));
    });
}

}  // namespace Panterra::Utility
