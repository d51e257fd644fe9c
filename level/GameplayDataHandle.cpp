#include "level/GameplayDataHandle.h"

#include <algorithm>

#include "foundation/core/ServiceLocator.h"
#include "engine/core/ComponentRegistrar.h"

namespace Panterra::GameData {

void GameplayDataHandle::Awake() {
    Engine::DontDestroyOnLoad(&gameObject());
    ServiceLocator::Instance().Register<GameplayDataHandle>(this);
}

void GameplayDataHandle::OnDestroy() {
    // A later handle may already have taken the entry; only our own is cleared.
    ServiceLocator::Instance().Remove<GameplayDataHandle>(this);
}

std::vector<std::string> GameplayDataHandle::FetchNextFoodProduct(const std::vector<std::string>& currentList,
                                                                  const std::string& current, int index,
                                                                  bool ignorDoubleTopping) const {
    std::vector<std::string> result;
    if (index < 0) return result;
    const auto at = static_cast<std::size_t>(index);
    auto contains = [](const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    for (const auto& product : ProductData) {
        const auto& chain = product.staticChain;
        bool kept = at < chain.size() ? chain[at] == current : contains(product.dynamicChain, current);
        if (!kept) continue;
        if (at + 1 < chain.size()) {
            result.push_back(chain[at + 1]);
            continue;
        }
        std::vector<std::string> rest = product.dynamicChain;
        if (!ignorDoubleTopping)
            std::erase_if(rest, [&](const std::string& name) { return contains(currentList, name); });
        if (auto it = std::find(rest.begin(), rest.end(), current); it != rest.end()) rest.erase(it);
        result.insert(result.end(), rest.begin(), rest.end());
    }
    return result;
}

std::optional<EMission> GameplayDataHandle::MissionTier3Kind() const {
    if (!MissionTier3) return std::nullopt;
    return Engine::EnumParse<EMission>(MissionTier3->key);
}

void GameplayDataHandle::Disposable() { Engine::Destroy(&gameObject()); }

}  // namespace Panterra::GameData

ENGINE_COMPONENT(Panterra::GameData::GameplayDataHandle)
