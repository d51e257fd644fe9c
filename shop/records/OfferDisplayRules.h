#pragma once
// The timed offers' display rules (the remote value "SPECIAL_OFFER_DISPLAY_RULE").
#include <string>
#include <vector>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::Shop {

// One display rule of the timed offers.
struct SpecialOfferRule {
    int ID = 0;
    int Map = 0;  // ECountry value
    std::string MapName;
    int Level = 0;  // map level from which the rule applies
    std::string ProductID;
    int LimitedTime = 0;    // hours the offer lasts
    std::string OfferType;  // EOffer name
    std::string Status;

    bool IsOn() const { return Status == "on" || Status == "On"; }

    bool operator==(const SpecialOfferRule&) const = default;
    ENGINE_FIELDS(SpecialOfferRule, ID, Map, MapName, Level, ProductID, LimitedTime, OfferType, Status)
};

// The value of "SPECIAL_OFFER_DISPLAY_RULE".
struct SpecialOfferRules {
    std::vector<SpecialOfferRule> data;

    bool operator==(const SpecialOfferRules&) const = default;
    ENGINE_FIELDS(SpecialOfferRules, data)
};

}  // namespace Panterra::Shop
