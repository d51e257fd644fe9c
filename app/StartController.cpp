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
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "foundation/GlobalFunction.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "retention/LivesManager.h"

ENGINE_COMPONENT(StartController)

namespace {

struct State {
    std::function<void()> onReady;
    bool ready = false;
};
State& S() {
    static State s;
    return s;
}
Engine::StaticReset reset{[] { S() = {}; }};

// The local player: the one this device saved last, else a new one. A save that cannot be read is left
// on disk as it is (logged by the load) and a new player plays meanwhile.
void LoadOrRegisterPlayer(UserDataController& users) {
    Panterra::GameData::Constant::resolveStatusCurrent = UserDataResolveResponse::Resolve("");
    const UserDataResolveResponse& resolved = Panterra::GameData::Constant::resolveStatusCurrent;
    if (!resolved.ActiveUserId.empty()) {
        users.LoadLocalData(resolved.ActiveUserId);
        if (users.loadOutcome == LoadDataOutcome::Loaded && Panterra::UserData::MainPlayerData::currentPlayer) return;
        Engine::LogError("start-up: the saved player '" + resolved.ActiveUserId +
                         "' could not be loaded; a new player is registered and the save is kept");
    }
    users.RegisterNewUser();
}

}  // namespace

void StartController::OnReady(std::function<void()> next) { S().onReady = std::move(next); }
bool StartController::IsReady() { return S().ready; }

void StartController::Start() { Engine::Run(Boot(), this); }

Engine::Task<> StartController::Boot() {
    co_await Engine::NextFrame();
    if (!FindService<Loader>()) {
        Engine::GameObject* set = Engine::Instantiate(Engine::Prefab{longLived});
        if (!set) {
            Engine::LogError("start-up: the long-lived set '" + longLived + "' cannot be made");
            co_return;
        }
        co_await Engine::NextFrame();  // its services wake and register
    }
    auto* users = FindService<UserDataController>();
    auto* menu = FindService<Panterra::Controller::MenuController>();
    auto* loader = FindService<Loader>();
    if (!users || !menu || !loader) {
        Engine::LogError("start-up: the long-lived set lacks the player data, the country data or the loader");
        co_return;
    }

    if (auto* database = FindService<FirebaseDatabaseController>()) database->Init();
    if (auto* remote = FindService<Panterra::DataHelper::FirebaseHandler>()) remote->Init();
    float waited = 0;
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

    menu->InitializeDataLevel();
    co_await Engine::WaitUntil([menu] { return menu->IsDataLoaded(); });

    S().ready = true;
    if (auto next = S().onReady) next();
    else loader->Load(nextScene, nullptr);
}
