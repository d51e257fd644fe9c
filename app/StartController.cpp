/*
 * Takes the game from the boot scene to its first playable scene in one coroutine: long-lived
 * services, remote configuration, player, lives manager, country data, in that order. The hooks,
 * the ready flag and the failure text live in one state outside the component, so static functions
 * reach them without an instance. When a service or asset the start-up needs is absent, the
 * coroutine records why, asks for a quit and ends with the ready flag still false. Each hook is
 * read once, so it has to be set before the coroutine gets there.
 */
#include "app/StartController.h"

#include "app/Loader.h"
#include "data/MenuController.h"
#include "data/firebase/FirebaseDatabaseController.h"
#include "data/firebase/FirebaseHandler.h"
#include "data/gamedata/Constant.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserDataController.h"
#include "data/userdata/UserDataResolveResponse.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "foundation/GlobalFunction.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/language/LanguageManager.h"
#include "foundation/popup/PopupController.h"
#include "retention/LivesManager.h"

ENGINE_COMPONENT(StartController)

namespace {

struct State {
    std::function<void()> onReady, beforeCountryData;
    bool ready = false;
    std::string failure;
};
// Built on first use, so a hook can be set however early the caller runs.
State& S() {
    static State s;
    return s;
}
// Assigning a fresh State clears the hooks, the flag and the failure together; a field added to
// State is reset with them.
Engine::StaticReset reset{[] { S() = {}; }};

// The local player: the one the preferences name, else the one the database itself points to (the
// preferences lost or damaged). A new player is registered only when no stored player reads.
void LoadOrRegisterPlayer(UserDataController& users) {
    Panterra::GameData::Constant::resolveStatusCurrent = UserDataResolveResponse::Resolve("");
    const UserDataResolveResponse& resolved = Panterra::GameData::Constant::resolveStatusCurrent;
    // Both must hold: the load reports success and a current player exists. Otherwise a new player
    // is registered.
    if (users.LoadStoredPlayer(resolved.ActiveUserId) && Panterra::UserData::MainPlayerData::currentPlayer) return;
    if (!resolved.ActiveUserId.empty())
        Engine::LogError("start-up: no stored player reads (the preferences named '" + resolved.ActiveUserId +
                         "'); a new player is registered and what could not be read is kept");
    users.RegisterNewUser();
}

}  // namespace

void StartController::OnReady(std::function<void()> next) { S().onReady = std::move(next); }
void StartController::BeforeCountryData(std::function<void()> hook) { S().beforeCountryData = std::move(hook); }
bool StartController::IsReady() { return S().ready; }
const std::string& StartController::Failure() { return S().failure; }

namespace {
// A start-up that cannot go on stops the game rather than leave the boot screen for ever.
void Stop(const std::string& why) {
    // Stored before the quit is asked for, so Failure() already has the reason while the game
    // winds down. Control returns to Boot, which has to end itself with co_return.
    S().failure = why;
    Engine::LogError("start-up: " + why + "; the game stops");
    Engine::Application::Quit();
}
}  // namespace

void StartController::Start() { Engine::Run(Boot(), this); }

Engine::Task<> StartController::Boot() {
    co_await Engine::NextFrame();
    // A registered loader means the set is already alive; instantiating it again would double its
    // services.
    if (!FindService<Loader>()) {
        Engine::GameObject* set = nullptr;
        std::string why;
        // A throw and a null result end in the same stop; only the throw adds its text to the
        // message.
        try {
            set = Engine::Instantiate(Engine::Prefab{longLived});
        } catch (const std::exception& e) {
            why = std::string(" (") + e.what() + ")";
        }
        if (!set) {
            Stop("the long-lived set '" + longLived + ".json' cannot be made" + why);
            co_return;
        }
        co_await Engine::NextFrame();  // its services wake and register
    }
    // Without its English texts (the fallback of every language) the game could show nothing readable.
    if (auto* language = LanguageManager::Instance(); language && !language->IsLoaded()) {
        Stop("the language file '" + language->FailedResource() + "' cannot be read");
        co_return;
    }
    // Looked up only after the set has had its frame to register. The raw pointers are used across
    // the waits below, so these services must outlive the start-up.
    auto* users = FindService<UserDataController>();
    auto* menu = FindService<Panterra::Controller::MenuController>();
    auto* loader = FindService<Loader>();
    if (!users || !menu || !loader) {
        Stop("the long-lived set '" + longLived + ".json' lacks the player data, the country data or the loader");
        co_return;
    }

    // Both services are optional: the start-up goes on without either.
    if (auto* database = FindService<FirebaseDatabaseController>()) database->Init();
    if (auto* remote = FindService<Panterra::DataHelper::FirebaseHandler>()) remote->Init();
    float waited = 0;
    // The flag is static, so the loop works without a handler too. At 0.02 s a frame the default 2
    // s ends it after about 100 frames.
    while (!Panterra::DataHelper::FirebaseHandler::isDataFetch && waited < remoteWaitSeconds) {
        co_await Engine::NextFrame();
        waited += Engine::Time::deltaTime;
    }
    if (!Panterra::DataHelper::FirebaseHandler::isDataFetch)
        Engine::LogWarning("start-up: the remote configuration did not answer in time; its defaults stand");

    users->InitDB();
    LoadOrRegisterPlayer(*users);
    co_await Engine::NextFrame();

    GlobalFunction::CreatLivesManager();
    co_await Engine::WaitUntil([] { return GlobalFunction::IsDoneLiveManager(); });
    if (auto* popups = FindService<PopupController>(); popups && popups->LivesManager)
        popups->LivesManager->Initialized();

    // The hook is copied out before the call, so one that replaces or clears the stored hook does
    // not destroy the function that is running.
    if (auto hook = S().beforeCountryData) hook();
    menu->InitializeDataLevel();
    co_await Engine::WaitUntil([menu] { return menu->IsDataLoaded(); });

    // Set before the hook is called, so code inside it already sees IsReady() as true.
    S().ready = true;
    if (auto next = S().onReady) next();
    else loader->Load(nextScene, nullptr);
}
