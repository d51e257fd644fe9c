/*
 * Plays a bubble's entrance and reveals its text once the slide of the body reports back. Awake
 * records the hidden position that OnDisable later restores. Initialized sets place, text and
 * callback before Display starts the slide, and _disposable holds that slide so that a new
 * entrance, the arrival or a disable can end it.
 */
#include "tutorial/IconMessage.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/language/LanguageTextManager.h"
#include "foundation/tween/SequenceExtension.h"
#include "foundation/tween/SequenceObservableExtensions.h"
#include "tutorial/TutorialController.h"

namespace {
constexpr float kSlideSeconds = 0.2f;
}

void IconMessage::Awake() {
    if (foreground) basePosition = foreground->transform().localPosition;
    // Assets bind no methods: the bubble's button calls OnClick from here.
    if (auto* button = GetComponent<Engine::Button>()) {
        // The button keeps this listener, so it captures a Ref it can test instead of a bare this.
        Engine::Ref<IconMessage> self(this);
        button->onClick.AddListener([self] {
            if (self) self->OnClick();
        });
    }
}

void IconMessage::OnDisable() {
    // A slide cut short would otherwise finish while hidden and show the text early next time.
    _disposable.Dispose();
    // Display passes only the target (0, 0, 0), so the body must be back here for the next slide
    // to have its full path.
    if (foreground) foreground->transform().localPosition = basePosition;
    if (message) message->gameObject().SetActive(false);
}

void IconMessage::Initialized(Engine::Vector3 position, const std::string& key, std::function<void()> action) {
    if (!_controller) _controller = FindService<TutorialController>();
    transform().localPosition = position;
    if (message) message->SetLanguageId(key);
    callback = std::move(action);
    Display();
}

void IconMessage::Display() {
    if (anim)
        if (Engine::AnimationState* state = anim->GetAnimationState()) {
            // Emptying the track first makes a repeated entrance start "talk" afresh.
            state->SetEmptyAnimation(0, 0);
            state->SetAnimation(0, "talk", false);
        }
    // The old slide has to end before the new one starts, or both would move the same transform.
    _disposable.Dispose();
    _disposable = Engine::Disposable();
    if (!foreground) return;
    auto slide = Panterra::Utility::SequenceExtension::CreateSequence(
        &foreground->transform(), {0, 0, 0}, kSlideSeconds, 2, 0.5f, 1, Engine::Ease::InOutQuad,
        Panterra::GameData::ESequenceType::LocalMove);
    Engine::Ref<IconMessage> self(this);
    _disposable = SequenceObservableExtensions::PlayAsObservable(slide)
                      .Subscribe([self](const Engine::SequenceRef&) {
                          // The bubble may be gone by the time the slide ends.
                          IconMessage* bubble = self.Get();
                          if (!bubble) return;
                          bubble->_disposable.Dispose();
                          if (bubble->message) bubble->message->gameObject().SetActive(true);
                      })
                      .AddTo(&gameObject());
}

void IconMessage::OnClick() {
    // A copy: the callback may set up the bubble again, replacing itself.
    if (auto run = callback) run();
}

ENGINE_COMPONENT(IconMessage)
