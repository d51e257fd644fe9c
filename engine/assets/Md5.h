#pragma once
// The MD5 of some bytes as 32 lower-case hex digits: how stored files are checked after a download.
#include <string>
#include <string_view>

namespace Engine {

std::string Md5Hex(std::string_view bytes);

}  // namespace Engine
