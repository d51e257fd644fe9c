/*
 * Pairs a list of upgrade recommendations with a version text, as one comparable record.
 */
#pragma once
#include <string>
#include <vector>

#include "app/records/UpgradeRecommend.h"
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

// A table of upgrade recommendations.
struct RecommendUpgradeData {
    // The leading `::` is needed because the member has the same name as its type.
    std::vector<::UpgradeRecommend> UpgradeRecommend;
    std::string Version;

    bool operator==(const RecommendUpgradeData&) const = default;
    ENGINE_FIELDS(RecommendUpgradeData, UpgradeRecommend, Version)
};
