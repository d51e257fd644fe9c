/*
 * Plays a single effect on its own object, which is active only while the voice is in use. Play
 * prepares the voice and returns an observable; the coroutine that waits, plays and counts the
 * clip starts on subscription. The natural end, the stop condition, Stop and OnDisable all come to
 * ResetPlayer, which switches the object off and sets the state to Stop.
 */
#include "foundation/sound/SoundEffectPlayer.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/core/Time.h"
#include "engine/rx/Sources.h"

namespace VeloraModule::Sound {

float SoundEffectPlayer::Length() const {
    if (EqualCurrentState(ESoundPlayState::Stop) || EqualCurrentState(ESoundPlayState::Await)) return 0;
    Engine::AudioSource* s = Source();
    if (!s || !s->clip.IsValid() || s->clip.length <= 0) return 0;
    return Engine::Mathf::Clamp01(s->time() / s->clip.length);
}

void SoundEffectPlayer::Init(float volumeSe) {
    ChangeCurrentState(ESoundPlayState::Stop);
    _fadeVolume = 1;
    _source = GetComponent<Engine::AudioSource>();
    if (Engine::AudioSource* s = Source()) {
        s->loop = false;
        s->playOnAwake = false;
    }
    _waitTime = 0;
    _volumeInstance = volumeSe;
    ResetPlayer();
}

// OnDisable calls this too, so both steps must bear being repeated on an object that is already
// inactive.
void SoundEffectPlayer::ResetPlayer() {
    gameObject().SetActive(false);
    ChangeCurrentState(ESoundPlayState::Stop);
}

Engine::Observable<Engine::Unit> SoundEffectPlayer::Play(std::function<bool()> conditionStop) {
    gameObject().SetActive(true);
    ChangeCurrentState(ESoundPlayState::Await);
    ChangeVolume();
    // Runs within the Play call, before the delay and even if nobody subscribes; _onStart follows
    // only after the delay.
    Call(_onStartBefore);
    Dispose();
    Engine::Ref<SoundEffectPlayer> self = this;
    return Engine::Rx::Create<Engine::Unit>([self, conditionStop](Engine::ObserverPtr<Engine::Unit> observer) {
        SoundEffectPlayer* voice = self.Get();
        // A subscription may come after the voice has gone; the observer then gets neither a value
        // nor a completion.
        if (!voice || voice->IsDestroyed()) return Engine::Disposable();
        // The coroutine takes its values as parameters, which live in its own frame. Captures
        // would belong to this local lambda and be gone after the first suspension.
        auto run = [](Engine::Ref<SoundEffectPlayer> v, std::function<bool()> cond,
                      Engine::ObserverPtr<Engine::Unit> o) -> Engine::Task<> {
            co_await v->PlayRoutine(std::move(cond));
            o->OnNext(Engine::Unit{});
            o->OnCompleted();
        };
        Engine::TaskHandle handle = Engine::Run(run(self, conditionStop, observer), voice);
        return Engine::Disposable::Create([handle] { handle.Cancel(); });
    });
}

Engine::Task<> SoundEffectPlayer::PlayRoutine(std::function<bool()> conditionStop) {
    _waitTime = 0;
    while (_waitTime + kTimeSlack < _delay) {
        _waitTime += Engine::Time::deltaTime;
        co_await Engine::NextFrame();
    }
    for (;;) {
        ChangeCurrentState(ESoundPlayState::Playing);
        Call(_onStart);
        Engine::AudioSource* s = Source();
        if (s) s->SetTime(0);
        ChangeVolume();
        if (_fadeInTime > 0) FadeIn(_fadeInTime, _waitTimeFadeIn);
        if (s) s->Play();
        _waitTime = 0;
        float pitch = s && s->pitch > 0 ? s->pitch : 1.0f;
        // Pitch changes the playing time: a 3 s clip at pitch 1.5 lasts 2 s. A pitch of 0 or below
        // counts as 1, which also avoids dividing by zero.
        float length = (s ? s->clip.length : _clip.length) / pitch;
        bool waitedAFrame = false;
        while (_waitTime + kTimeSlack < length) {
            _waitTime += Engine::Time::deltaTime;
            // Tested once a frame while the clip plays, but not during the delay. A cut-off calls
            // _onCompleted just as a full play does.
            if (conditionStop && conditionStop()) {
                Call(_onCompleted);
                ChangeCurrentState(ESoundPlayState::Stop);
                PlayEnd();
                Dispose();
                co_return;
            }
            co_await Engine::NextFrame();
            waitedAFrame = true;
        }
        Call(_onCompleted);
        // LoopCount is the number of plays: 3 goes to 2, 1 and 0 and ends after the third, while 0
        // and 1 both play once. With _isLoop set it does not end the loop.
        if (LoopCount > 0) --LoopCount;
        if (_isLoop) {
            // A clip without length still takes a frame per pass, so an endless loop cannot hold the frame.
            if (!waitedAFrame) co_await Engine::NextFrame();
            continue;
        }
        if (LoopCount <= 0) {
            ChangeCurrentState(ESoundPlayState::Stop);
            PlayEnd();
            Dispose();
            co_return;
        }
    }
}

void SoundEffectPlayer::Stop() {
    // An idle voice is left alone. Stop itself calls neither completion callback.
    if (!EqualCurrentState(ESoundPlayState::Await) && !EqualCurrentState(ESoundPlayState::Playing) &&
        !EqualCurrentState(ESoundPlayState::Pause))
        return;
    if (Engine::AudioSource* s = Source()) s->Stop();
    Dispose();
    ResetPlayer();
}

void SoundEffectPlayer::PlayEnd() {
    // The callback finds the object still active, as the reset comes after it.
    Call(_onCompletedAfter);
    ResetPlayer();
}

// Covers an object switched off from outside, so the voice does not keep a playing state while it
// is inactive.
void SoundEffectPlayer::OnDisable() {
    if (Engine::AudioSource* s = Source()) s->Stop();
    Dispose();
    ResetPlayer();
}

}  // namespace VeloraModule::Sound

ENGINE_COMPONENT(VeloraModule::Sound::SoundEffectPlayer)
