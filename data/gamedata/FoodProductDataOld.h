#pragma once
#include <string>
#include <vector>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::GameData {

// The older dish record: the whole dish as one list of EFood names.
struct FoodProductDataOld {
    int id = 0;
    std::vector<std::string> element;
    std::string type;

    bool operator==(const FoodProductDataOld&) const = default;
    ENGINE_FIELDS(FoodProductDataOld, id, element, type)
};

}  // namespace Panterra::GameData
