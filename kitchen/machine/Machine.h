#pragma once
// The base of every station: whether it takes part in the level, its upgrade level and which of its trays
// that unlocks, the times it gives the foods placed in its trays, the searches for a free tray or a dish
// that takes an ingredient, and the hand-over of the Helper booster.
#include <optional>
#include <string>
#include <vector>

#include "data/gamedata/EFood.h"
#include "data/gamedata/EMachine.h"
#include "data/gamedata/MachineData.h"
#include "data/gamedata/StringIntSerialize.h"
#include "engine/core/GameObject.h"
#include "engine/rx/Disposable.h"
#include "engine/task/Task.h"
#include "engine/ui/Image.h"
#include "foundation/sound/AudioStructSe.h"
#include "kitchen/machine/SmokeEffectController.h"
#include "kitchen/tray/TrayContainer.h"

class FoodController;
namespace Panterra::Controller {
class GameplayController;
}
namespace Brasswick::Panterra::Core::Food {
class FoodBase;
class FoodProduct;
}  // namespace Brasswick::Panterra::Core::Food

namespace Brasswick::Panterra::Core::Machine {

// The opening of a recycle bin's animation, carried by the bin's object beside its machine.
class IRecycleBinOpening {
public:
    virtual ~IRecycleBinOpening() = default;
    virtual void PlayOpenAnim() = 0;
};

class Machine : public Engine::Component {
public:
    ::Panterra::GameData::EMachine machineType = ::Panterra::GameData::EMachine::None;
    std::vector<Engine::Ref<TrayContainer>> listTray;  // tray i is slot i
    std::vector<std::string> trayImages;               // per machine level; may be empty
    std::vector<std::string> machineImagesLevel;       // per machine level; may be empty
    Engine::Ref<Engine::Image> _machineImage;          // unset: the machine's own image
    Engine::Ref<SmokeEffectController> smoke;
    bool ForceActiveAllTray = false;
    ENGINE_FIELDS(Machine, machineType, listTray, trayImages, machineImagesLevel, _machineImage, smoke,
                  ForceActiveAllTray)

    int level = 0;                                                 // the player's level of this machine, from 1
    std::optional<::Panterra::GameData::MachineData> MachineData;  // set only while it takes part
    std::optional<::Panterra::GameData::StringIntSerialize> MachineUserData;
    Engine::Ref<::Panterra::Controller::GameplayController> gameplayController;
    Engine::Ref<FoodController> foodController;
    Engine::TaskHandle HelperCoroutine;  // the newest give routine
    Engine::Disposable disposableHelper;
    Engine::Ref<Engine::GameObject> effectGameoject;

    int Level() const { return level; }
    // Takes part in the level: named by the level's machine list and owned by the player.
    bool IsTakingPart() const { return MachineData.has_value(); }

    // The first frame: services, taking part, the Helper booster, the first-unlock effect.
    void Start() override;
    // Unlocks trays by the upgrade step and shows the level's pictures.
    virtual void Init();

    void CheckIsUnlocked();
    void FetchDataForMachine(const ::Panterra::GameData::MachineData& data,
                             const ::Panterra::GameData::StringIntSerialize& userData);
    TrayContainer* GetEmptyTray() const;
    Food::FoodProduct* GetFoodOnTrayForMix(::Panterra::GameData::EFood type) const;
    Food::FoodProduct* GetRiceOnTrayForMixSushi(::Panterra::GameData::EFood type) const;
    void GetAvaiableSlot(::Panterra::GameData::EFood type, Food::FoodProduct*& trayThatCanHaveThisTopping,
                         TrayContainer*& avaiableTray) const;
    void SetFoodForTray(TrayContainer* tray, Food::FoodBase* food);
    void SetMachineImage();
    void SetMachineImage(const std::string& sprite);
    void SetTrayImageByFoodLevel(int foodLevel);
    void ActiveBoosterHelper();
    void StopMachineCoroutine();

    // The upgrade step of the player's level, or null (logged) outside the machine's steps.
    const ::Panterra::GameData::MachineUpgrade* CurrentUpgrade() const;

    // What later stations change.
    // A drink spawned into one of its trays; the drink machines keep a list of them.
    virtual void AddSpawnedDrink(Food::FoodBase* drink) {}
    // That drink was handed over and leaves the list.
    virtual void RemoveSpawnedDrink(Food::FoodBase* drink) {}
    // A machine that fills its own trays and counts the foods standing in them.
    virtual bool IsSelfSpawning() const { return false; }
    // A food of its trays went to a customer: a self-spawning machine counts one less and refills.
    virtual void LowerFoodCount() {}
    // Plays the opening of the bin animation its object carries, if any; false without one.
    bool PlayBinOpening();

protected:
    Engine::Task<> TraysGive();
    // The sound service's effect, when there is one.
    static void PlaySound(const VeloraModule::Sound::AudioStructSe& sound);
    static void PlaySound(VeloraModule::Sound::SoundNameSe name, float volume);
    // Shows or hides the object a clock image sits under.
    static void ShowClockParent(Engine::Image* clock, bool shown);
    // The slot count of the current upgrade step, 0 without one.
    int CurrentSlot() const;
    Engine::Image* MachineImage() const;
    // Unlocks tray i with the given picture, or locks it.
    void UnlockTray(TrayContainer& tray, bool unlocked, const std::string* sprite);

private:
    std::vector<Engine::TaskHandle> helperRoutines_;
};

}  // namespace Brasswick::Panterra::Core::Machine
