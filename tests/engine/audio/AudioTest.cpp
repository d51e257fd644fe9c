/*
 * Plays clips through the mixer one fixed frame at a time, then rents, returns and clears objects
 * in an asynchronous pool. Sources are plain components on game objects: the tests set their
 * fields directly, start them with Play or by enabling them, and read position and volume back
 * after stepping the world. The listener's volume and pause are class-wide and reach sources that
 * know nothing of it, so the tests put both back after changing them.
 */
#include <gtest/gtest.h>

#include "engine/assets/ObjectPool.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {

// The fields are set after AddComponent, so nothing the component does while being added can see
// this clip or flag. A test that wants play-on-awake has to switch the object off and on again
// afterwards.
AudioSource* MakeSource(const char* name, float length, bool playOnAwake = false) {
    auto* g = GameObject::Create(name);
    auto* s = g->AddComponent<AudioSource>();
    s->playOnAwake = playOnAwake;
    s->clip = {name, length};
    return s;
}

}  // namespace

TEST(AudioSource, TheMixerPlaysClipsToTheirEndOrRoundAgain) {
    // A quarter second is exact in binary, so positions add up without error and a one-second clip
    // lasts four steps.
    TestWorld world{FixedFrame{0.25f}};
    auto* once = MakeSource("once", 1.0f);
    auto* looped = MakeSource("looped", 1.0f);
    looped->loop = true;
    auto* fast = MakeSource("fast", 1.0f);
    fast->pitch = 2;
    once->Play();
    looped->Play();
    fast->Play();
    EXPECT_TRUE(once->isPlaying());
    EXPECT_FLOAT_EQ(once->time(), 0);  // a source started in a frame begins moving in the next
    world.Steps(3);
    EXPECT_FLOAT_EQ(once->time(), 0.75f);
    EXPECT_FALSE(fast->isPlaying());  // twice as fast: done after 0.5 s
    EXPECT_FLOAT_EQ(fast->time(), 0);
    // The fourth step brings both one-second clips to 1.0: the plain one stops and goes back to 0,
    // the looped one wraps to 0 and plays on, so the fifth step leaves it at 0.25.
    world.Step();
    EXPECT_FALSE(once->isPlaying());
    EXPECT_FLOAT_EQ(once->time(), 0);
    EXPECT_TRUE(looped->isPlaying());
    world.Step();
    EXPECT_FLOAT_EQ(looped->time(), 0.25f);
    EXPECT_EQ(AudioSource::PlayingSources(), (std::vector<AudioSource*>{looped}));

    // Time scale does not slow sound; pause holds it; the listener's pause holds everything.
    Time::timeScale = 0;
    // A paused source counts as not playing but keeps its place, unlike a stopped one, which goes
    // back to 0.
    looped->Pause();
    EXPECT_FALSE(looped->isPlaying());
    EXPECT_TRUE(looped->isPaused());
    world.Step();
    EXPECT_FLOAT_EQ(looped->time(), 0.25f);
    looped->UnPause();
    world.Step();
    EXPECT_FLOAT_EQ(looped->time(), 0.5f);
    AudioListener::pause = true;
    world.Step();
    EXPECT_FLOAT_EQ(looped->time(), 0.5f);
    AudioListener::pause = false;

    // Play restarts a playing source; a stopped one starts where it was put.
    looped->Play();
    EXPECT_FLOAT_EQ(looped->time(), 0);
    // SetTime on a stopped source sets where the next Play begins: 0.5 plus one frame of 0.25
    // gives 0.75. The play count then stands at 2, for this start and the one at the top.
    once->SetTime(0.5f);
    once->Play();
    world.Step();
    EXPECT_FLOAT_EQ(once->time(), 0.75f);
    EXPECT_EQ(once->playCount(), 2);
    once->Stop();
    EXPECT_FLOAT_EQ(once->time(), 0);
}

TEST(AudioSource, PlaysOnAwakeStopsWhenDisabledAndMixesVolume) {
    TestWorld world;
    auto* awake = MakeSource("awake", 2.0f, true);
    awake->gameObject().SetActive(false);
    awake->gameObject().SetActive(true);  // enabling plays it
    EXPECT_TRUE(awake->isPlaying());
    awake->SetEnabled(false);
    EXPECT_FALSE(awake->isPlaying());
    // Play on a disabled source leaves it silent and logs a warning instead of throwing.
    awake->Play();
    EXPECT_FALSE(awake->isPlaying());
    EXPECT_TRUE(LogSink::Contains(LogLevel::Warning, "disabled audio source"));
    awake->SetEnabled(true);

    awake->volume = 1.5f;
    AudioListener::volume = 0.5f;
    EXPECT_FLOAT_EQ(awake->EffectiveVolume(), 0.5f);  // clamped to 1, then the listener
    awake->mute = true;
    EXPECT_FLOAT_EQ(awake->EffectiveVolume(), 0);
    awake->mute = false;
    AudioListener::volume = 1;

    // Placed sounds fade with distance from the listener.
    auto* ears = GameObject::Create("Ears");
    ears->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::active(), ears->GetComponent<AudioListener>());
    awake->volume = 1;
    awake->gameObject().transform().localPosition = {10, 0, 0};
    awake->minDistance = 1;
    awake->maxDistance = 21;
    struct Case {
        AudioRolloffMode mode;
        float blend;
        float expected;
    };
    // The source is 10 units from the listener. Logarithmic gives minDistance / distance = 1/10;
    // linear gives (21 - 10) / (21 - 1) = 0.55. The blend mixes that with the full, unplaced
    // volume: half of 1 plus half of 0.55 is 0.775, and a blend of 0 ignores distance.
    const Case cases[] = {{AudioRolloffMode::Logarithmic, 0, 1},
                          {AudioRolloffMode::Logarithmic, 1, 0.1f},
                          {AudioRolloffMode::Linear, 1, 0.55f},
                          {AudioRolloffMode::Linear, 0.5f, 0.775f}};
    for (auto& c : cases) {
        awake->rolloffMode = c.mode;
        awake->spatialBlend = c.blend;
        EXPECT_NEAR(awake->EffectiveVolume(), c.expected, 1e-5) << static_cast<int>(c.mode) << " " << c.blend;
    }
    awake->transform().localPosition = {100, 0, 0};  // past the far end: silent
    awake->rolloffMode = AudioRolloffMode::Linear;
    awake->spatialBlend = 1;
    EXPECT_FLOAT_EQ(awake->EffectiveVolume(), 0);
}

namespace {

class Voice : public Component {};

class VoicePool : public AsyncObjectPool<Voice> {
public:
    // Lets the test tell a reused object from a new one.
    int created = 0;

protected:
    Observable<Voice*> CreateInstanceAsync() override {
        ++created;
        auto* g = GameObject::Create("Voice" + std::to_string(created));
        return Rx::Return<Voice*>(g->AddComponent<Voice>());
    }
};

// The pool delivers through a callback that writes to a local by reference. This works because
// Rx::Return emits during Subscribe; a pool that answered later would leave the result null.
Voice* Rent(VoicePool& pool) {
    Voice* got = nullptr;
    pool.RentAsync().Subscribe([&](Voice* v) { got = v; });
    return got;
}

}  // namespace

TEST(AsyncObjectPool, RentsIdleObjectsFirstAndClearsOnlyTheIdle) {
    TestWorld world;
    VoicePool pool;
    Voice* a = Rent(pool);
    Voice* b = Rent(pool);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.created, 2);

    pool.Return(a);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(pool.Count(), 1u);
    EXPECT_EQ(Rent(pool), a);  // the idle one, active again
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_EQ(pool.created, 2);

    pool.Return(a);
    pool.Return(b);
    // The dead object and b are both idle here. Whichever the pool looks at first, the two rents
    // must give b and then a new object, never a.
    Destroy(&a->gameObject());  // an idle object that died is skipped
    EXPECT_EQ(Rent(pool), b);
    Voice* c = Rent(pool);
    EXPECT_EQ(pool.created, 3);

    pool.Return(c);
    // A Ref turns false when its object is destroyed, so the objects can be asked about after
    // Clear. The rented one must outlive it.
    Ref<GameObject> busy = &b->gameObject(), idle = &c->gameObject();
    pool.Clear();
    world.Step();
    EXPECT_FALSE(idle);
    EXPECT_TRUE(busy);
    EXPECT_EQ(pool.Count(), 0u);
}
