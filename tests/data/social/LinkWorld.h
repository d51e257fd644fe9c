#pragma once
// The account link's world: the local backend and the social stand-in on a cloud folder of the test's own,
// the saving player services with a player loaded as start-up loads it (so the load flag is already set),
// the backend sign-in started, the popup system from its real templates, and the social service. Each
// step records the data-loading lock's changes and the notices shown.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/firebase/FirebaseAuthController.h"
#include "data/social/FacebookManager.h"
#include "engine/base/Json.h"
#include "foundation/language/LanguageTextManager.h"
#include "foundation/popup/PopupNotification.h"
#include "platform/backend/Analytics.h"
#include "platform/backend/LocalAuth.h"
#include "platform/social/LocalFacebook.h"
#include "tests/data/userdata/FacadeWorld.h"
#include "tests/foundation/popup/PopupFixture.h"

namespace LinkTesting {

using FacadeTesting::UDB;
using Panterra::UserData::MainPlayerData;

class LinkWorld : public ::testing::Test {
public:
    LinkWorld() {
        Engine::Application::SetDeviceUniqueIdentifier("device-a");
        TestBackend::ConfigureIn(world.dataDir());
        ConfigureSocial(world.dataDir());
        Engine::GameObject::Create("Language")->AddComponent<LanguageManager>();
        auto* system = Engine::Instantiate(Engine::Prefab{"prefabs/popup/PopupSystem"});
        popups = system->FindChild("Popups")->GetComponent<PopupController>();
        auto* go = Engine::GameObject::Create("UserData");
        go->AddComponent<Panterra::DataHelper::FirebaseHandler>();
        go->AddComponent<FirebaseDatabaseController>()->Init();
        data = go->AddComponent<UserDataController>();
        data->InitDB();
        data->RegisterNewUser();
        localId = MainPlayerData::currentPlayer->ID();
        data->LoadLocalData(localId);  // as start-up loads a local save: doneLoadData is set
        auth = Engine::GameObject::Create("Auth")->AddComponent<FirebaseAuthController>();
        auth->Init();
        EXPECT_TRUE(world.RunUntil([&] { return auth->IsInited(); }, 2));
        manager = Engine::GameObject::Create("Facebook")->AddComponent<FacebookManager>();
        Platform::Backend::Analytics::ClearRecent();
    }

    void ConfigureSocial(const std::filesystem::path& dataDir) {
        Platform::Social::SocialSettings s;
        s.cloudDir = world.dataDir() / "cloud";
        s.dataDir = dataDir;
        Platform::Social::Configure(s);
        fb = Platform::Social::LocalInstance();
        fb->SetIdentities({{"7", "Ada", "ada@example.invalid", {}}});
    }

    // Starts a link; its outcome is recorded by the steps.
    void StartLink(bool reload = false) {
        manager->LinkDataByFacebook([this](ResolveDataResult r) { finished.push_back(r); }, reload);
        Watch();
    }
    // Steps until a notice shows (or the limit): its title key, "" for none.
    std::string RunToNotice(float limit = 10) {
        for (float t = 0; t < limit && NoticeKey().empty() && !ConflictShown(); t += world.frameTime()) Step();
        return NoticeKey();
    }
    // The link started, to its notice.
    std::string Link(bool reload = false, float limit = 10) {
        StartLink(reload);
        return RunToNotice(limit);
    }
    void Step() {
        world.Step();
        Watch();
    }
    void Watch() {
        const bool shown = popups->lockSceneLoaData->gameObject().activeSelf();
        if (locks.empty() || locks.back() != shown) locks.push_back(shown);
    }

    // The title key of the shared notice on screen, "" without one.
    std::string NoticeKey() const {
        auto* notice = popups->Notification.Get();
        if (!notice || !notice->gameObject().activeSelf() || notice->isHiding) return "";
        return notice->title->gameObject().GetComponent<LanguageTextManager>()->languageId;
    }
    // Presses the notice's OK and lets it go.
    void PressOk() {
        world.RunFor(0.4f);
        popups->Notification->buttonOk->ButtonCall();
        world.RunFor(0.4f);
    }
    PopupNotification* Conflict() const {
        auto& root = popups->transform();
        for (std::size_t i = 0; i < root.childCount(); ++i) {
            auto& g = root.GetChild(i)->gameObject();
            auto* p = g.GetComponent<PopupNotification>();
            if (p && p != popups->Notification.Get() && !g.IsDestroyed() && g.activeSelf() && !p->isHiding) return p;
        }
        return nullptr;
    }
    bool ConflictShown() const { return Conflict() != nullptr; }
    // The conflict's choice; then on to the notice.
    std::string Choose(bool local, float limit = 10) {
        auto* conflict = Conflict();
        EXPECT_TRUE(conflict);
        if (!conflict) return "";
        (local ? conflict->buttonOk : conflict->button2)->ButtonCall();
        Watch();
        for (float t = 0; t < limit && NoticeKey().empty(); t += world.frameTime()) Step();
        return NoticeKey();
    }

    std::string BackendUid() const {
        auto user = auth->CurrentUser();
        return user ? user->uid : std::string();
    }
    std::optional<Engine::Json> CloudDoc(const std::string& uid) {
        auto raw = CloudTesting::ReadCloud(world, cloud(), "NEW/DATA/" + uid);
        if (!raw) return std::nullopt;
        return Engine::ParseJson(*raw, "cloud document");
    }
    Platform::Backend::LocalRealtimeDatabase& cloud() { return Platform::Backend::LocalInstance()->LocalDatabase(); }
    void PutCloud(const std::string& path, const std::string& json) {
        CloudTesting::WriteCloud(world, cloud(), path, json);
    }
    static std::vector<std::string> EarnEvents() {
        std::vector<std::string> out;
        for (auto& e : Platform::Backend::Analytics::RecentEvents()) {
            if (e.name != "panterra_coin_earn" && e.name != "panterra_gem_earn") continue;
            const auto* where = e.Find("where");
            out.push_back(e.name + ":" + (where ? std::get<std::string>(*where) : std::string()));
        }
        return out;
    }
    static int Pref(const char* key) { return Engine::PlayerPrefs::GetInt(key, -99); }

    Engine::TestWorld world{Engine::FixedFrame{0.05f}};
    PopupController* popups = nullptr;
    UserDataController* data = nullptr;
    FirebaseAuthController* auth = nullptr;
    FacebookManager* manager = nullptr;
    Platform::Social::LocalFacebook* fb = nullptr;
    std::string localId;
    std::vector<bool> locks;  // the lock's states, each change once
    std::vector<ResolveDataResult> finished;
};

}  // namespace LinkTesting
