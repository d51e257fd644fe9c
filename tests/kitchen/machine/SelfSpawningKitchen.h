#pragma once
// The self-spawning kitchen of tests/fixtures/kitchen/self_spawning_kitchen.json: a milk shaker (one clock,
// three trays), a coca station (one clock, two trays with fake cups), a coffee station and an orange juicer
// (their trays cook), a drink station with pourers, a baking oven tapped through its own button, a ravioli
// mill that refills itself and its pan, and a sound service that keeps every effect asked for.
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "foundation/animation/AnimationController.h"
#include "foundation/animation/AnimationGraphicController.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/sound/SoundEffectPlayer.h"
#include "foundation/sound/SoundManager.h"
#include "kitchen/machine/AutoSpawnMachineOneClock.h"
#include "kitchen/machine/ClickSpawnMachineOneClock.h"
#include "kitchen/machine/CocaMachine.h"
#include "kitchen/machine/CoffeeMachine.h"
#include "kitchen/machine/DrinkMachine.h"
#include "kitchen/machine/OrangeJuicerMachine.h"
#include "kitchen/tray/TrayGive.h"
#include "level/Customer.h"
#include "tests/kitchen/KitchenWorld.h"

namespace KitchenTesting {

namespace Machines = Brasswick::Panterra::Core::Machine;
using Brasswick::Panterra::Core::Food::ICook;

class SelfSpawningKitchen : public KitchenWorld {
protected:
    // Clocks: milk shaker 4 s, coca 3 s, coffee and juice 2 s on the trays, soda 1 s, oven 2 s, mill 1 s.
    SelfSpawningKitchen() {
        Record("MilkShaker", {3, 3}, 4, 0);
        Record("Coca", {2}, 3, 0);
        Record("CoffeeMachine", {2}, 2, 0);
        Record("Juicer", {2}, 2, 0);
        Record("SodaBottle", {2, 2, 2, 2}, 1, 0);
        Record("CroissantOven", {3, 3}, 2, 0);
        Record("RavioliMaker", {2}, 1, 0);
        Record("RavioliPan", {2}, 0, 0);
        for (const char* f : {"MilkShake", "Coca", "Coffee", "OrangeJuice", "Soda", "Croissant", "RavioliDough"}) {
            data->FoodData.push_back(FoodRecord(f));
            OwnFood(f, 1);
        }
    }
    void Record(const std::string& machine, std::vector<int> slots, float cook, float burn, int owned = 1) {
        std::erase_if(data->MachineData, [&](const GD::MachineData& m) { return m.type == machine; });
        data->MachineData.push_back(MachineRecord(machine, std::move(slots), cook, burn));
        OwnMachine(machine, owned);
    }
    void Open() {
        LoadKitchen("self_spawning_kitchen.json");
        sound = ServiceLocator::Instance().Resolve<VeloraModule::Sound::SoundManager>();
        sound->soundData.isSoundEffect = true;
        Begin();
    }

    template <class T>
    T* Station(const std::string& name) {
        auto* m = dynamic_cast<T*>(MachineNamed(name));
        EXPECT_NE(m, nullptr) << name;
        return m;
    }
    bool ClockShown(const std::string& machine) {
        auto* g = Find(KitchenLayout::MachinePath(machine) + "/Clock");
        return g && g->activeSelf();
    }
    std::vector<FoodBase*> FoodsOn(const std::string& machine) {
        std::vector<FoodBase*> out;
        for (auto& t : MachineNamed(machine)->listTray)
            if (t && t->Food()) out.push_back(t->Food());
        return out;
    }
    static GD::EFoodState StateOf(FoodBase* f) { return dynamic_cast<ICook*>(f)->State(); }

    // The effects asked for since the last call, in order.
    std::vector<std::string> Heard() {
        std::vector<std::string> all;
        for (auto& c : sound->gameObject().children())
            if (auto* v = c->GetComponent<VeloraModule::Sound::SoundEffectPlayer>(); v && v->Source())
                all.push_back(v->Source()->clip.name);
        // Voices are reused once their effect is over: count what is new by name.
        std::vector<std::string> fresh;
        for (const char* name : {"FoodFinish", "SmoothieDone", "ReceiveItem", "FoodOnDish"}) {
            const auto* handed = sound->HandedOut(name);
            const std::size_t n = handed ? handed->size() : 0;
            for (std::size_t i = counted_[name]; i < n; ++i) fresh.push_back(name);
            counted_[name] = n;
        }
        order_ = all;
        return fresh;
    }
    // Names of the voices under the sound service, in the order they were made.
    const std::vector<std::string>& VoiceOrder() const { return order_; }

    static std::string Playing(AnimationGraphicController* a) {
        auto* g = a ? a->SkeletonGraphic() : nullptr;
        auto* st = g ? g->GetAnimationState() : nullptr;
        auto cur = st ? st->GetCurrent(0) : nullptr;
        return cur ? cur->AnimationName() : "";
    }
    static std::string Playing(AnimationController* a) {
        auto* s = a ? a->SkeletonAnim() : nullptr;
        auto* st = s ? s->GetAnimationState() : nullptr;
        auto cur = st ? st->GetCurrent(0) : nullptr;
        return cur ? cur->AnimationName() : "";
    }
    template <class T = AnimationGraphicController>
    T* Part(const std::string& path) {
        auto* g = Find(path);
        return g ? g->GetComponent<T>() : nullptr;
    }

    VeloraModule::Sound::SoundManager* sound = nullptr;
    std::map<std::string, std::size_t> counted_;
    std::vector<std::string> order_;
};

}  // namespace KitchenTesting
