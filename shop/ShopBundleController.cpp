/*
 * Reads the bundle catalogue at each display and builds the items once, in a task. Initialize
 * refills Datas and starts Build, which may wait for boosterRewardView.
 */
#include "shop/ShopBundleController.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/task/Routines.h"
#include "shop/BundleView.h"
#include "shop/ShopCatalogue.h"

namespace Panterra::Shop {

void ShopBundleController::Initialize() {
    Datas = BundleCatalogue(&shopBundleData);
    if (built_ || !container) return;
    if (bundleView.empty()) {
        Engine::LogError("ShopBundleController: no item template; the tab lists no bundle");
        return;
    }
    // Set before the task starts, so a display during Build's wait does not start a second build
    // and list the bundles twice.
    built_ = true;
    Engine::Run(Build(), this);
}

Engine::Task<> ShopBundleController::Build() {
    if (boosterRewardView.empty()) co_await Engine::WaitUntil([this] { return !boosterRewardView.empty(); });
    auto pick = [](const std::vector<std::string>& list, int id) {
        // Id 1 picks entry 0; an id outside the list gives an empty name.
        return id >= 1 && static_cast<std::size_t>(id - 1) < list.size() ? list[static_cast<std::size_t>(id - 1)]
                                                                         : std::string();
    };
    // Datas is read after the wait, so the rows come from the latest display.
    for (const auto& row : Datas) {
        auto* go = Engine::Instantiate(bundleView, &container->transform());
        if (auto* view = go ? go->GetComponent<BundleView>() : nullptr)
            view->SetData(row, pick(iconGround, row.id), pick(iconText, row.id), boosterRewardView, iconBoosterData);
    }
}

}  // namespace Panterra::Shop

ENGINE_COMPONENT(Panterra::Shop::ShopBundleController)
