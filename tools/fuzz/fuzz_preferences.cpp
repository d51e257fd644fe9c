// The stored preferences file, read as the game reads it at start.
#include <filesystem>
#include <fstream>

#include "engine/prefs/PlayerPrefs.h"
#include "tools/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& world = Fuzz::World();
    const auto file = world.dataDir() / Engine::PlayerPrefs::kFileName;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    world.Restart();
    Fuzz::Refusing([&] {
        Engine::PlayerPrefs::GetInt("ACTIVE_USER_ID_KEY");
        Engine::PlayerPrefs::GetFloat("volume");
        Engine::PlayerPrefs::GetString("HASH_USER_DATA_x");
        Engine::PlayerPrefs::SetString("written", "back");
        Engine::PlayerPrefs::Save();
    });
    // Kept copies of refused files would pile up over millions of runs.
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(world.dataDir(), ec))
        if (e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) std::filesystem::remove(e.path(), ec);
    return 0;
}
