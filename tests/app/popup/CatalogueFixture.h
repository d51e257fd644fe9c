#pragma once
// The popup system over a player world (the shop's rig: the saving service, a current player, the sound
// service, analytics), with a tutorial director that records its start-level hook, the ad service on its
// stand-in and the menu scene's controller. Recording popups replace the real ones under their real
// type names for as long as a RegisterAs lives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "foundation/language/LanguageManager.h"
#include "foundation/popup/PopupBase.h"
#include "foundation/popup/PopupController.h"
#include "map/RealMenuController.h"
#include "platform/ads/AdMediation.h"
#include "platform/backend/RemoteConfig.h"
#include "shop/AppLovinManager.h"
#include "tests/shop/ShopFixture.h"
#include "tutorial/TutorialController.h"

namespace PopupTesting {

struct RecordingTutorial : TutorialController {
    std::vector<int> startLevelHooks;
    void CheckShowTutorialAfterActiveStartLevelPopUp(int level) override { startLevelHooks.push_back(level); }
};

// Templates naming Real make Fake while this lives.
template <class Real, class Fake>
class RegisterAs {
public:
    RegisterAs() : type_(Engine::ComponentTypeOf<Fake>()), real_(Engine::FindComponentType(Engine::TypeName<Real>())) {
        type_.name = Engine::TypeName<Real>();
        // The fields are Real's: read and written by Real's registration.
        if (real_) {
            type_.read = real_->read;
            type_.write = real_->write;
        }
        Engine::RegisterComponentType(&type_);
    }
    ~RegisterAs() { Engine::RegisterComponentType(real_); }

private:
    Engine::ComponentType type_;
    const Engine::ComponentType* real_;
};

inline void SetRemote(std::vector<std::pair<std::string, Platform::Backend::ConfigDefault>> values) {
    Platform::Backend::RemoteConfig::DefaultInstance().SetDefaultsAsync(values);
}

class CatalogueRig : public ShopTesting::ShopRig {
public:
    CatalogueRig() {
        Engine::GameObject::Create("Language")->AddComponent<LanguageManager>();
        tutorial = Engine::GameObject::Create("Tutorial")->AddComponent<RecordingTutorial>();
        auto* system = Engine::Instantiate(Engine::Prefab{"prefabs/popup/PopupSystem"});
        controller = system->FindChild("Popups")->GetComponent<PopupController>();
        menu = Engine::GameObject::Create("Menu")->AddComponent<RealMenuController>();
        auto& r = Platform::Ads::AdMediation::Controls(Platform::Ads::AdFormat::Rewarded);
        r.showSeconds = 1;
        auto* go = Engine::GameObject::Create("Ads");
        go->SetActive(false);
        ads = go->AddComponent<Panterra::Shop::AppLovinManager>();
        ads->RewardedAdUnitId = "reward-unit";
        ads->InterstitialAdUnitId = "inter-unit";
        go->SetActive(true);
        world.Steps(3);
    }

    std::size_t Stack() const { return controller->stackPopup.size(); }
    bool DimOn() const { return controller->block->enabled(); }
    int Dim() const { return controller->canvasPopup->sortingOrder; }
    // The popups of a type under the popup root that are not being destroyed, oldest first.
    template <class P>
    std::vector<P*> Under() const {
        std::vector<P*> out;
        auto& root = controller->transform();
        for (std::size_t i = 0; i < root.childCount(); ++i) {
            auto& g = root.GetChild(i)->gameObject();
            if (g.IsDestroyed()) continue;
            if (auto* p = g.GetComponent<P>()) out.push_back(p);
        }
        return out;
    }
    bool OnTop(const PopupBase* p) const {
        return !controller->stackPopup.empty() &&
               controller->stackPopup.back().Get() == static_cast<const PopupController::IPopupOfController*>(p);
    }
    void Hide(PopupBase* p) {
        p->Hide({});
        world.RunFor(0.4f);
    }

    PopupController* controller = nullptr;
    RecordingTutorial* tutorial = nullptr;
    RealMenuController* menu = nullptr;
    Panterra::Shop::AppLovinManager* ads = nullptr;
};

}  // namespace PopupTesting
