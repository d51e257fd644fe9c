#pragma once
// A player made of code: it watches the running level as a player would (the standing customers' orders,
// the dishes on the trays, what is cooking) and taps the kitchen to serve them, one tap at a time through
// the engine's scripted input, or it idles. When the level offers to go on it accepts or declines through
// the offer's buttons; when the level ends it notes the outcome and, if asked, leaves through the end
// popup. It lives on an object of its own that survives scene loads, so a replayed level keeps its player.
//
// The plan is read afresh before every tap from what the scene holds, never from the player's memory:
// a tap that did nothing, a customer who left or a dish that burned only changes the next plan. While
// nothing it reads has changed (a snapshot of the trays, machines and standing customers compares equal),
// the pending plan is the one made last.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace Panterra::Controller {
class GameplayController;
}

namespace Panterra::App {

class ScriptedPlayer : public Engine::Component {
public:
    enum class Offers { Decline, Accept };
    enum class AtEnd { Stay, Leave };

    struct Settings {
        bool idle = false;                // taps nothing in the kitchen
        Offers offers = Offers::Decline;  // the continue and second-chance offers
        AtEnd atEnd = AtEnd::Stay;        // Leave: the win popup's continue, the lose popup's back to the map
        float thinkSeconds = 0.2f;        // after a tap, before the next plan
        int letBurn = 0;                  // the first that many cooked foods are left on their trays to burn
        // With no level running, starts the road's next one: taps the level under the "current level"
        // marker, closes the start popup's daily hint, leaves its watch-ad offer and taps Play.
        bool fromRoad = false;
    };

    // What the level came to; `ended` once the win or lose popup shows.
    struct Outcome {
        bool ended = false;
        bool won = false;
        int stars = 0;
        int coins = 0;
        int served = 0;  // customers whose whole order was served
    };

    // One step of the plan: the object to tap (twice for a double tap), and why, for the logs and tests.
    struct Tap {
        Engine::GameObject* target = nullptr;
        bool twice = false;
        std::string why;
    };

    Settings settings;
    // Called once, when the level first ends (its win or lose popup shows); from the road, once per level.
    std::function<void(const Outcome&)> onEnd;

    // Makes the player on a new object that outlives scene loads.
    static ScriptedPlayer* Create(const Settings& settings);

    // The taps the running level calls for now, most useful first (none: nothing to do, or no level).
    // Their targets are good for the frame they were planned in.
    static std::vector<Tap> Plans();
    // A tap (or a double tap) at the object's screen point through the engine's scripted input: down in
    // the next frame, up in the one after. False, and nothing queued, when no event system or camera
    // places the object on screen or something else lies over it there.
    static bool TapObject(Engine::GameObject& target, bool twice = false);
    // The finger the player taps with.
    static constexpr int kFinger = 0;

    const Outcome& outcome() const { return outcome_; }
    // One line for a person: "won, 1 star, 95 coins, 6 customers served".
    static std::string Describe(const Outcome& outcome);
    int taps() const { return taps_; }
    // Foods it left to burn (settings.letBurn) that have burned.
    int burns() const;

    void Update() override;

private:
    void WatchLevel();
    // Whether the tap would take a food off its tray that is being left to burn.
    bool LeavesToBurn(Engine::GameObject* target);
    void AnswerPopups();
    void PlayFromRoad();
    bool Press(Engine::GameObject* button, bool twice = false);
    // Plans(), or the last plan while the kitchen and the standing customers are as they were then.
    const std::vector<Tap>& PendingPlans();

    Outcome outcome_;
    int taps_ = 0;
    float wait_ = 0;
    Engine::Ref<Controller::GameplayController> countedLevel_;

    // A tap that keeps being planned without effect (a dispenser whose food no dish takes) rests.
    static constexpr int kRepeatsBeforeRest = 4;
    static constexpr float kRestSeconds = 3;
    struct Resting {
        Engine::Ref<Engine::GameObject> target;
        float until = 0;
    };
    std::vector<Resting> resting_;
    Engine::Ref<Engine::GameObject> last_;
    std::string lastWhy_;
    std::uint64_t lastKitchen_ = 0;
    int repeats_ = 0;
    std::vector<Tap> plan_;
    std::vector<Engine::Ref<Engine::GameObject>> planTargets_;
    std::vector<std::uint64_t> planSnapshot_, snapshot_;
    bool planned_ = false;
    std::set<int> servedIds_;  // customers of this level counted as served
    struct LeftToBurn {
        Engine::Ref<Engine::GameObject> food;
        bool burned = false;
    };
    std::vector<LeftToBurn> leftToBurn_;
};

}  // namespace Panterra::App
