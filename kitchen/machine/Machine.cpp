/*
 * Decides at the first frame whether the station joins the level, then answers tray questions for
 * the rest of it. Start finds the services and runs CheckIsUnlocked, which stores the level's
 * record and the player's entry and calls the virtual Init; a machine that fails the check is
 * deactivated and keeps both empty. CurrentUpgrade reads those two, and slot counts and cooking
 * times come from it. The Helper booster adds a repeating interval that launches TraysGive
 * routines until StopMachineCoroutine ends them.
 */
#include "kitchen/machine/Machine.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/rx/Sources.h"
#include "engine/task/Routines.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/sound/SoundManager.h"
#include "kitchen/FirstUnlockEffect.h"
#include "kitchen/KitchenPlayerData.h"
#include "kitchen/LevelServices.h"
#include "kitchen/LevelTable.h"
#include "kitchen/food/FoodProduct.h"
#include "kitchen/food/IGive.h"
#include "kitchen/machine/FoodController.h"
#include "kitchen/tray/TrayContainer.h"
#include "level/BoosterController.h"
#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"

namespace Brasswick::Panterra::Core::Machine {

namespace GD = ::Panterra::GameData;
using ::Panterra::Controller::GameplayController;

void Machine::Start() {
    foodController = FindCache<FoodController>();
    gameplayController = FindCache<GameplayController>();
    CheckIsUnlocked();
    if (auto* booster = FindService<BoosterController>()) {
        // The callback holds a Ref and tests it, so a booster signal that comes after the machine
        // is gone does nothing.
        Engine::Ref<Machine> self = this;
        booster->IsUsingHelper
            .Subscribe([self](bool isUsing) {
                if (isUsing && self) self->ActiveBoosterHelper();
            })
            .AddTo(this);
    } else {
        Engine::LogError(fmt::format("machine '{}': no booster controller; the Helper booster will not act", name()));
    }
    PlayFirstUnlockEffect(*this, Engine::EnumName(machineType), UnlockItemKind::Machine, effectGameoject);
}

// Joining takes both a record of this type in the level data and the player's ownership. When
// either is missing, the return comes before the fetch and Init, so MachineData stays unset and
// IsTakingPart() is false.
void Machine::CheckIsUnlocked() {
    const std::string typeName = Engine::EnumName(machineType);
    const GD::MachineData* record = nullptr;
    if (auto* handle = LevelDataHandle(gameplayController.Get())) {
        for (const auto& m : handle->MachineData)
            if (m.type == typeName) {
                record = &m;
                break;
            }
    } else {
        Engine::LogError(fmt::format("machine '{}': no level data; it does not take part", name()));
    }
    std::optional<GD::StringIntSerialize> entry;
    if (record && PlayerData::HasMachine(typeName)) entry = PlayerData::MachineEntry(typeName);
    if (!entry) {
        gameObject().SetActive(false);
        return;
    }
    // level and both data records must be in place before Init, which picks pictures and slot
    // counts from them.
    level = entry->value;
    FetchDataForMachine(*record, *entry);
    Init();
}

// Keeps copies, so the step pointer that CurrentUpgrade returns points into this machine's own
// MachineData; fetching again can leave an earlier pointer dangling.
void Machine::FetchDataForMachine(const GD::MachineData& data, const GD::StringIntSerialize& userData) {
    MachineData = data;
    MachineUserData = userData;
}

const GD::MachineUpgrade* Machine::CurrentUpgrade() const {
    if (!MachineData) return nullptr;
    return AtLevel(MachineData->upgrade, MachineUserData ? MachineUserData->value : 0, name(), "upgrade");
}

Engine::Image* Machine::MachineImage() const {
    if (auto* image = _machineImage.Get()) return image;
    return GetComponent<Engine::Image>();
}

void Machine::SetMachineImage() {
    if (const std::string* sprite = AtLevel(machineImagesLevel, level, name(), "machineImagesLevel"))
        SetMachineImage(*sprite);
}

void Machine::SetMachineImage(const std::string& sprite) {
    if (auto* image = MachineImage()) image->sprite = sprite;
}

// A locked tray also loses its link to the machine. A null sprite leaves the tray's picture as it
// is.
void Machine::UnlockTray(TrayContainer& tray, bool unlocked, const std::string* sprite) {
    tray.gameObject().SetActive(unlocked);
    tray.IsUnlocked = unlocked;
    tray.Machine = unlocked ? this : nullptr;
    if (sprite) tray.SetImage(*sprite);
}

// Slots fill from the front of listTray: with slot 2 and four trays, trays 0 and 1 are unlocked
// and 2 and 3 locked, unless ForceActiveAllTray opens them all. Without an upgrade step the count
// is 0.
void Machine::Init() {
    const int L = MachineUserData ? MachineUserData->value : 0;
    const GD::MachineUpgrade* step = CurrentUpgrade();
    const int slots = step ? step->slot : 0;
    if (!machineImagesLevel.empty()) {
        if (!_machineImage) _machineImage = GetComponent<Engine::Image>();
        SetMachineImage();
    }
    static const std::string none;
    const std::string* traySprite = trayImages.empty() ? nullptr : AtLevel(trayImages, L, name(), "trayImages");
    for (std::size_t i = 0; i < listTray.size(); ++i) {
        TrayContainer* tray = listTray[i].Get();
        if (!tray) continue;
        const bool unlocked = static_cast<int>(i) < slots || ForceActiveAllTray;
        // Null means "keep the picture": it is passed to every tray when there are no tray images,
        // and to unlocked trays when the level has no entry.
        UnlockTray(*tray, unlocked, trayImages.empty() ? nullptr : unlocked ? traySprite : &none);
    }
}

// Repaints by the food's level instead of the machine's. Trays beyond the slot count are skipped,
// not locked again, so Init's locking stands.
void Machine::SetTrayImageByFoodLevel(int foodLevel) {
    const GD::MachineUpgrade* step = CurrentUpgrade();
    const int slots = step ? step->slot : 0;
    const std::string* sprite = AtLevel(trayImages, foodLevel, name(), "trayImages");
    for (std::size_t i = 0; i < listTray.size(); ++i) {
        TrayContainer* tray = listTray[i].Get();
        if (!tray) continue;
        if (static_cast<int>(i) < slots || ForceActiveAllTray) UnlockTray(*tray, true, sprite);
    }
}

// The lowest free index wins, so trays fill in list order.
TrayContainer* Machine::GetEmptyTray() const {
    for (const auto& ref : listTray) {
        TrayContainer* tray = ref.Get();
        if (tray && !tray->food && tray->IsUnlocked) return tray;
    }
    return nullptr;
}

Food::FoodProduct* Machine::GetFoodOnTrayForMix(GD::EFood type) const {
    const std::string typeName = Engine::EnumName(type);
    for (const auto& ref : listTray) {
        TrayContainer* tray = ref.Get();
        if (!tray || !tray->IsUnlocked) continue;
        // The cast gives null for an empty tray as well as for a food that is not a FoodProduct,
        // so one test covers both.
        auto* dish = dynamic_cast<Food::FoodProduct*>(tray->food.Get());
        if (dish && dish->Accepts(typeName)) return dish;
    }
    return nullptr;
}

Food::FoodProduct* Machine::GetRiceOnTrayForMixSushi(GD::EFood type) const {
    const std::string typeName = Engine::EnumName(type);
    for (const auto& ref : listTray) {
        TrayContainer* tray = ref.Get();
        if (!tray || !tray->IsUnlocked) continue;
        auto* dish = dynamic_cast<Food::FoodProduct*>(tray->food.Get());
        // Stricter than GetFoodOnTrayForMix: the dish must also be sushi rice with room for
        // another topping, so a full one is passed over and the search goes on.
        if (dish && dish->Accepts(typeName) && dish->IsSushiRice() && !dish->IsFullTopping()) return dish;
    }
    return nullptr;
}

// At most one output is set. A dish that accepts the ingredient wins over a free tray, and both
// are null when neither exists.
void Machine::GetAvaiableSlot(GD::EFood type, Food::FoodProduct*& trayThatCanHaveThisTopping,
                              TrayContainer*& avaiableTray) const {
    trayThatCanHaveThisTopping = GetFoodOnTrayForMix(type);
    avaiableTray = trayThatCanHaveThisTopping ? nullptr : GetEmptyTray();
}

void Machine::SetFoodForTray(TrayContainer* tray, Food::FoodBase* food) {
    if (!tray) return;
    const GD::MachineUpgrade* step = CurrentUpgrade();
    // Without an upgrade step the food is still placed, with both times 0.
    tray->SetFood(food, step ? step->timeCook : 0.0f, step ? step->timeBurn : 0.0f);
}

void Machine::ActiveBoosterHelper() {
    // A later start replaces the running interval rather than leaving it beyond reach.
    disposableHelper.Dispose();
    Engine::Ref<Machine> self = this;
    disposableHelper =
        Engine::Rx::Interval(0.5f)
            .Subscribe([self](std::int64_t) {
                // An inactive machine skips the tick but keeps the interval, so giving resumes
                // once it is active again.
                if (!self || !self->gameObject().activeInHierarchy()) return;
                Machine& m = *self;
                // Rounds can overlap: six giving trays take 0.6 s while a new round starts every
                // 0.5 s. The list therefore holds every running handle, and finished ones are
                // dropped here so it does not grow with each tick.
                std::erase_if(m.helperRoutines_, [](const Engine::TaskHandle& h) { return !h.IsRunning(); });
                m.HelperCoroutine = Engine::Routines::Run(m.TraysGive(), &m);
                m.helperRoutines_.push_back(m.HelperCoroutine);
            })
            .AddTo(this);
}

// The pause follows only a tray that was asked to give; skipped trays cost no time. The list may
// change during the pause, so size and tray are read afresh on each pass and no tray pointer is
// used after the wait.
Engine::Task<> Machine::TraysGive() {
    for (std::size_t i = 0; i < listTray.size(); ++i) {
        TrayContainer* tray = listTray[i].Get();
        if (!tray || !tray->IsUnlocked) continue;
        auto* give = dynamic_cast<Food::IGive*>(tray);
        if (!give) continue;
        give->GiveProduct();
        co_await Engine::Delay(0.1f);
    }
}

bool Machine::PlayBinOpening() {
    for (const auto& c : gameObject().components())
        if (auto* opening = dynamic_cast<IRecycleBinOpening*>(c.get()); opening && !c->IsDestroyed()) {
            opening->PlayOpenAnim();
            return true;
        }
    return false;
}

void Machine::PlaySound(const VeloraModule::Sound::AudioStructSe& sound) {
    if (auto* s = FindService<VeloraModule::Sound::SoundManager>())
        s->PlaySoundEffect(std::string(Engine::EnumName(sound.name)), sound.volume, sound.timeDelay);
}

void Machine::PlaySound(VeloraModule::Sound::SoundNameSe name, float volume) { PlaySound({name, volume, 0}); }

void Machine::ShowClockParent(Engine::Image* clock, bool shown) {
    if (!clock) return;
    // Toggles the parent, not the clock image, so whatever else sits under that parent appears and
    // disappears with it.
    Engine::Transform* parent = clock->transform().parent();
    if (parent && parent->gameObject().activeSelf() != shown) parent->gameObject().SetActive(shown);
}

int Machine::CurrentSlot() const {
    const GD::MachineUpgrade* step = CurrentUpgrade();
    return step ? step->slot : 0;
}

// The interval goes first, so no further tick can start a routine while the running ones are being
// stopped. Clearing the handles makes a second call harmless.
void Machine::StopMachineCoroutine() {
    disposableHelper.Dispose();
    for (const auto& routine : helperRoutines_) Engine::Routines::Stop(routine);
    helperRoutines_.clear();
    if (HelperCoroutine) Engine::Routines::Stop(HelperCoroutine);
    HelperCoroutine = {};
}

}  // namespace Brasswick::Panterra::Core::Machine

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::Machine)
