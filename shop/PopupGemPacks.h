#pragma once
// An older list of diamond packs, kept for its one operation; nothing opens it (the not-enough-diamonds
// popup took its place).
#include <vector>

#include "data/gamedata/StringData.h"
#include "foundation/popup/PopupBase.h"
#include "shop/records/DiamondItemData.h"

namespace Panterra::Utility {
class BaseButton;
}

class PopupGemPacks : public PopupBase {
public:
    VeloraModule::DataStorage::StringData data;
    Engine::Ref<Engine::GameObject> container;
    Engine::Ref<Panterra::Utility::BaseButton> buttonExit;
    ENGINE_FIELDS_BASE(PopupGemPacks, PopupBase, data, container, buttonExit)

    std::vector<Panterra::Shop::DiamondItemData> Datas;

    // Destroys every child of the container.
    void DestroyContent();
};
