/*
 * Runs a country's road of level buttons: sets them from saved progress, moves the avatar and
 * picks the level to scroll to or open. Start launches StartUp, which initializes the buttons,
 * places the avatar and then draws shift levels. Progress comes from UserDatabaseController and
 * level settings from the MenuController service, while the static currentMaxMapLevel remembers
 * where the avatar rested and so decides between a jump and a plain placement. UnlockRangeLevel
 * and AvatarSagaMove hand their curves to Evalute, which moves an object frame by frame and
 * reports the landing. Level numbers start at 1, button indexes at 0.
 */
#include "map/LevelButtonContainer.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>

#include "app/Loader.h"
#include "data/MenuController.h"
#include "data/gamedata/EStateLevel.h"
#include "data/userdata/Country.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/PlayLog.h"
#include "engine/rx/Rx.h"
#include "engine/task/Routines.h"
#include "foundation/animation/AnimationGraphicController.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundNameSe.h"
#include "foundation/utility/Bezier2.h"
#include "level/LevelStarter.h"
#include "map/MapLevelHandle.h"
#include "map/RealMenuController.h"
#include "map/ScrollViewLayout.h"
#include "retention/AvatarSaga.h"

using Panterra::Controller::MenuController;
using Panterra::GameData::EStateLevel;
using Panterra::GameData::LevelData;
using Panterra::GameData::RestaurantData;
using Panterra::GameData::ShiftLevelRange;
using Panterra::UserData::UserDatabaseController;
using VeloraModule::BezierCurves::Bezier2;
using VeloraModule::BezierCurves::EBezier;

int LevelButtonContainer::currentMaxMapLevel = 0;

namespace {

Engine::StaticReset reset{[] { LevelButtonContainer::currentMaxMapLevel = 0; }};

// The levels of the current country's records, in list order.
template <class F>
void EachRecord(F&& f) {
    // Without a current player there are no records to walk, so callers keep their starting value,
    // such as 0 stars. The callback returns true to stop the walk across all restaurants, not just
    // the current one.
    if (!Panterra::UserData::MainPlayerData::currentPlayer) return;
    for (auto& restaurant : UserDatabaseController::UserCountryRestaurantData())
        for (auto& level : restaurant.levels)
            if (f(level)) return;
}

const RestaurantLevel* RecordOf(const MapLevelHandle& button) {
    return LevelStarter::FindLevelRecord(button.restaurant, button.level);
}

// The record keeps its state as text; a text that names no EStateLevel gives nullopt, and callers
// then pass over that button.
std::optional<int> StateOf(const RestaurantLevel& record) {
    if (auto s = Engine::EnumParse<EStateLevel>(record.state)) return static_cast<int>(*s);
    return std::nullopt;
}

const std::vector<RestaurantData>* RestaurantDatas() {
    auto* menu = FindService<MenuController>();
    return menu ? &menu->restaurantDatas : nullptr;
}

void PlayPopupSound() {
    if (auto* sound = FindService<VeloraModule::Sound::SoundManager>())
        sound->PlaySoundEffect(std::string(Engine::EnumName(VeloraModule::Sound::SoundNameSe::Popup)));
}

// Also lowers the case, so " Ticket " becomes "ticket"; a text of only blanks gives an empty
// string. The cast to unsigned char is needed because std::tolower is undefined for negative
// values.
std::string Trimmed(std::string_view text) {
    auto b = text.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    auto e = text.find_last_not_of(" \t\r\n");
    std::string out(text.substr(b, e - b + 1));
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

void LevelButtonContainer::Start() { Engine::Run(StartUp(), this); }

Engine::Task<> LevelButtonContainer::StartUp() {
    try {
        // A missing loader or a root UI that is no longer live counts as gone, so the road also
        // starts in a scene without a loading screen.
        auto screenGone = Engine::WaitUntil([] {
            auto* loader = FindService<Loader>();
            return !loader || !loader->rootUi.IsLive() || !loader->rootUi->activeSelf();
        });
        co_await screenGone;
        co_await Engine::NextFrame();
        co_await Engine::NextFrame();
        for (auto& button : mapLevelButton)
            if (button.IsLive()) button->Initialized();
        // Must run before currentMaxMapLevel is overwritten below: it compares the old resting
        // index with the saved progress, and with the new index already stored a one-level advance
        // would no longer be seen as a jump.
        CheckAvatarSaga();
        currentMaxMapLevel = UserDatabaseController::UserAssetMaxMapLevel() - 1;
        SetShiftLevel();
        // Screenshots and scripted players wait for this line before they look at the road.
        Engine::PlayLog::Write("road-ready", {{"buttons", static_cast<int>(mapLevelButton.size())}});
    } catch (const std::exception& e) {
        // The exception stops here, and the steps after the one that threw are skipped.
        Engine::LogError(std::string("LevelButtonContainer: the road's start-up ended: ") + e.what());
    }
}

// Prefers the data the button already carries, then looks it up by restaurant name and level
// number. The result points into the button or the menu's list, so it is for immediate use and
// must not be kept.
const LevelData* LevelButtonContainer::LevelDataOf(const MapLevelHandle& button) const {
    if (button.LevelData()) return &*button.LevelData();
    auto* menu = FindService<MenuController>();
    const RestaurantData* data =
        menu ? menu->FindRestaurant(std::string(Engine::EnumName(button.restaurant))) : nullptr;
    if (!data) return nullptr;
    for (const auto& l : data->levels)
        if (l.level == button.level) return &l;
    return nullptr;
}

// A range that already reports a shift level is left alone, so running this at each start-up does
// not draw a second one for it.
void LevelButtonContainer::SetShiftLevel() {
    const auto* datas = RestaurantDatas();
    if (!datas) return;
    for (const auto& restaurant : *datas)
        for (const auto& range : restaurant.shiftLevelRange)
            if (UserDatabaseController::IsThisPathMaxLevelAll(range.minLevel, range.maxLevel) &&
                UserDatabaseController::GetShiftLevelInThisPath(range.minLevel, range.maxLevel) == 0)
                UserDatabaseController::SetShiftLevel(range.minLevel, range.maxLevel);
}

// Both ends belong to the range: with ranges 1 to 20 and 21 to 40, level 20 gives the first and
// level 21 the second. The pointer refers into `restaurantDatas` and lives no longer than that
// list.
const ShiftLevelRange* LevelButtonContainer::GetShiftLevelRange(const std::vector<RestaurantData>& restaurantDatas,
                                                                int level) {
    for (const auto& restaurant : restaurantDatas)
        for (const auto& range : restaurant.shiftLevelRange)
            if (range.minLevel <= level && level <= range.maxLevel) return &range;
    return nullptr;
}

int LevelButtonContainer::GetFirstShiftLevelInCountry() const {
    int found = 0;
    EachRecord([&](const RestaurantLevel& l) {
        if (l.isShift) found = l.id;
        return l.isShift;
    });
    return found;
}

// Tries targets in falling preference: a marked level in the range, a marked level of the range's
// restaurant, the country's first marked level, the first button below the playable limit whose
// state ranks under its ticket state, the first button with fewer than 3 stars, and finally the
// limit itself. Between the steps 0 means "nothing found yet", which works because level numbers
// start at 1.
void LevelButtonContainer::SearchShiftLevel(int level) {
    const auto* datas = RestaurantDatas();
    if (!datas) return;
    const ShiftLevelRange* range = GetShiftLevelRange(*datas, level);
    if (!range) return;
    // The range's restaurant, and its record.
    const Restaurant* record = nullptr;
    for (const auto& data : *datas) {
        bool holds = false;
        // Compares addresses, not level numbers: `range` was taken from this same list, so exactly
        // its owner matches, even if two restaurants had equal bounds.
        for (const auto& r : data.shiftLevelRange) holds = holds || &r == range;
        if (!holds) continue;
        if (auto type = Engine::EnumParse<Panterra::GameData::ERestaurant>(data.type);
            type && Panterra::UserData::MainPlayerData::currentPlayer)
            for (const auto& r : UserDatabaseController::UserCountryRestaurantData())
                if (r.id == static_cast<int>(*type)) {
                    record = &r;
                    break;
                }
        break;
    }
    int target = 0;
    if (record) {
        // There is no early exit, so the highest marked level of the range wins: with 12 and 15
        // marked, the target is 15.
        for (int i = range->minLevel; i <= range->maxLevel; ++i)
            for (const auto& l : record->levels)
                if (l.id == i && l.isShift) target = i;
        if (target == 0)
            for (const auto& l : record->levels)
                if (l.isShift) {
                    target = l.id;
                    break;
                }
    }
    if (target == 0) target = GetFirstShiftLevelInCountry();
    const int limit = UserDatabaseController::UserAssetMaxMapLevel();
    if (target == 0)
        for (const auto& button : mapLevelButton) {
            if (!button.IsLive()) continue;
            const RestaurantLevel* r = RecordOf(*button);
            auto state = r ? StateOf(*r) : std::nullopt;
            if (state && *state < LevelData::GetStateContainTicket(LevelDataOf(*button)) && button->level < limit) {
                target = button->level;
                break;
            }
        }
    if (target == 0) {
        for (const auto& button : mapLevelButton) {
            if (!button.IsLive()) continue;
            const RestaurantLevel* r = RecordOf(*button);
            // A button without a record is skipped here, not treated as having 0 stars.
            if (r && r->star < 3) {
                target = button->level;
                break;
            }
        }
        if (target == 0) target = limit;
    }
    auto* menu = FindService<RealMenuController>();
    if (!menu) return;
    // The target is matched by the button's own level number, not by its index; if no button
    // carries it, the road stays where it is.
    for (const auto& button : mapLevelButton)
        if (button.IsLive() && button->level == target) {
            menu->MoveCameraWhenObjectOnRoad(&button->gameObject(), {}, 0.3f);
            return;
        }
}

int LevelButtonContainer::GetNextLevelToAutoPopup() const {
    const int m = UserDatabaseController::UserAssetMaxMapLevel();
    const auto* datas = RestaurantDatas();
    const ShiftLevelRange* range = datas ? GetShiftLevelRange(*datas, m - 1) : nullptr;
    // The range is looked up for m - 1, the level just below the playable limit. With a range of 1
    // to 20 and m = 15, level 14 is still inside it, so 15 opens next; with m = 21, level 20 is
    // the range's end and the ticket checks below decide.
    if (!range || m - 1 < range->maxLevel) return m;
    if (m - 1 > range->maxLevel) return range->maxLevel;
    const std::int64_t tickets = UserDatabaseController::UserAssetCurrentTicket();
    if (tickets == range->maxLevel) return m;
    if (tickets > range->maxLevel) return range->maxLevel;
    for (const auto& button : mapLevelButton) {
        if (!button.IsLive()) continue;
        const RestaurantLevel* r = RecordOf(*button);
        auto state = r ? StateOf(*r) : std::nullopt;
        if (!state) continue;
        const int t = LevelData::GetStateContainTicket(LevelDataOf(*button));
        if (*state <= t && button->level <= m - 1 && r->star < t - 2) return button->level;
    }
    return 0;
}

// Switches horizontal scrolling only. It is turned off while the avatar is about to jump or
// jumping, and the landing callback turns it on again.
void LevelButtonContainer::SetRoadDragging(bool on) const {
    auto* menu = FindService<RealMenuController>();
    if (!menu || !menu->RoadScrollViewLayout.IsLive()) return;
    if (auto* rect = menu->RoadScrollViewLayout->scrollRect.Get()) rect->horizontal = on;
}

Engine::Task<> LevelButtonContainer::UnlockRangeLevel(RealMenuController* realMenu, int levelSrollTo, int maxMapUnlock,
                                                      Engine::Vector3 startPosition, std::function<void()> complete) {
    const int count = static_cast<int>(mapLevelButton.size());
    if (realMenu && levelSrollTo >= 0 && levelSrollTo < count && mapLevelButton[levelSrollTo].IsLive()) {
        Engine::Ref<LevelButtonContainer> self(this);
        realMenu->MoveCameraWhenObjectOnRoad(
            &mapLevelButton[levelSrollTo]->gameObject(),
            [self] {
                if (self.IsLive()) self->SetRoadDragging(true);
            },
            0.3f);
    } else {
        Engine::LogError("LevelButtonContainer: no button at index " + std::to_string(levelSrollTo) + " to scroll to");
    }
    // Starts at the index of the playable limit: with a limit of 21 and `maxMapUnlock` 40, indexes
    // 20 to 39 are revealed, which are levels 21 to 40. The check for a negative index covers a
    // limit of 0.
    for (int i = UserDatabaseController::UserAssetMaxMapLevel() - 1; i < maxMapUnlock; ++i) {
        if (i < 0) continue;
        if (i >= count) {
            Engine::LogError("LevelButtonContainer: the road has no button for level " + std::to_string(i + 1));
            break;
        }
        MapLevelHandle* button = mapLevelButton[i].Get();
        if (!button) continue;
        button->gameObject().SetActive(true);
        button->Initialized();
        // The button's parent is what flies, so the button keeps its place inside it; a button
        // without a parent flies itself.
        Engine::Transform* slot = button->transform().parent();
        if (!slot) slot = &button->transform();
        // Read before the slot is moved to the start, as this is the only record of where the
        // flight has to end.
        const Engine::Vector3 target = slot->localPosition;
        slot->localPosition = startPosition;
        const Engine::Vector2 s{startPosition.x, startPosition.y};
        // The middle points lift the path into an arc. From (0, 0) to (200, 100) they are (100,
        // 200) and (100, 180), both above the landing point.
        const Bezier2 curve(
            EBezier::Cubic,
            {s, {s.x + 100, s.y + 200}, {s.x + (target.x - s.x) * 0.5f, s.y + 180}, {target.x, target.y}});
        // The slot can be destroyed during the flight, so each step checks this reference before
        // moving it.
        Engine::Ref<Engine::GameObject> slotObject(&slot->gameObject());
        Evalute(
            curve, FlightSeconds,
            [slotObject](Engine::Vector2 p) {
                if (slotObject.IsLive()) slotObject->transform().localPosition = {p.x, p.y, 0};
            },
            i + 1 == maxMapUnlock ? complete : std::function<void()>{});
        PlayPopupSound();
        // Shorter than a flight, so several buttons are in the air together: at 0.25 s apart and
        // 0.9 s each, up to four.
        co_await Engine::Delay(FlightStagger);
    }
    // Has to be stored before the avatar is placed, because CheckAvatarSaga caps the avatar's
    // level with this value.
    UserDatabaseController::SetUserAssetCurrentMapLevelUnlock(maxMapUnlock);
    CheckAvatarSaga();
}

float LevelButtonContainer::AvatarOffset(int level) const {
    const int s = GetLevelStar(level);
    const int t = GetLevelTierHasTicket(level);
    // Each star after the first adds 0.175, and a ticket tier still above the stars adds 0.9. With
    // 3 stars and no ticket the offset is 0.6 + 0.35 = 0.95; with 1 star and the ticket on tier 3
    // it is 0.6 + 0.9 = 1.5.
    return 0.6f + static_cast<float>(std::max(s - 1, 0)) * 0.175f + (s < t ? 0.9f : 0.0f);
}

void LevelButtonContainer::CheckAvatarSaga() {
    AvatarSaga* saga = avatar.Get();
    if (!saga) return;
    // The avatar stands on the lower of the revealed end and the playable limit: with levels
    // revealed up to 20 and a limit of 21, it stays on level 20.
    const int v = std::min(UserDatabaseController::UserAssetCurrentMapLevelUnlock(),
                           UserDatabaseController::UserAssetMaxMapLevel());
    saga->Initialize();
    const int count = static_cast<int>(mapLevelButton.size());
    // Besides hiding the avatar outside the furthest country, this keeps both indexes within the
    // button list, which slotOf relies on since it does no range check of its own.
    if (UserDatabaseController::UserAssetCurrentCountry() != maxCountryUnlock().countryName || currentMaxMapLevel < 0 ||
        v - 1 < 0 || currentMaxMapLevel >= count || v - 1 >= count) {
        if (v - 1 >= count || currentMaxMapLevel >= count)
            Engine::LogError("LevelButtonContainer: the road has no button for the avatar's level");
        saga->gameObject().SetActive(false);
        return;
    }
    auto slotOf = [this](int index) -> Engine::Transform* {
        MapLevelHandle* b = mapLevelButton[index].Get();
        if (!b) return nullptr;
        return b->transform().parent() ? b->transform().parent() : &b->transform();
    };
    Engine::Transform* from = slotOf(currentMaxMapLevel);
    const Engine::Vector3 p = from ? from->position() : Engine::Vector3{};
    if (v == 1) currentMaxMapLevel = 0;
    // v is a level number and currentMaxMapLevel an index, so one level on is a difference of 2.
    // Having rested at index 4 (level 5), v = 6 starts a jump to index 5; v = 5 or v = 7 places
    // the avatar directly.
    if (v == currentMaxMapLevel + 2) {
        SetRoadDragging(false);
        saga->gameObject().SetActive(true);
        // The avatar waits over the old button until the jump starts; currentMaxMapLevel keeps its
        // value here, since the landing updates it.
        saga->transform().SetPosition({p.x, p.y + AvatarOffset(currentMaxMapLevel + 1), 0});
        Engine::Routines::Run(AvatarSagaMove(v - 1, currentMaxMapLevel), this);
        PlayPopupSound();
        return;
    }
    saga->gameObject().SetActive(true);
    currentMaxMapLevel = v - 1;
    if (Engine::Transform* at = slotOf(currentMaxMapLevel)) {
        const Engine::Vector3 q = at->position();
        saga->transform().SetPosition({q.x, q.y + AvatarOffset(currentMaxMapLevel + 1), q.z});
    }
}

Engine::Task<> LevelButtonContainer::AvatarSagaMove(int newMapLevel, int /*currentLevel*/) {
    co_await Engine::Delay(JumpDelaySeconds);
    // Fetched after the delay, as the avatar or the button may have gone in the meantime.
    AvatarSaga* saga = avatar.Get();
    if (!saga || newMapLevel < 0 || newMapLevel >= static_cast<int>(mapLevelButton.size()) ||
        !mapLevelButton[newMapLevel].IsLive())
        co_return;
    SetRoadDragging(false);
    const int t = GetLevelTierHasTicket(newMapLevel + 1);
    const int s = GetLevelStar(newMapLevel + 1);
    const Engine::Vector3 a = saga->transform().position();
    MapLevelHandle* button = mapLevelButton[newMapLevel].Get();
    Engine::Transform* slot = button->transform().parent() ? button->transform().parent() : &button->transform();
    const Engine::Vector3 b = slot->position();
    // The landing height differs from AvatarOffset: 2 stars give 0.175, no stars with a ticket
    // tier give 1.5, and no stars without one give 0.
    const float e = s > 0 ? static_cast<float>(s - 1) * 0.175f : (s < t ? 1.5f : 0.0f);
    const Engine::Vector2 p0{a.x, a.y};
    const Bezier2 curve(EBezier::Cubic,
                        {p0, {p0.x, p0.y + 1.5f}, {p0.x + (b.x - p0.x) * 0.5f, p0.y + 1.0f}, {b.x, b.y + e}});
    if (saga->avt.IsLive()) saga->avt->PlayAnimationWithName("icon_level_change", false);
    Engine::Ref<AvatarSaga> sagaRef(saga);
    Engine::Ref<LevelButtonContainer> self(this);
    Evalute(
        curve, JumpSeconds,
        [sagaRef](Engine::Vector2 p) {
            if (sagaRef.IsLive()) sagaRef->transform().SetPosition({p.x, p.y, 0});
        },
        [self] {
            if (!self.IsLive()) return;
            self->SetRoadDragging(true);
            // Recomputed from the saved progress at landing, so the next CheckAvatarSaga finds the
            // avatar at rest and does not repeat the jump.
            currentMaxMapLevel = std::min(UserDatabaseController::UserAssetCurrentMapLevelUnlock(),
                                          UserDatabaseController::UserAssetMaxMapLevel()) -
                                 1;
        });
}

void LevelButtonContainer::Evalute(const Bezier2& bezier, float time, std::function<void(Engine::Vector2)> action,
                                   std::function<void()> actionComplete) {
    struct Flight {
        Bezier2 curve;
        float time;
        float t = 0;
        std::function<void(Engine::Vector2)> action;
        std::function<void()> complete;
        Engine::Disposable subscription;
        bool done = false;
    };
    // Shared ownership lets the flight outlive this call, which returns at once while the frames
    // do the moving.
    auto run =
        std::make_shared<Flight>(Flight{bezier, time, 0, std::move(action), std::move(actionComplete), {}, false});
    // The subscription holds the flight and the flight its subscription, until the end disposes it.
    run->subscription = Engine::Rx::EveryUpdate()
                            .Subscribe([run](float dt) {
                                if (run->done) return;
                                // Disposing of the subscription below can destroy this lambda and
                                // its `run`; this second owner keeps the flight alive until the
                                // handler returns.
                                const std::shared_ptr<Flight> keep = run;
                                // t runs from 0 to 1 over `time` seconds: a frame of 0.07 s in a
                                // flight of 0.7 s adds 0.1. A `time` of 0 or less adds 2, which
                                // ends the flight on its first frame.
                                run->t += run->time > 0 ? dt / run->time : 2.0f;
                                if (run->action) run->action(run->curve.Position(run->t));
                                if (run->t <= 1) return;
                                keep->done = true;
                                // Moved out so that the callback runs after the subscription is
                                // gone, and may itself start another flight.
                                auto complete = std::move(keep->complete);
                                auto subscription = std::move(keep->subscription);
                                subscription.Dispose();
                                if (complete) complete();
                            })
                            .AddTo(this);
}

int LevelButtonContainer::GetLevelStar(int level) const {
    int star = 0;
    EachRecord([&](const RestaurantLevel& l) {
        if (l.id == level) star = l.star;
        return l.id == level;
    });
    return star;
}

// Tiers count from 1 so that 0 can mean "no ticket": a ticket on the third mission, index 2,
// returns 3. Callers compare the result directly with a star count.
int LevelButtonContainer::GetLevelTierHasTicket(int level) const {
    const auto* datas = RestaurantDatas();
    if (!datas) return 0;
    for (const auto& data : *datas) {
        if (data.startLevel > level || level > data.endLevel) continue;
        for (const auto& l : data.levels) {
            if (l.level != level) continue;
            for (std::size_t i = 0; i < l.levelMission.size(); ++i)
                for (const auto& reward : l.levelMission[i].reward)
                    if (Trimmed(reward.key) == "ticket" && reward.value == 1) return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

Country& LevelButtonContainer::maxCountryUnlock() const { return UserDatabaseController::GetLastCountryData(); }

void LevelButtonContainer::MoveUnlockObjectTo(Engine::Transform* localPosition) {
    if (!localPosition || !unlockObject.IsLive()) return;
    unlockObject->gameObject().SetActive(true);
    // The rectangle is moved when it is set; otherwise the marker object itself is.
    Engine::Transform& marker =
        UnlockObjectTransform.IsLive() ? UnlockObjectTransform->transform() : unlockObject->transform();
    marker.SetParent(localPosition, false);
    // Reset after the change of parent, because localPosition is measured from the new parent.
    marker.localPosition = {};
    marker.SetAsFirstSibling();
    // One loop per road: each move restarts it.
    markerLoop_.Cancel();
    markerLoop_ = Engine::Run(I_LoopUnlockObject(), this);
}

// Has no end of its own: it stops when markerLoop_ is cancelled or when the container that owns it
// goes. While the marker is missing it keeps waiting and tries again on the next round.
Engine::Task<> LevelButtonContainer::I_LoopUnlockObject() {
    for (;;) {
        if (unlockObject.IsLive())
            if (auto* state = unlockObject->GetAnimationState()) state->SetAnimation(0, "anim", false);
        co_await Engine::Delay(MarkerLoopSeconds);
    }
}

void LevelButtonContainer::TurnOffUnLockObject() {
    if (unlockObject.IsLive()) unlockObject->gameObject().SetActive(false);
}

void LevelButtonContainer::CheckShowRating() {
    Engine::Invoke(
        1.5f,
        [] {
            if (UserDatabaseController::UserAssetCurrentCountry() != "NewYork") return;
            // Read when the delay is over, not when CheckShowRating is called, so progress stored
            // in between counts.
            const int revealed = UserDatabaseController::UserAssetCurrentMapLevelUnlock();
            const char* key = revealed == 20   ? "rating_20"
                              : revealed == 40 ? "rating_40"
                              : revealed == 80 ? "rating_80"
                                               : nullptr;
            if (!key) return;
            // Either mark is enough to hold the prompt back: the player-data flag or the stored
            // key of this revealed end.
            if (UserDatabaseController::IsShowRating() || Engine::PlayerPrefs::GetInt(key) != 0) return;
            // At 40 the player-data flag stays unset, so the prompt at 80 still comes.
            if (revealed != 40) UserDatabaseController::SetShowRating();
            Engine::PlayerPrefs::SetInt(key, 1);
            if (auto* popups = FindService<PopupController>()) popups->ShowRating({});
        },
        this);
}

ENGINE_COMPONENT(LevelButtonContainer)
