#pragma once
// The moods of a customer's skeleton. Every animation plays in a routine that counts its length in level
// time (not while the level is paused) and then runs its completion once; a request that is not immediate
// gives way to a routine already running or to the same animation already playing.
#include <functional>
#include <string>

#include "engine/task/Task.h"
#include "foundation/animation/AnimationController.h"
#include "level/AnimationName.h"

class Customer;

class CustomerAnimationController : public AnimationController {
public:
    bool isPlayAnim = false;  // an animation routine is running
    Engine::TaskHandle enumeratorAnim;
    Engine::Ref<Customer> customer;  // the customer on the same object

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void PlayWalkHappy();
    void PlayWalkSad();
    // Not while finish or a walk plays.
    void PlayHappy(bool isLoop);
    // When it ends the customer walks out, once it has left its stand.
    void PlayFinish();
    void PlayLoopOrderAndIdle();
    void PlaySad();
    void PlayLoopAngryAndSad();
    // finish, walk_happy or walk_sad is playing.
    bool IsPlayAnimFinishAll() const;
    bool IsPlaying(AnimationName name) const { return IsAnimationPlaying(std::string(Engine::EnumName(name))); }
    // Ends every routine without running its completion.
    void StopAll();

    void PlayAnimEnumerator(AnimationName name, bool immediate, bool loop, std::function<void()> onComplete);

private:
    Engine::Task<> AnimRoutine(AnimationName name, bool loop, std::function<void()> onComplete);
    Customer* Owner();
};
