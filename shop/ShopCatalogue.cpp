/*
 * Turns catalogue text into typed rows through one template: the three public functions differ
 * only in row type and default asset, while Read picks the text, passes it through FixJson and
 * parses it.
 */
#include "shop/ShopCatalogue.h"

#include "data/gamedata/DataAssetJson.h"
#include "data/gamedata/JsonHelper.h"
#include "data/gamedata/StringData.h"
#include "engine/base/Log.h"
#include "shop/records/BoosterItemData.h"
#include "shop/records/BundleItemData.h"
#include "shop/records/DiamondItemData.h"

namespace Panterra::Shop {
namespace {
using VeloraModule::DataStorage::StringData;
using VeloraModule::Utility::JsonHelper;

template <class Row>
std::vector<Row> Read(const StringData* field, const char* asset) {
    std::string text = field ? field->data : std::string();
    // A null field and a field with empty text both end up here and take the default asset.
    if (text.empty()) {
        try {
            text = VeloraModule::DataStorage::LoadDataAsset<StringData>(asset).data;
        } catch (const std::exception& e) {
            Engine::LogError(std::string("shop: the catalogue ") + asset + " cannot be read: " + e.what());
            return {};
        }
    }
    // The asset name goes along even when the text came from the field.
    return JsonHelper::FromJson<Row>(JsonHelper::FixJson(text), asset);
}
}  // namespace

std::vector<DiamondItemData> DiamondCatalogue(const StringData* field) {
    return Read<DiamondItemData>(field, kDiamondCatalogue);
}
std::vector<BoosterItemData> BoosterCatalogue(const StringData* field) {
    return Read<BoosterItemData>(field, kBoosterCatalogue);
}
std::vector<BundleItemData> BundleCatalogue(const StringData* field) {
    return Read<BundleItemData>(field, kBundleCatalogue);
}

}  // namespace Panterra::Shop
