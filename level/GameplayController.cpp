/*
 * Runs a level from its opening through play, pause and quitting. Start launches OpeningSequence,
 * which sets Init, the first spawn and the play-time count going side by side and holds the pause
 * button back until no tutorial plays. During play, coins, likes and dishes raise running totals
 * that are passed to the level UI when they match the second mission, while finished dishes go
 * through a queue of hand-overs. DoPause and DoContinue freeze and release the same registered
 * timers, animations, particles and sequences, so whatever must stop with the level has to be in
 * those lists. Services are looked up when needed and null-checked.
 */
#include "level/GameplayController.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "app/Loader.h"
#include "data/gamedata/DataAssetJson.h"
#include "data/remote/FirebaseEvents.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/assets/AddressablesJson.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/PlayLog.h"
#include "engine/task/Routines.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "foundation/animation/AnimationController.h"
#include "foundation/assets/AddressableManager.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/timer/Timer.h"
#include "kitchen/machine/Machine.h"
#include "kitchen/machine/MachineController.h"
#include "kitchen/tray/TrayContainer.h"
#include "kitchen/tray/TrayCook.h"
#include "level/BoosterController.h"
#include "level/ComboControl.h"
#include "level/CustomerController.h"
#include "level/GameplayDataHandle.h"
#include "level/GameplayUI.h"
#include "level/ParticlePlay.h"
#include "level/PopupPauseInGame.h"
#include "retention/LivesManager.h"
#include "tutorial/TutorialController.h"

namespace Panterra::Controller {

using GameData::EMission;
using VeloraModule::Timer::Timer;

namespace {

// The level waits behind the loading screen until its dismissal has torn the screen down.
bool LoadingScreenShowing() {
    // Without a loader this counts as not showing, so a level started without a loading screen
    // does not wait forever.
    auto* loader = FindService<Loader>();
    return loader && loader->IsScreenShowing();
}

std::string Lower(std::string s) {
    // The cast to unsigned char matters: std::tolower has undefined behaviour for a negative char
    // other than EOF.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

GameplayController::GameplayController() = default;
GameplayController::~GameplayController() = default;

void GameplayController::Awake() {
    // Registered before the early returns below, so the level can be found even when it has no
    // sound manager or its sound set fails to load.
    ServiceLocator::Instance().RegisterCache<GameplayController>(this);
    auto* sound = FindService<VeloraModule::Sound::SoundManager>();
    if (!sound) return;
    try {
        sound->InitSoundAssetInScene(soundGameplay);
    } catch (const std::exception& e) {
        Engine::LogError(std::string("GameplayController: the level's sound set: ") + e.what());
        return;
    }
    // An empty music list skips the call, so RandomBgm is never asked to draw from the empty range
    // 0 to 0.
    const int musics = static_cast<int>(soundGameplay.BackGroundMusics().size());
    if (musics > 0) sound->PlayBackgroundMusic(sound->RandomBgm(0, musics, ""), true, 1, 0, 3, 3, nullptr, nullptr);
}

void GameplayController::OnEnable() {
    // Multi-touch is an engine-wide setting, so it is switched on with the level and OnDisable
    // switches it off again.
    Engine::Input::SetMultiTouchEnabled(true);
    isSpeedUp = false;
}

void GameplayController::OnDisable() { Engine::Input::SetMultiTouchEnabled(false); }

void GameplayController::Start() { Engine::Run(OpeningSequence(), this); }

GameData::GameplayDataHandle* GameplayController::DataHandle() {
    // The lookup repeats on each call until it succeeds, so a handle registered late is still
    // picked up. Callers must cope with nullptr.
    if (!dataHandle_) dataHandle_ = FindService<GameData::GameplayDataHandle>();
    return dataHandle_.Get();
}

BoosterController* GameplayController::_boosterController() {
    if (!booster_) booster_ = FindService<BoosterController>();
    return booster_.Get();
}

// The timer started last, or nullptr while none has been started, as on a level whose first
// mission is not Time.
Timer* GameplayController::CurrentTime() const { return levelTimers_.empty() ? nullptr : levelTimers_.back().get(); }

CustomerController* GameplayController::Spawner() const { return FindCache<CustomerController>(); }

Engine::Task<> GameplayController::OpeningSequence() {
    GameData::GameplayDataHandle* data = DataHandle();
    _boosterController();
    ::GameplayUI* ui = GameplayUI();
    // The button stays off until the end of this routine, so the player cannot press pause while
    // the opening or a tutorial is under way.
    if (ui && ui->pauseButton) ui->pauseButton->interactable = false;
    if (!data) Engine::LogWarning("GameplayController: no level data handle; the level runs without its data");
    else
        Engine::PlayLog::Write("level-start", {{"restaurant", std::string(Engine::EnumName(data->restaurant))},
                                               {"level", data->LevelData.level}});

    Engine::Run(Init(), this);
    // Run under a tag, unlike Init, because DoPause and DoContinue hold and release this routine
    // by the name "spawn_customer". The three strings must stay equal, or a pause during the
    // opening would no longer hold back the first customer.
    Engine::Routines::Run(SpawnCustomer(), "spawn_customer", this);
    Engine::Invoke(
        1.5f, [this] { StartAction(); }, this);

    if (data) {
        auto load = LoadPauseDeco(std::string(Engine::EnumName(data->restaurant)) + "_PauseDeco");
        pauseDecoSprites = co_await load;
    }
    Engine::Run(CountGameDuration(), this);
    Engine::Ref<TutorialController> tutorial = FindService<TutorialController>();
    // A missing tutorial controller counts as no tutorial, so the pause button still comes on in
    // such a level.
    auto noTutorial = Engine::WaitUntil([tutorial] { return !tutorial || !tutorial->isTutorialPlaying; });
    co_await noTutorial;
    // Fetched again because the UI may have gone during the waits above, which would leave the
    // earlier raw pointer dangling.
    ui = GameplayUI();
    if (ui && ui->pauseButton) ui->pauseButton->interactable = true;
    if (data && Lower(UserDatabaseController::UserAssetCurrentCountry()) == "newyork")
        GameData::FirebaseEvents::LogOfferView("start_level_" + std::to_string(data->LevelData.level));
}

// A failed load is logged and gives nullptr instead of throwing, so OpeningSequence goes on to
// count play time and enable the pause button.
Engine::Task<std::shared_ptr<const PauseDecoSprites>> GameplayController::LoadPauseDeco(std::string key) {
    std::string failure;
    try {
        auto load = AddressableManager::LoadAsset<PauseDecoSprites>(key);
        co_return co_await load;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    Engine::LogError("GameplayController: the pause pictures '" + key + "' did not load: " + failure);
    co_return nullptr;
}

// Resets the level's counts and sets up its missions before the first wait, then stays behind
// until the loading screen is gone to raise the canvas. The mission setup must come early because
// the spawner copies the customers still to come in its own Start.
Engine::Task<> GameplayController::Init() {
    GameData::GameplayDataHandle* data = DataHandle();
    ::GameplayUI* ui = GameplayUI();
    Engine::Canvas* canvas = ui ? ui->canvas.Get() : nullptr;
    if (canvas) canvas->sortingLayerName = "Default";
    if (data) {
        data->TotalCustomerSpawned = 0;
        data->TotalOrder = 0;
        if (data->EMissionTier1 == EMission::Time) StartTimer(static_cast<float>(data->MissionTier1.value));
        // A Time mission's value is used twice: 90 starts a countdown of 90 and also sets 90
        // customers left. A Customer mission uses it for the customers alone.
        if (data->EMissionTier1 == EMission::Time || data->EMissionTier1 == EMission::Customer)
            CurrentCustomerLeft = data->MissionTier1.value;
        if (data->EMissionTier2 == EMission::Dish) data->GenerateNumberFoodInOrder();
        CoinOfLikeDishMission = data->EMissionTier2 == EMission::Like   ? data->coinPerLike
                                : data->EMissionTier2 == EMission::Dish ? data->coinPerDish
                                                                        : 0;
    }
    if (ui) ui->Init();
    Engine::Invoke(
        1.0f, [this] { SubscribeBoosters(); }, this);
    auto loaded = Engine::WaitUntil([] { return !LoadingScreenShowing(); });
    co_await loaded;
    ui = GameplayUI();
    // The canvas sits on the "Default" layer while the loading screen is up and moves to "UI",
    // order 100, only once it is gone.
    if (Engine::Canvas* c = ui ? ui->canvas.Get() : nullptr) {
        c->sortingLayerName = "UI";
        c->sortingOrder = 100;
    }
}

void GameplayController::SubscribeBoosters() {
    BoosterController* booster = _boosterController();
    if (!booster) return;
    // Where lets just the switch to true through, so turning the booster off starts nothing. AddTo
    // ties the subscription to this component, which the captured this relies on.
    booster->IsUsingFreezeCombo.Where([](bool on) { return on; })
        .Subscribe([this](bool) {
            // The combo meter's freeze starts when the icon lands on its clock.
            ::ComboControl* combo = comboControl.Get();
            Engine::GameObject* clock = combo && combo->clockTime ? &combo->clockTime->gameObject() : nullptr;
            // The callback runs later, when the meter may already be destroyed, so it holds a Ref
            // and checks it instead of keeping the raw pointer.
            Engine::Ref<::ComboControl> comboRef = combo;
            if (::GameplayUI* ui = GameplayUI())
                ui->ActiveEasyComboBooster(clock, [comboRef] {
                    if (comboRef) comboRef->ActiveFreezeCombo();
                });
        })
        .AddTo(this);
    booster->IsUsingDoubleCoin.Where([](bool on) { return on; })
        .Subscribe([this](bool) {
            if (::GameplayUI* ui = GameplayUI()) ui->ActiveDoubleProfitBooster();
        })
        .AddTo(this);
}

void GameplayController::StartTimer(float totalTime) {
    // Each timer has its own allocation, so the raw pointer captured by the handlers below stays
    // valid when the vector grows. Timers are added here and must outlive those handlers.
    levelTimers_.push_back(std::make_unique<Timer>());
    Timer* timer = levelTimers_.back().get();
    timer->Start(totalTime);
    // Joining ListTimer is what makes DoPause and DoContinue reach this timer.
    ListTimer.Add(Engine::Ref<Timer>::FromOwner(timer, this));
    timer->RemainTimeAsObservable()
        .Subscribe([this, timer, totalTime](float remain) {
            BoosterController* booster = _boosterController();
            // While the lollipop booster is in use, each tick gives the frame's time back to the
            // timer, which offsets the countdown.
            if (booster && booster->IsUsingLollipop()) timer->IncreaseTime(Engine::Time::deltaTime);
            // Cutting off the fraction makes 7 stand for every remainder from 7 up to just under
            // 8, so the check below can hold on many ticks in a row.
            const int whole = static_cast<int>(remain);  // toward zero
            ::GameplayUI* ui = GameplayUI();
            if (!ui) return;
            if (whole == 7) ui->CloseRestaurant();
            GameData::GameplayDataHandle* data = DataHandle();
            // With a Bonus third mission the slider shows time used, not time left: of 60 with
            // 45.5 remaining it gets 14 of 60. Other levels show the whole seconds left.
            if (data && data->MissionTier3Kind() == EMission::Bonus)
                ui->UpdateTextSliderMissionUi(static_cast<int>(totalTime - remain), static_cast<int>(totalTime));
            else ui->UpdateMissionValue(whole);
        })
        .AddTo(this);
    timer->FinishedAsObservable()
        .Subscribe([this, timer](Engine::Unit) {
            GameTimeOut();
            timer->Stop();
        })
        .AddTo(this);
}

// Asks for the first customer only. The wait for registration covers a spawner whose scene takes
// longer than the 3 s delay.
Engine::Task<> GameplayController::SpawnCustomer() {
    co_await Engine::Delay(3);
    auto registered = Engine::WaitUntil([] { return FindCache<CustomerController>() != nullptr; });
    co_await registered;
    if (CustomerController* spawner = Spawner()) spawner->SpawnCustomer();
}

// Clears every popup left from the map. A level that has paused or ended by then shows its own pause, quit
// or end popup: clearing that would leave the level paused with nothing on screen to go on.
void GameplayController::StartAction() {
    if (GameState != EGameplayState::Playing) return;
    if (auto* popups = FindService<PopupController>()) popups->ResetPopup();
}

Engine::Task<> GameplayController::CountGameDuration() {
    for (;;) {
        // Read before the wait, so a frame counts by the state at its beginning: the one in which
        // the level pauses is still added, the one in which it resumes is not.
        const bool wasPlaying = GameState == EGameplayState::Playing;
        co_await Engine::NextFrame();
        if (wasPlaying) gameDuration += Engine::Time::deltaTime;
    }
}

// Adds coins with the VIP bonus chain. At 20 percent with nothing carried over, 100 earns 20, 20
// earns 4 and 4 earns 0.8, which is carried: the total rises by 124. Double coin doubles each
// amount as it is added, but bonuses are reckoned from the undoubled ones, giving 248.
void GameplayController::UpdateCoin(int value) {
    BoosterController* booster = _boosterController();
    const bool doubled = booster && booster->IsUsingDoubleCoin.Value();
    bool changed = false;
    // The bonus of each addition is added in turn and earns a bonus of its own, until a bonus is 0. A bonus
    // as large as what earned it (a percent of 100 or more) would never shrink: it is added once and ends
    // the chain.
    auto add = [&](int v) {
        const std::int64_t amount = doubled ? 2LL * v : static_cast<std::int64_t>(v);
        const std::int64_t sum = static_cast<std::int64_t>(_currentCoin) + amount;
        // Zero and negative amounts are refused, as is a sum beyond the int range; a refusal
        // leaves the total as it was and ends the chain. If the very first amount is refused,
        // nothing is logged or shown.
        if (sum <= _currentCoin || sum > INT_MAX) return false;
        _currentCoin = static_cast<int>(sum);
        changed = true;
        return true;
    };
    for (int v = value; add(v);) {
        const int bonus = AddVipSubIncrease(v);
        if (bonus <= 0) break;
        if (bonus >= v) {
            add(bonus);
            break;
        }
        v = bonus;
    }
    if (!changed) return;
    Engine::PlayLog::Write("coins", {{"amount", value}, {"total", _currentCoin}});
    GameData::GameplayDataHandle* data = DataHandle();
    ::GameplayUI* ui = GameplayUI();
    if (!data || !ui || data->EMissionTier2 != EMission::Coin) return;
    // A Bonus level has its slider taken by the time used, so coins go to the plain mission value
    // there.
    if (data->MissionTier3Kind() == EMission::Bonus) ui->UpdateMissionValue(_currentCoin);
    else ui->UpdateTextSliderMissionUi(_currentCoin, data->MissionTier2.value);
}

// Returns the whole coins of the bonus and keeps the fraction in increaseByVip for later. At 5
// percent, 30 coins make 1.5: 1 is paid and 0.5 kept, so the next 30 reach 2.0 and pay 2.
int GameplayController::AddVipSubIncrease(int value) {
    const float percent = UserDatabaseController::GetVipIncreaseCoinPercent();
    increaseByVip += percent * static_cast<float>(value) / 100.0f;
    const float whole = std::floor(increaseByVip);
    if (whole <= 0) return 0;
    // Converting a float beyond the int range is undefined behaviour, so the bonus is capped
    // first.
    const int bonus = whole >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(whole);
    increaseByVip -= whole;
    return bonus;
}

void GameplayController::UpdateComboCoin(int value) {
    BoosterController* booster = _boosterController();
    const std::int64_t add =
        booster && booster->IsUsingDoubleCoin.Value() ? 2LL * value : static_cast<std::int64_t>(value);
    const std::int64_t sum = static_cast<std::int64_t>(_currentComboCoin) + add;
    if (sum >= INT_MIN && sum <= INT_MAX) _currentComboCoin = static_cast<int>(sum);
    // Passes the undoubled value, because UpdateCoin applies double coin itself; passing the sum's
    // doubled amount would count it twice. The VIP bonus goes to the coin total and not to the
    // combo total.
    UpdateCoin(value);
}

// Raises current and returns true only for a real increase that fits an int. With a value of 0, a
// negative one or an overflow it returns false and leaves current alone.
bool GameplayController::IsMissionTargerValueChanged(int& current, int value) {
    const std::int64_t sum = static_cast<std::int64_t>(current) + value;
    if (sum <= current || sum > INT_MAX) return false;
    current = static_cast<int>(sum);
    return true;
}

// Likes count only when they are the second mission; on other levels _currentLike does not move.
// UpdateDish works the same way for dishes.
void GameplayController::UpdateLike() {
    GameData::GameplayDataHandle* data = DataHandle();
    if (!data || data->EMissionTier2 != EMission::Like || _currentLike >= INT_MAX) return;
    ++_currentLike;
    if (::GameplayUI* ui = GameplayUI()) ui->UpdateTextSliderMissionUi(_currentLike, data->MissionTier2.value);
}

void GameplayController::UpdateDish() {
    GameData::GameplayDataHandle* data = DataHandle();
    if (!data || data->EMissionTier2 != EMission::Dish || _currentDish >= INT_MAX) return;
    ++_currentDish;
    if (::GameplayUI* ui = GameplayUI()) ui->UpdateTextSliderMissionUi(_currentDish, data->MissionTier2.value);
}

int GameplayController::CurrentMisionPregress() const {
    // The const_cast is needed because DataHandle stores the handle it finds; the level's progress
    // itself is not changed.
    const auto* data = const_cast<GameplayController*>(this)->DataHandle();
    if (!data) return 0;
    switch (data->EMissionTier2) {
        case EMission::Coin: return _currentCoin;
        case EMission::Like: return _currentLike;
        case EMission::Dish: return _currentDish;
        default: return 0;
    }
}

std::string GameplayController::PauseTitleKey() const {
    const auto* data = const_cast<GameplayController*>(this)->DataHandle();
    return data && data->LevelData.level == 0 ? "pause_game_title_bonus" : "pause_game_title";
}

bool GameplayController::IsPausePopupShowing() const {
    // While the popup object lives, its active state decides, even against the flag. The flag
    // answers only when there is no such object.
    if (PauseInGame.IsLive()) return PauseInGame->gameObject().activeSelf();
    return pausePopupShowing_;
}

// With no popup controller (a level played without the popup layer) only the pause itself happens, and
// whether it was asked for is kept here.
void GameplayController::Pause() {
    if (IsPausePopupShowing()) return;
    // Set before the popup is asked for, so a second Pause is turned away even while no popup
    // object exists yet.
    pausePopupShowing_ = true;
    Engine::PlayLog::Write("pause");
    if (auto* popups = FindService<PopupController>()) {
        GameData::GameplayDataHandle* data = DataHandle();
        const std::string restaurant = data ? std::string(Engine::EnumName(data->restaurant)) : std::string();
        const int levelNumber = data ? data->LevelData.level : 0;
        // The popup keeps these callbacks and may outlast the level, so they go through a Ref and
        // do nothing once the controller is gone.
        Engine::Ref<GameplayController> self(this);
        popups->ShowPauseInGame(
            restaurant, PauseTitleKey(), {levelNumber},
            [self] {
                if (self) self->PauseContinueAction();
            },
            [self] {
                if (self) self->ForceQuit();
            });
    }
    DoPause(true);
}

void GameplayController::PauseContinueAction() {
    // Cleared first, or with no popup object the next Pause would still see a pause showing and
    // return at once.
    pausePopupShowing_ = false;
    Engine::PlayLog::Write("resume");
    if (auto* popups = FindService<PopupController>()) popups->ReleaseStack();
    DoContinue();
}

// Leaves the level paused: the machines' routines are stopped and a life is used, but DoContinue
// is not called.
void GameplayController::ForceQuit() {
    StopMachineCoroutine();
    if (auto* lives = FindService<Quillmoor::Common::LivesManager>()) lives->ConsumeLife();
    UserDatabaseController::AddUserTempPreviousGameState(-1);
}

void GameplayController::StopMachineCoroutine() {
    auto* machines = FindCache<MachineController>();
    if (!machines) return;
    for (auto& m : machines->machines)
        if (m) m->StopMachineCoroutine();
}

void GameplayController::StopMachineSoundCook(::MachineController* machineController) {
    if (!machineController) return;
    for (auto& m : machineController->machines) {
        if (!m) continue;
        for (auto& tray : m->listTray)
            if (auto* cook = dynamic_cast<TrayCook*>(tray.Get())) cook->StopSoundCook();
    }
}

void GameplayController::CleanUp() {
    if (CustomerController* spawner = Spawner()) spawner->CleanUp();
}

// Both queues are filled and emptied together, so equal positions belong to the same hand-over; a
// change to one must be made to the other. Each call starts its own delayed Give, and several may
// drain the queues at once.
void GameplayController::OnGiveCallBack(Engine::Ref<TrayContainer> trayGive, std::function<void()> action) {
    listTrayGive.push_back(trayGive);
    giveAction.push_back(std::move(action));
    Engine::Run(GiveAfterDelay(), this);
}

Engine::Task<> GameplayController::GiveAfterDelay() {
    co_await Engine::Delay(0.05f);
    co_await Give();
}

Engine::Task<> GameplayController::Give() {
    while (!listTrayGive.empty() && !giveAction.empty()) {
        Engine::Ref<TrayContainer> tray = listTrayGive.front();
        std::function<void()> action = std::move(giveAction.front());
        // The entry leaves both queues before its action runs, so an action that throws, or
        // another Give running meanwhile, cannot make it run twice. If the tray is gone, the
        // action is dropped.
        listTrayGive.pop_front();
        giveAction.pop_front();
        if (tray.IsLive() && action) {
            try {
                action();
            } catch (const std::exception& e) {
                Engine::LogError(std::string("hand-over failed: ") + e.what());
            }
        }
        // Spreads hand-overs out: one running Give handles at most one entry per frame.
        co_await Engine::NextFrame();
    }
}

// Freezes the level without showing a popup; isPauseMusic decides whether the sound stops too.
// Spawn countdowns and the tagged opening routine are paused separately, since both would
// otherwise go on bringing customers.
void GameplayController::DoPause(bool isPauseMusic) {
    GameState = EGameplayState::NotPlaying;
    ListTimer.ForEach([](Timer& t) { t.Pause(); });
    ListAnimation.ForEach([](AnimationController& a) { a.PauseAnimation(); });
    ListParticle.ForEach([](ParticlePlay& p) { p.PlayParticle(false); });
    ListSequence.ForEach([](Engine::Sequence& s) { s.Pause(); });
    if (isPauseMusic)
        if (auto* sound = FindService<VeloraModule::Sound::SoundManager>()) sound->PauseAudio();
    if (CustomerController* spawner = Spawner()) spawner->PauseTimeSpawnCustomer(true);
    Engine::Routines::PauseByTag("spawn_customer");
}

// Undoes DoPause list by list, so anything newly paused there needs its counterpart here. Audio is
// continued in any case, even after a pause that left it playing.
void GameplayController::DoContinue() {
    GameState = EGameplayState::Playing;
    ListTimer.ForEach([](Timer& t) { t.Resume(); });
    ListAnimation.ForEach([](AnimationController& a) { a.ResumeAnimation(); });
    ListParticle.ForEach([](ParticlePlay& p) { p.PlayParticle(true); });
    ListSequence.ForEach([](Engine::Sequence& s) { s.Play(); });
    if (auto* sound = FindService<VeloraModule::Sound::SoundManager>()) sound->ContinueAudio();
    if (CustomerController* spawner = Spawner()) spawner->PauseTimeSpawnCustomer(false);
    Engine::Routines::ResumeByTag("spawn_customer");
}

}  // namespace Panterra::Controller

ENGINE_COMPONENT(Panterra::Controller::GameplayController)
