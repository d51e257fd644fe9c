#pragma once
// The level buttons of one country's road. When the road is made it waits for the loading screen to go,
// sets every button from the saved progress, places the player's avatar (or makes it jump to a newly
// reached level) and draws the extra-shift level of every finished range. It answers which level "find a
// job" leads to and which level the map opens by itself after a level, reveals a newly unlocked range of
// buttons with flights, and carries the "current level" marker. Main loop only.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/task/Task.h"
#include "engine/ui/RectTransform.h"
#include "map/RestaurantShiftBonusImage.h"

class MapLevelHandle;
class AvatarSaga;
class RealMenuController;
struct Country;
namespace Panterra::GameData {
struct RestaurantData;
struct ShiftLevelRange;
struct LevelData;
}  // namespace Panterra::GameData
namespace VeloraModule::BezierCurves {
class Bezier2;
}

class LevelButtonContainer : public Engine::Component {
public:
    std::vector<std::string> badgeSprite;                     // the gift boxes' badge pictures
    std::vector<Engine::Ref<MapLevelHandle>> mapLevelButton;  // element i: the button of level i + 1
    std::vector<RestaurantShiftBonusImage> shiftBonusImages;
    Engine::Ref<AvatarSaga> avatar;                            // may be absent
    Engine::Ref<Engine::SkeletonGraphic> unlockObject;         // the "current level" marker
    Engine::Ref<Engine::RectTransform> UnlockObjectTransform;  // the marker's rectangle
    ENGINE_FIELDS(LevelButtonContainer, badgeSprite, mapLevelButton, shiftBonusImages, avatar, unlockObject,
                  UnlockObjectTransform)

    // The index of the button the avatar last rested on; kept across the scene changes into a level and
    // back (that is how the road sees the player moved one level on), cleared with each world.
    static int currentMaxMapLevel;

    static constexpr float FlightSeconds = 0.9f;     // a revealed button's flight
    static constexpr float FlightStagger = 0.25f;    // between two revealed buttons
    static constexpr float JumpDelaySeconds = 2.0f;  // before the avatar jumps
    static constexpr float JumpSeconds = 0.7f;
    static constexpr float MarkerLoopSeconds = 3.0f;

    // Starts the start-up sequence (its own task, ended and logged by an exception).
    void Start() override;

    // Every finished range (wholly below the playable limit, all its levels at 3 stars) without a marked
    // level gets one drawn.
    void SetShiftLevel();
    // Scrolls the road to the level "find a job" leads to from `level`; nothing without a range holding it.
    void SearchShiftLevel(int level);
    // The first range holding `level`, over the restaurants and their ranges in order; nullptr for none.
    static const Panterra::GameData::ShiftLevelRange* GetShiftLevelRange(
        const std::vector<Panterra::GameData::RestaurantData>& restaurantDatas, int level);
    // The first marked level of the country's records, 0 for none.
    int GetFirstShiftLevelInCountry() const;
    // The level the map opens by itself after a level; 0 for none. The ticket count is compared with the
    // range's last level number, as the map always has.
    int GetNextLevelToAutoPopup() const;
    // Frame routine: scrolls to button `levelSrollTo`, then reveals the buttons from the playable limit up to
    // `maxMapUnlock`, each flying from `startPosition` (one every 0.25 s, 0.9 s each); `complete` when the
    // last lands (never when none was revealed). Then stores the revealed end and places the avatar.
    Engine::Task<> UnlockRangeLevel(RealMenuController* realMenu, int levelSrollTo, int maxMapUnlock,
                                    Engine::Vector3 startPosition, std::function<void()> complete);
    // Places the avatar: hidden outside the furthest country; a jump when the player moved exactly one level
    // on since it last rested; otherwise at rest over the level to play.
    void CheckAvatarSaga();
    // Frame routine: after 2 s the avatar jumps (0.7 s) onto button `newMapLevel`; currentLevel is unused.
    Engine::Task<> AvatarSagaMove(int newMapLevel, int currentLevel);
    // Each frame moves along the curve by frame time / `time` and hands the point to `action`; once past the
    // end, `actionComplete` (when given) and the end. Ends with the container.
    void Evalute(const VeloraModule::BezierCurves::Bezier2& bezier, float time,
                 std::function<void(Engine::Vector2)> action, std::function<void()> actionComplete);
    // Stars of the level's record, 0 without one.
    int GetLevelStar(int level) const;
    // 1 + the index of the level's first mission tier rewarding one ticket (key "ticket", trimmed, any
    // case); 0 for none.
    int GetLevelTierHasTicket(int level) const;
    // The furthest country reached.
    Country& maxCountryUnlock() const;
    // Puts the marker on `localPosition` (first child, at its origin) and restarts its loop.
    void MoveUnlockObjectTo(Engine::Transform* localPosition);
    void TurnOffUnLockObject();
    // 1.5 s later, in New York only: the rating prompt at revealed ends 20, 40 and 80, once each.
    void CheckShowRating();

    // The avatar's height over a resting button of `level`.
    float AvatarOffset(int level) const;

private:
    Engine::Task<> StartUp();
    Engine::Task<> I_LoopUnlockObject();
    void SetRoadDragging(bool on) const;
    const Panterra::GameData::LevelData* LevelDataOf(const MapLevelHandle& button) const;
    Engine::TaskHandle markerLoop_;
};
