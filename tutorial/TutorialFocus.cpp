/*
 * Sets up a highlight frame, animates its ring and caption and answers taps on it. Both
 * Initialized overloads count a set-up, swap the tap listener and restart the ring; the full one
 * also resets the children and the caption first. The tap listener compares the set-up count to
 * tell whether the running ring still belongs to the step that was tapped.
 */
#include "tutorial/TutorialFocus.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/core/Time.h"
#include "engine/task/Routines.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/language/LanguageTextManager.h"

namespace {
constexpr float kCaptionSeconds = 3;
constexpr float kCaptionScale = 1.5f;
}  // namespace

void TutorialFocus::Initialized(Engine::Vector3 size, Engine::Vector3 position, Action action, bool isHideAllComponent,
                                const std::string& key, const std::string& sprite) {
    ++setups_;
    // Without this an earlier FillCircle would keep writing the same fillAmount beside the new
    // one.
    Engine::Routines::StopAll(this);
    SetActiveChildren(!isHideAllComponent);
    ReplaceListener(std::move(action));
    transform().SetPosition(position);
    transform().localScale = size;

    KillCaptionTweens();
    if (key.empty() || !text) {
        if (text) text->gameObject().SetActive(false);
    } else {
        Engine::Transform& caption = text->transform();
        // Scale and colour are reset because the tweens start from the current values: a caption
        // that finished earlier stands at scale 1.5 and alpha 0.
        caption.localScale = {1, 1, 1};
        auto* label = text->GetComponent<Engine::Text>();
        if (label) label->color = Engine::Color::white();
        text->gameObject().SetActive(true);
        text->SetLanguageId(key);
        if (label) {
            Engine::Ref<Engine::Text> target(label);
            // Ease in-sine starts slowly: halfway, at 1.5 s, progress is about 0.29, so alpha is
            // near 0.71 and the scale near 1.15.
            captionFade_ =
                Engine::Tween::Play(Engine::Tween::FloatTo([target] { return target ? target->color.a : 0.0f; },
                                                           [target](float a) {
                                                               if (target) target->color.a = a;
                                                           },
                                                           0, kCaptionSeconds, label));
            if (captionFade_) captionFade_->SetEase(Engine::Ease::InSine);
        }
        captionGrow_ = Engine::Tween::Play(
            Engine::Tween::ScaleTo(&caption, {kCaptionScale, kCaptionScale, kCaptionScale}, kCaptionSeconds));
        if (captionGrow_) captionGrow_->SetEase(Engine::Ease::InSine);
    }

    StartRing();
    SetPicture(sprite);
}

void TutorialFocus::Initialized(Engine::Vector3 size, Engine::Vector3 position, const std::string& key, Action action,
                                const std::string& sprite) {
    ++setups_;
    ReplaceListener(std::move(action));
    SetPicture(sprite);
    transform().SetPosition(position);
    transform().localScale = size;
    if (!key.empty() && text) {
        text->gameObject().SetActive(true);
        text->SetLanguageId(key);
    }
    StartRing();
}

void TutorialFocus::HideAllComponent() { SetActiveChildren(false); }
void TutorialFocus::ShowAllComponent() { SetActiveChildren(true); }

void TutorialFocus::OnDisable() {
    if (circle) circle->fillAmount = 0;
    Engine::Routines::StopAll(this);
}

void TutorialFocus::SetActiveChildren(bool active) {
    Engine::Transform& t = transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) t.GetChild(i)->gameObject().SetActive(active);
}

void TutorialFocus::ReplaceListener(Action action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    Engine::Ref<TutorialFocus> self(this);
    button->onClick.AddListener([self, action = std::move(action)] {
        // Read before the action runs. If it is 4 and the action sets the frame up again, setups_
        // becomes 5, the comparison below fails and the new ring keeps running. The Ref is tested
        // again afterwards because the action may destroy the frame.
        const unsigned setup = self ? self->setups_ : 0;
        if (action) action();
        // An action that set the frame up again has started a ring of its own, which stays.
        if (TutorialFocus* focus = self.Get(); focus && focus->setups_ == setup) Engine::Routines::StopAll(focus);
    });
}

void TutorialFocus::SetPicture(const std::string& sprite) {
    if (!loseImg) return;
    if (sprite.empty()) {
        loseImg->gameObject().SetActive(false);
        return;
    }
    loseImg->sprite = sprite;
    loseImg->gameObject().SetActive(true);
}

void TutorialFocus::StartRing() {
    // A disabled ring image keeps its fill and starts no routine.
    if (!circle || !circle->enabled()) return;
    circle->fillAmount = 0;
    // A frame that is hidden has nothing to fill; its next set-up starts the ring again.
    if (isActiveAndEnabled()) Engine::Routines::Run(FillCircle(0), this);
}

void TutorialFocus::KillCaptionTweens() {
    if (Engine::Sequence* s = captionFade_.Get()) s->Kill();
    if (Engine::Sequence* s = captionGrow_.Get()) s->Kill();
    captionFade_.Reset();
    captionGrow_.Reset();
}

// With _duration 0.35 and frames of 0.1 s the fill goes 0, 0.29, 0.57, 0.86, then 1. The final
// assignment is needed because the loop ends before writing a full ring. A _duration of 0 skips
// the loop, so nothing is divided by zero.
Engine::Task<> TutorialFocus::FillCircle(float delay) {
    if (delay > 0) co_await Engine::WaitForSeconds(delay);
    float elapsed = 0;
    while (elapsed < _duration) {
        // The image can be destroyed during a wait, so it is tested again each frame.
        if (!circle) co_return;
        circle->fillAmount = elapsed / _duration;
        elapsed += Engine::Time::deltaTime;
        co_await Engine::NextFrame();
    }
    if (circle) circle->fillAmount = 1;
}

ENGINE_COMPONENT(TutorialFocus)
