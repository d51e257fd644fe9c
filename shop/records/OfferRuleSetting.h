#pragma once
#include <string>
#include <vector>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::Shop {

// The shape of the "SPECIAL_OFFER_RULE" value: a registered default that nothing reads; the timed offers
// follow SpecialOfferRules.
struct SpecialOfferRuleSettingItem {
    std::string specialOfferName;  // EOffer name
    int hoursDisplay = 0;

    bool operator==(const SpecialOfferRuleSettingItem&) const = default;
    ENGINE_FIELDS(SpecialOfferRuleSettingItem, specialOfferName, hoursDisplay)
};

struct SpecialOfferRuleSetting {
    int startLevel = 0;
    std::vector<SpecialOfferRuleSettingItem> data;

    bool operator==(const SpecialOfferRuleSetting&) const = default;
    ENGINE_FIELDS(SpecialOfferRuleSetting, startLevel, data)
};

}  // namespace Panterra::Shop
