// The social stand-in's identities file, read as a login reads it.
#include <filesystem>
#include <fstream>

#include "platform/social/LocalFacebook.h"
#include "tools/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& world = Fuzz::World();
    Platform::Social::SocialSettings s;
    s.cloudDir = world.dataDir() / "cloud";
    s.dataDir = world.dataDir();
    const auto file = s.AccountsFile();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Fuzz::Refusing([&] {
        auto identities = Platform::Social::LocalFacebook::ReadIdentities(s);
        // Every id taken names a picture file inside the picture folder.
        if (identities)
            for (const auto& i : *identities)
                if (i.id.empty() || i.id.find('/') != std::string::npos || i.id.find("..") != std::string::npos)
                    std::abort();
    });
    return 0;
}
