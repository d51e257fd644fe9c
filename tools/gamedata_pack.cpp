// Packs authored game-data JSON into the compressed text asset the game loads, and back, so that what we
// author stays readable in the repository.
//   gamedata_pack pack in.json out.txt [--as CountryData|RestaurantData|CustomerOrderData]
//   gamedata_pack unpack in.txt out.json
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "data/gamedata/GameDataPack.h"
#include "engine/assets/Assets.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: gamedata_pack pack in.json out.txt [--as CountryData|RestaurantData|CustomerOrderData]\n"
                 "       gamedata_pack unpack in.txt out.json\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 6) return Usage();
    std::string_view mode = argv[1];
    std::string in = argv[2], out = argv[3];
    std::string kind;
    if (argc == 6) {
        if (mode != "pack" || std::string_view(argv[4]) != "--as") return Usage();
        kind = argv[5];
        if (!Panterra::GameData::IsPackKind(kind)) return Usage();
    }
    if (mode != "pack" && mode != "unpack") return Usage();

    auto text = Engine::Assets::ReadFile(in);
    if (!text) {
        std::fprintf(stderr, "gamedata_pack: cannot read %s\n", in.c_str());
        return 1;
    }
    try {
        std::string result = mode == "pack" ? Panterra::GameData::PackGameData(*text, in, kind)
                                            : Panterra::GameData::UnpackGameData(*text, in);
        if (!Engine::Assets::WriteFileAtomic(out, result)) {
            std::fprintf(stderr, "gamedata_pack: cannot write %s\n", out.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gamedata_pack: %s\n", e.what());
        return 1;
    }
    return 0;
}
