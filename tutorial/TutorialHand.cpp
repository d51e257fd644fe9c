/*
 * Places the pointing hand and keeps its pulse in one disposable, which a new set-up or hiding the
 * hand ends.
 */
#include "tutorial/TutorialHand.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/tween/SequenceExtension.h"
#include "foundation/tween/SequenceObservableExtensions.h"

void TutorialHand::Initialized2(Engine::Vector3 position, Engine::Vector3 rotation) {
    _disposable.Dispose();
    // Restored before the punch is built, since a pulse cut off midway can leave the scale away
    // from 1.
    transform().localScale = {1, 1, 1};
    transform().SetPosition(position);
    transform().localEulerAngles = rotation;
    auto pulse = Panterra::Utility::SequenceExtension::CreateSequence(
        &transform(), {-0.15f, -0.15f, 0}, curve, 2, 1, 0.5f, -1, Panterra::GameData::ESequenceType::PunchScale);
    _disposable = SequenceObservableExtensions::PlayAsObservable(pulse)
                      .Subscribe([](const Engine::SequenceRef&) {})
                      .AddTo(&gameObject());
}

void TutorialHand::OnDisable() { _disposable.Dispose(); }

ENGINE_COMPONENT(TutorialHand)
