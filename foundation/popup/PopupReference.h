#pragma once
// The editor-made asset that holds one popup template per popup kind (prefab assets). The popup catalogue
// adds its kinds here.
#include "data/gamedata/DataAsset.h"
#include "engine/core/GameObject.h"

namespace VeloraModule::DataStorage {

struct PopupReference : DataAsset {
    Engine::Prefab notificationReference;  // the generic notice
    Engine::Prefab notificationUpdate;     // the update notice of the version gate
    Engine::Prefab commingSoon;
    Engine::Prefab popupConflict;
    Engine::Prefab notiQuit;
    Engine::Prefab livesManagerReference;  // the lives manager, made once per run
    ENGINE_FIELDS(PopupReference, notificationReference, notificationUpdate, commingSoon, popupConflict, notiQuit,
                  livesManagerReference)
};

}  // namespace VeloraModule::DataStorage
