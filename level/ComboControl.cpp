/*
 * Steps a combo up through the ECombo values and shows it with lights, badges, sounds and a
 * countdown. IncreaseCombo moves CurrentCombo one step, publishes it through _currentComboValue,
 * whose subscriber switches on a light, and restarts the clock. DecreaseCombo drops straight back
 * to None, either when the clock runs out or a short delay after Combo3. Init makes the
 * subscriptions that tie these together, so it has to run before the first step.
 */
#include "level/ComboControl.h"

#include "data/gamedata/DataAssetJson.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/task/Routines.h"
#include "engine/task/Task.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/timer/Timer.h"
#include "foundation/tween/SequenceExtension.h"
#include "foundation/utility/TraverseExtension.h"
#include "level/GameplayController.h"
#include "level/GameplaySetting.h"

using Panterra::Controller::GameplayController;
using Panterra::GameData::ESequenceType;
using VeloraModule::Timer::Timer;
using VeloraModule::Utility::TraverseExtension;

ComboControl::ComboControl() : _timeClock(std::make_unique<Timer>()) {}
ComboControl::~ComboControl() = default;

int ComboControl::ComboCoin(ECombo step) {
    switch (step) {
        case ECombo::Combo1: return 10;
        case ECombo::Combo2:
        case ECombo::Combo3: return 15;
        default: return 0;
    }
}

void ComboControl::Start() {
    // Init comes first, so the subscriptions exist before the registry makes this object reachable
    // to others.
    Init();
    auto& registry = ServiceLocator::Instance();
    _gameplayController = FindCache<GameplayController>();
    // One Timer serves every countdown, so it is listed once here and not at each restart.
    if (GameplayController* level = _gameplayController.Get())
        level->ListTimer.Add(Engine::Ref<Timer>::FromOwner(_timeClock.get(), this));
    registry.Register<ComboControl>(this);
}

void ComboControl::OnDestroy() {
    _timeClock->Stop();
    ServiceLocator::Instance().Remove<ComboControl>(this);
}

void ComboControl::Init() {
    // A second pass would double the subscriptions, and each step and timeout would be handled
    // twice.
    if (IsInit) return;
    IsInit = true;
    _maxComboValue = 5;
    _currentComboValue.Value(0);
    Engine::Ref<ComboControl> self = this;
    _currentComboValue
        .Subscribe([self](int value) {
            if (ComboControl* c = self.Get()) c->LightUp(value);
        })
        .AddTo(this);
    Timer* clock = _timeClock.get();
    clock->RemainTimeAsObservable()
        .Subscribe([self, clock](float remain) {
            ComboControl* c = self.Get();
            if (!c || !c->clockTime) return;
            // The fill is the share of time left: 2 seconds of 4 give 0.5. A finish time of 0
            // gives an empty clock and avoids dividing by zero.
            const float finish = clock->CurrentFinishTime();
            c->clockTime->fillAmount = finish > 0 ? remain / finish : 0;
        })
        .AddTo(this);
    // Running out of time costs the whole combo, not one step.
    clock->FinishedAsObservable()
        .Subscribe([self, clock](Engine::Unit) {
            if (ComboControl* c = self.Get()) c->DecreaseCombo();
            clock->Stop();
        })
        .AddTo(this);
}

void ComboControl::LightUp(int value) {
    // Values count from 1, so 3 lights element[2]. The 0 published by a reset is turned away here;
    // switching lights off is left to DecreaseCombo.
    if (value < 1 || value > _maxComboValue || static_cast<std::size_t>(value) > element.size()) return;
    Engine::Image* light = element[static_cast<std::size_t>(value - 1)].Get();
    // A light that is already on is not punched a second time.
    if (!light || light->gameObject().activeSelf()) return;
    light->gameObject().SetActive(true);
    Engine::SequenceRef punch = Panterra::Utility::SequenceExtension::CreateSequence(
        &light->transform(), {0.1f, 0, 0}, 0.2f, 1, 0.5f, 1, Engine::Ease::InOutQuad, ESequenceType::PunchScale);
    if (GameplayController* level = _gameplayController.Get()) level->ListSequence.Add(punch);
}

// Chooses by the step being left, not the one reached: leaving None plays combogive, and leaving
// Combo3 plays comboFinish.
void ComboControl::PlayStepSound(ECombo from) {
    GameplayController* level = _gameplayController.Get();
    auto* sound = FindService<VeloraModule::Sound::SoundManager>();
    if (!sound || !level) return;
    const GameplaySetting& s = level->gameplaySetting;
    const VeloraModule::Sound::AudioStructSe* audio = nullptr;
    switch (from) {
        case ECombo::None: audio = &s.combogive; break;
        case ECombo::OutCombo1: audio = &s.combo0; break;
        case ECombo::OutCombo2: audio = &s.combo1; break;
        case ECombo::Combo1: audio = &s.combo2; break;
        case ECombo::Combo2: audio = &s.combo3; break;
        case ECombo::Combo3: audio = &s.comboFinish; break;
    }
    if (!audio) return;
    const std::string name(Engine::EnumName(audio->name));
    // The finishing sound takes a fixed volume of 1 and no delay; the others use their settings.
    if (from == ECombo::Combo3) sound->PlaySoundEffect(name, 1, 0);
    else sound->PlaySoundEffect(name, audio->volume, audio->timeDelay);
}

// Advances one step, wrapping from Combo3 to None. The action runs after CurrentCombo has changed
// but before the new value is published and the clock restarted, so it sees the new step with the
// old lights.
void ComboControl::IncreaseCombo(std::function<void()> action) {
    const ECombo from = CurrentCombo;
    ECombo to = ECombo::None;
    // -1 means that the step has no badge. Going from OutCombo2 to Combo1 gives badge 0, the first
    // combo sprite.
    int badge = -1;
    switch (from) {
        case ECombo::None: to = ECombo::OutCombo1; break;
        case ECombo::OutCombo1: to = ECombo::OutCombo2; break;
        case ECombo::OutCombo2: to = ECombo::Combo1, badge = 0; break;
        case ECombo::Combo1: to = ECombo::Combo2, badge = 1; break;
        case ECombo::Combo2: to = ECombo::Combo3, badge = 2; break;
        case ECombo::Combo3: to = ECombo::None; break;
    }
    PlayStepSound(from);
    CurrentCombo = to;
    // Must follow the assignment above, because CreateCombo reads CurrentCombo to find the light
    // it appears at.
    if (badge >= 0) CreateCombo(badge);
    if (action) action();
    _currentComboValue.Value(static_cast<int>(to));
    CountdownClock();
    // The top step does not wait for the clock: after kFinishDelay the clock is stopped and the
    // combo reset. The Ref covers an object destroyed during the delay.
    if (to == ECombo::Combo3) {
        Engine::Ref<ComboControl> self = this;
        Engine::Invoke(
            kFinishDelay,
            [self] {
                ComboControl* c = self.Get();
                if (!c) return;
                if (c->clockTime) c->clockTime->fillAmount = 0;
                c->_timeClock->Stop();
                c->DecreaseCombo();
            },
            this);
    }
}

void ComboControl::DecreaseCombo() {
    CurrentCombo = ECombo::None;
    _currentComboValue.Value(0);
    // Publishing 0 does not touch the lights, so they are switched off here, from last to first.
    for (auto it = element.rbegin(); it != element.rend(); ++it)
        if (Engine::Image* light = it->Get()) light->gameObject().SetActive(false);
}

void ComboControl::CountdownClock() {
    if (clockTime) clockTime->fillAmount = 1;
    _timeClock->Start(static_cast<float>(timeCountDown));
}

void ComboControl::PauseCombo() { Engine::Run(PauseWhenRunning(), this); }

// A pause asked for while the clock is not playing is held back until it is, and so takes effect
// on the next countdown.
Engine::Task<> ComboControl::PauseWhenRunning() {
    Timer* clock = _timeClock.get();
    auto running = Engine::WaitUntil([clock] { return clock->IsPlaying(); });
    co_await running;
    clock->Pause();
}

void ComboControl::ResumeCombo() { _timeClock->Resume(); }

void ComboControl::GrowFadeAndDestroy(Engine::Image* badge) {
    badge->transform().localScale = {0, 0, 0};
    // The badge may be destroyed along with its parent before the tweens end, so the completion
    // tests a Ref. Growing and fading take one second each, which gives a badge two seconds in
    // all.
    Engine::Ref<Engine::GameObject> object = &badge->gameObject();
    Engine::SequenceRef s = Engine::Sequence::Create();
    Engine::Tweener grow = Engine::Tween::ScaleTo(&badge->transform(), {1, 1, 0}, 1.0f);
    grow.SetEase(Engine::Ease::InOutQuad);
    s->Append(std::move(grow)).Append(Engine::Tween::FadeTo(badge, 0, 1.0f)).OnComplete([object] {
        if (Engine::GameObject* g = object.Get()) Engine::Destroy(g);
    });
}

// Places the badge at the light of the current step, or at the origin if there is no such light. A
// sprite index outside the list keeps the template's own sprite.
void ComboControl::CreateCombo(int spriteIndex) {
    if (!comboBadgeTemplate) return;
    const int step = static_cast<int>(CurrentCombo);
    Engine::Vector3 at{};
    if (step >= 1 && static_cast<std::size_t>(step) <= element.size() && element[static_cast<std::size_t>(step - 1)])
        at = TraverseExtension::TotalPositionAncestorSelf(&element[static_cast<std::size_t>(step - 1)]->transform(), 2);
    Engine::Image* badge = Engine::Instantiate(*comboBadgeTemplate, &transform());
    if (!badge) return;
    badge->gameObject().SetActive(true);
    badge->transform().localPosition = at;
    if (spriteIndex >= 0 && static_cast<std::size_t>(spriteIndex) < comboSprites.data.size())
        badge->sprite = comboSprites.data[static_cast<std::size_t>(spriteIndex)];
    GrowFadeAndDestroy(badge);
}

void ComboControl::CreatDishCombo(Engine::GameObject* picture, ECombo step) {
    const int value = static_cast<int>(step);
    if (!comboDishBadgeTemplate || value < 3 || value > 5) return;
    GameplayController* level = _gameplayController.Get();
    ::GameplayUI* ui = level ? level->GameplayUI() : nullptr;
    // The badge starts under the canvas because the picture's position is worked out for that
    // parent; only after placing is it moved under this object.
    Engine::Transform* canvas = ui && ui->canvas ? &ui->canvas->transform() : nullptr;
    Engine::Image* badge = Engine::Instantiate(*comboDishBadgeTemplate, canvas);
    if (!badge) return;
    badge->gameObject().SetActive(true);
    if (picture)
        badge->transform().localPosition = TraverseExtension::TotalPositioEndNoChangeSelf(&picture->transform());
    badge->transform().SetParent(&transform(), true);
    // Steps 3 to 5 use sprites 3 to 5, or 6 to 8 while the freeze is on: step 4 takes sprite 4
    // normally and 7 with the freeze.
    const int index = isUsingFreezeCombo ? value + 3 : value;
    if (static_cast<std::size_t>(index) < comboSprites.data.size())
        badge->sprite = comboSprites.data[static_cast<std::size_t>(index)];
    GrowFadeAndDestroy(badge);
}

void ComboControl::ActiveFreezeCombo() {
    for (auto& light : element)
        if (light) light->sprite = easyComboElementSprite;
    isUsingFreezeCombo = true;
    // A running clock gains the difference to the new countdown: with timeCountDown 3 it gets 2
    // more seconds. This must precede the assignment below, which would make the difference 0; for
    // the same reason a repeated call adds no time.
    if (_timeClock->IsPlaying()) _timeClock->IncreaseTime(static_cast<float>(5 - timeCountDown));
    timeCountDown = 5;
}

ENGINE_COMPONENT(ComboControl)
