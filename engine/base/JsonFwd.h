#pragma once
// The JSON document type by name only, for headers that pass documents around without reading them
// (the library's full header costs every file that parses it about two seconds).
#include <nlohmann/json_fwd.hpp>

namespace Engine {

using Json = nlohmann::ordered_json;

struct ReadContext;
struct WriteContext;
template <class T>
struct JsonCodec;  // specialise for types with their own JSON shape: Read(j, v, ctx), Write(v, ctx) -> Json

}  // namespace Engine
