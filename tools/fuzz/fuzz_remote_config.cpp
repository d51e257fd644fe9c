// Remote configuration: the fetched values file, and any one value read as text, switch and numbers.
#include <fstream>

#include "platform/backend/RemoteConfig.h"
#include "tools/fuzz/FuzzWorld.h"

// Puts each input through the configuration twice: first as the in-memory default of one key, then
// as the values file, which is fetched, activated and read back key by key. Both passes call all
// four typed getters, so text that is no number or switch reaches each conversion.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& world = Fuzz::World();
    auto& rc = Platform::Backend::RemoteConfig::DefaultInstance();
    const auto file = world.dataDir() / "remote_config.json";
    rc.SetValuesFile(file);
    const std::string text(Fuzz::Text(data, size));
    Fuzz::Refusing([&] {
        rc.SetDefaultsAsync({{"VALUE", text}});
        rc.GetString("VALUE");
        rc.GetBool("VALUE");
        rc.GetLong("VALUE");
        rc.GetDouble("VALUE");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        bool done = false;
        rc.FetchAsync(0, [&](bool) { done = true; });
        // Bounded, so a fetch that never reports cannot hang the run.
        for (int i = 0; i < 3 && !done; ++i) world.Step();
        rc.ActivateAsync();
        for (const auto& key : rc.Keys()) {
            rc.GetString(key);
            rc.GetBool(key);
            rc.GetLong(key);
            rc.GetDouble(key);
        }
    });
    return 0;
}
