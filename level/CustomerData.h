#pragma once
// The customer looks: skeleton data sets by asset key. The game reads androidCustomer; iosCustomer holds
// the looks of the other build.
#include <string>
#include <vector>

#include "data/gamedata/DataAsset.h"

struct CustomerData : VeloraModule::DataStorage::DataAsset {
    std::vector<std::string> androidCustomer;
    std::vector<std::string> iosCustomer;

    bool operator==(const CustomerData&) const = default;
    ENGINE_FIELDS(CustomerData, androidCustomer, iosCustomer)
};
