/*
 * Builds the blink as a chain: Run plays one fade, and its completion calls Run again with the
 * opposite direction. current_ is the fade now playing and the key by which it enters and leaves
 * the level's ListSequence.
 */
#include "kitchen/food/BurnBlink.h"

#include "foundation/tween/SequenceExtension.h"
#include "level/GameplayController.h"

namespace Brasswick::Panterra::Core::Food {

namespace {
using ::Panterra::Controller::GameplayController;
using ::Panterra::GameData::ESequenceType;
using ::Panterra::Utility::SequenceExtension;
}  // namespace

void BurnBlink::Start(Engine::Image* overlay, Engine::Component* owner, Engine::Ref<GameplayController> level) {
    // Must come before the references change, because Stop takes the old fade off the list of the
    // old level.
    Stop();
    overlay_ = overlay;
    owner_ = owner;
    level_ = level;
    if (!overlay) return;
    Run(true);
}

void BurnBlink::Run(bool fadeIn) {
    Engine::Image* overlay = overlay_.Get();
    Engine::Component* owner = owner_.Get();
    // A missing overlay or a destroyed owner ends the chain here, and Exists then turns false.
    if (!overlay || !owner || owner->IsDestroyed()) {
        current_.Reset();
        return;
    }
    Engine::Ref<Engine::Component> ownerRef = owner;
    Engine::SequenceRef seq;
    auto joinOnce = [this, ownerRef] {
        // The owner is checked before the members are read, since the blink lives inside the food
        // it is given as owner.
        if (!ownerRef) return;
        if (auto* level = level_.Get(); level && current_ && !level->ListSequence.Contains(current_))
            level->ListSequence.Add(current_);
    };
    seq = SequenceExtension::CreateSequence(overlay, fadeIn ? 1.0f : 0.0f, 0.5f, 1, Engine::Ease::Linear,
                                            ESequenceType::Fade, joinOnce);
    if (!seq) return;
    seq->SetLink(&owner->gameObject());
    seq->OnComplete([this, ownerRef, fadeIn] {
        if (!ownerRef) return;
        // The finished fade leaves the list before Run overwrites current_ with the next one.
        if (auto* level = level_.Get()) level->ListSequence.Remove(current_);
        Run(!fadeIn);
    });
    current_ = seq;
}

void BurnBlink::Stop() {
    if (!current_) {
        current_.Reset();
        return;
    }
    if (auto* level = level_.Get()) level->ListSequence.Remove(current_);
    if (auto* s = current_.Get()) s->Kill(false);
    current_.Reset();
}

}  // namespace Brasswick::Panterra::Core::Food
