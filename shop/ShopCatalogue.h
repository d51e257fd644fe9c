#pragma once
// The shop's catalogues: JSON arrays kept as the text of single-text assets, read afresh by each user.
#include <string>
#include <vector>

namespace VeloraModule::DataStorage {
struct StringData;
}

namespace Panterra::Shop {

struct DiamondItemData;
struct BoosterItemData;
struct BundleItemData;

inline constexpr const char* kDiamondCatalogue = "shop/ShopDiamondData";
inline constexpr const char* kBoosterCatalogue = "shop/ShopBoosterData";
inline constexpr const char* kBundleCatalogue = "shop/ShopBundleData";

// The rows of a catalogue field; a field left empty reads the default asset. A catalogue that cannot be
// read gives no rows, logged.
std::vector<DiamondItemData> DiamondCatalogue(const VeloraModule::DataStorage::StringData* field = nullptr);
std::vector<BoosterItemData> BoosterCatalogue(const VeloraModule::DataStorage::StringData* field = nullptr);
std::vector<BundleItemData> BundleCatalogue(const VeloraModule::DataStorage::StringData* field = nullptr);

}  // namespace Panterra::Shop
