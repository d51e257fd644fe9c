#pragma once
// The remote configuration's 86 defaults, in registration order.
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/RemoteConfig.h"

namespace Panterra::DataHelper {

std::vector<std::pair<std::string, Platform::Backend::ConfigDefault>> RemoteConfigDefaults();

}  // namespace Panterra::DataHelper
