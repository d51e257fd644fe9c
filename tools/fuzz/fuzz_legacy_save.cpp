// An old save file of earlier versions, read as the migration reads it. The first byte picks which of the
// seven files it is; with the second byte's low bit set the rest is wrapped in the file store's format, so
// that the record readers behind the format are reached too.
#include <filesystem>
#include <string>

#include "data/gamedata/Constant.h"
#include "data/userdata/UserDatabase.h"
#include "data/userdata/UserDatabaseController.h"
#include "foundation/utility/FileStore.h"
#include "tools/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    auto& world = Fuzz::World();
    namespace FileStore = VeloraModule::Utility::FileStore;
    using Panterra::GameData::Constant;
    Constant::persistentDataPath = (world.dataDir() / "old").string();
    Constant::deviceUniqueIdentifier = "device";
    const auto prefix = UserDatabaseController::kOldFilePrefixes[data[0] % 7];
    const std::string name = std::string(prefix) + Constant::deviceUniqueIdentifier;
    std::string body(Fuzz::Text(data + 2, size - 2));
    if (data[1] & 1) body = FileStore::Encode(body);
    std::filesystem::create_directories(Constant::persistentDataPath);
    const std::string path = FileStore::PathOf(Constant::persistentDataPath, name);
    FileStore::WriteText(Constant::persistentDataPath, name, "{}");  // makes the folder; replaced next
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return 0;
        std::fwrite(body.data(), 1, body.size(), f);
        std::fclose(f);
    }
    Fuzz::Refusing([&] { UserDatabaseController::MigrateUserOldData(); });
    // A refused file stays where it was: that is the rule, and the next run writes over it.
    if (!std::filesystem::exists(path)) std::abort();
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return 0;
}
