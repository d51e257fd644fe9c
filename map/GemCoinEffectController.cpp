#include "map/GemCoinEffectController.h"

#include <memory>

#include "data/gamedata/DataAssetJson.h"
#include "data/gamedata/EBooster.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/tween/SequenceExtension.h"

using Panterra::GameData::EBooster;
using Panterra::GameData::StringIntSerialize;
using Panterra::UserData::UserDatabaseController;

void GemCoinEffectController::Start() {
    ServiceLocator::Instance().Register<GemCoinEffectController>(this);
    Engine::Ref<GemCoinEffectController> self(this);
    sceneLoadedId_ =
        Engine::SceneManager::sceneLoaded.Subscribe([self](Engine::Scene& scene, Engine::LoadSceneMode mode) {
            if (self) self->OnSceneLoaded(scene, mode);
        });
    BindCamera();
}

void GemCoinEffectController::OnDestroy() {
    if (sceneLoadedId_) Engine::SceneManager::sceneLoaded.Unsubscribe(sceneLoadedId_);
    ServiceLocator::Instance().Remove<GemCoinEffectController>(this);
}

void GemCoinEffectController::OnSceneLoaded(Engine::Scene&, Engine::LoadSceneMode) { BindCamera(); }

void GemCoinEffectController::BindCamera() {
    if (Engine::Canvas* c = canvas.Get(); c && !c->worldCamera) c->worldCamera = Engine::Camera::main();
}

void GemCoinEffectController::CollectBooster(Engine::Transform* start, std::vector<StringIntSerialize> boosterList,
                                             bool add) {
    Engine::Vector3 from{};
    if (start) from = start->position();
    else if (content) from = content->transform().position();
    Engine::Run(FlyBoosters(from, std::move(boosterList), add), this);
}

Engine::GameObject* GemCoinEffectController::Burst(const std::string& sprite, Engine::Vector3 from) {
    if (collectItem.empty() || !content) return nullptr;
    Engine::GameObject* icon = Engine::Instantiate(collectItem, &content->transform());
    if (!icon) return nullptr;
    if (auto* image = icon->GetComponent<Engine::Image>()) {
        image->sprite = sprite;
        image->SetNativeSize();
    }
    icon->transform().SetPosition(from);
    const Engine::Vector3 to{from.x + Engine::Random::Range(-0.5f, 0.5f), from.y + Engine::Random::Range(-0.5f, 0.5f),
                             from.z};
    Panterra::Utility::SequenceExtension::CreateSequence(&icon->transform(), to, BurstSeconds, 2, 0.5f, 1,
                                                         Engine::Ease::Linear, Panterra::GameData::ESequenceType::Move);
    return icon;
}

Engine::Task<> GemCoinEffectController::FlyBoosters(Engine::Vector3 from, std::vector<StringIntSerialize> list,
                                                    bool add) {
    struct Flying {
        Engine::Ref<Engine::GameObject> icon;
        bool infinityLife = false;
    };
    std::vector<Flying> icons;
    bool complete = true;
    for (const auto& pair : list) {
        const auto booster = Engine::EnumParse<EBooster>(pair.key);
        if (!booster) {
            Engine::LogError("GemCoinEffectController: '" + pair.key + "' names no booster; the flight ends there");
            complete = false;
            break;
        }
        const auto i = static_cast<std::size_t>(static_cast<int>(*booster) - 1);
        const std::string sprite = i < spriteBoosterData.data.size() ? spriteBoosterData.data[i] : std::string();
        for (int n = 0; n < pair.value; ++n)
            if (Engine::GameObject* icon = Burst(sprite, from))
                icons.push_back({icon, *booster == EBooster::InfinityLive});
    }
    auto hang = Engine::Delay(HangSeconds);
    co_await hang;
    for (auto& f : icons) {
        if (!f.icon) continue;
        Engine::GameObject* target = f.infinityLife ? infinityLife.Get() : gemUI.Get();
        const Engine::Vector3 to = target ? target->transform().position() : f.icon->transform().position();
        auto seq = Panterra::Utility::SequenceExtension::CreateSequence(&f.icon->transform(), to, BurstSeconds, 2, 0.5f,
                                                                        1, Engine::Ease::InCubic,
                                                                        Panterra::GameData::ESequenceType::Move);
        Engine::Ref<Engine::GameObject> icon = f.icon;
        seq->OnComplete([icon] {
            if (icon) Engine::Destroy(icon.Get());
        });
    }
    auto settle = Engine::Delay(HangSeconds);
    co_await settle;
    if (!add || !complete) co_return;
    for (const auto& pair : list) UserDatabaseController::SetUserAssetBooster(pair.key, pair.value);
}

ENGINE_COMPONENT(GemCoinEffectController)
