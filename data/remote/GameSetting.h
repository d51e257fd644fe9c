#pragma once
// Build settings made in the editor; one instance survives scene changes.
#include "engine/base/Enum.h"
#include "foundation/core/Singleton.h"

ENGINE_ENUM(AndroidStore, int, (GoogleStore, 0), (HuaweiAppGallery, 1))

class GameSetting : public VeloraModule::Singleton::Singleton<GameSetting> {
public:
    bool IsDevelopBuild = false;  // switches analytics collection off and drops the facade's events
    AndroidStore buildAndroidStore = AndroidStore::GoogleStore;
    ENGINE_FIELDS(GameSetting, IsDevelopBuild, buildAndroidStore)

    // Without a GameSetting in the loaded scenes the build counts as a release build.
    static bool DevelopBuild() {
        auto* s = Instance();
        return s && s->IsDevelopBuild;
    }
};
