#pragma once
// The world map's buttons on the level test kit's long-lived set (the player in New York, the menu service,
// the popups, a counted "menu" scene), with a scripted bundle service and a switch for whether a country's
// game data ship.
//
//   WorldMapKit::Rig rig;
//   auto* paris = rig.Make<ParisButton>(GD::ECountry::Paris, 110);   // starts with the next frame
//   rig.SetTotalTickets(110);
//   rig.world().Step();
//   paris->Release();
#include <functional>
#include <string>
#include <vector>

#include "data/gamedata/ECountry.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserDatabaseController.h"
#include "data/userdata/UserGameProgress.h"
#include "foundation/language/LanguageTextManager.h"
#include "foundation/popup/PopupController.h"
#include "foundation/popup/PopupNotification.h"
#include "tests/level/kit/LevelKit.h"

namespace WorldMapKit {

namespace GD = Panterra::GameData;
using UDB = Panterra::UserData::UserDatabaseController;

// What the bundle service does with a request: answer at once (already loaded), keep it for the test to
// finish (a download under way), or fail.
struct BundleScript {
    enum class Mode { Loaded, Deferred, Fails };
    Mode mode = Mode::Loaded;
    bool hasGameData = true;
    std::vector<std::string> requested;
    std::function<void()> pendingFinish, pendingFailure;

    void Answer(const std::string& name, std::function<void()> finish, std::function<void()> failed) {
        requested.push_back(name);
        if (mode == Mode::Loaded) finish();
        else if (mode == Mode::Fails) failed();
        else {
            pendingFinish = std::move(finish);
            pendingFailure = std::move(failed);
        }
    }
};

// A button with the scripted service in place of the real one.
template <class Button>
class Scripted : public Button {
public:
    BundleScript* script = nullptr;

protected:
    void StartLoadBundle(const std::string& name, std::function<void()> finish, std::function<void()> failed) override {
        script->Answer(name, std::move(finish), std::move(failed));
    }
    bool HasGameData() const override { return script->hasGameData; }
};

class Rig {
public:
    LevelKit::LevelRig kit;
    BundleScript bundles;

    Engine::TestWorld& world() { return kit.world; }

    // A country button with its lock and unlock objects, tappable or not as a scene would set it.
    template <class Button>
    Scripted<Button>* Make(GD::ECountry country, int ticketRequires, bool isLocked = false, bool tappable = false) {
        auto* object = Engine::GameObject::Create(Engine::EnumName(country));
        object->SetActive(false);
        auto* button = object->AddComponent<Scripted<Button>>();
        button->script = &bundles;
        button->country = country;
        button->ticketRequires = ticketRequires;
        button->isLocked = isLocked;
        button->interactable = tappable;
        button->lockObject = Engine::GameObject::Create("Lock", object);
        button->unlockObjects = Engine::GameObject::Create("Open", object);
        button->unlockObjects->SetActive(false);
        object->SetActive(true);
        return button;
    }

    // The player's tickets, all in New York.
    static void SetTotalTickets(std::int64_t tickets) {
        for (::Country& c : Countries()) c.tickets = c.id == 1 ? tickets : 0;
    }
    static std::vector<::Country>& Countries() {
        return Panterra::UserData::MainPlayerData::currentPlayer->UserProgressData()->countries;
    }

    static PopupController* Popups() { return LevelKit::LevelRig::Popups(); }
    // The title key of the shared notice when it shows; "" when none shows.
    static std::string NoticeTitle() {
        PopupNotification* notice = Popups()->Notification.Get();
        if (!notice || !notice->gameObject().activeSelf() || !notice->title) return "";
        auto* key = notice->title->GetComponent<LanguageTextManager>();
        return key ? key->languageId : "<no key>";
    }
};

}  // namespace WorldMapKit
