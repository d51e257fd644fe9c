// Kitchen layout descriptions, turned into the scene they describe.
#include "kitchen/KitchenLayout.h"
#include "tools/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::World();
    Fuzz::Refusing([&] {
        Brasswick::Panterra::Core::KitchenLayout::ToScene(Engine::ParseJson(Fuzz::Text(data, size), "kitchen/fuzz"),
                                                          "kitchen/fuzz");
    });
    return 0;
}
