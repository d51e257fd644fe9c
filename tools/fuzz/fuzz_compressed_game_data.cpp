// Country game data: Base64, then gzip, then the JSON of the country records.
#include "data/CompressData.h"
#include "data/gamedata/CountryData.h"
#include "tools/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::World();
    Fuzz::Refusing([&] {
        auto text = CompressData::TryUnCompress(Fuzz::Text(data, size), "fuzz");
        if (text) Engine::FromJsonText<Panterra::GameData::CountryData>(*text, {.asset = "fuzz"});
    });
    return 0;
}
