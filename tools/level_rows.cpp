// Writes a country's game data from its per-truck parameter sheet; pack the result with gamedata_pack.
//   level_rows assets/gamedata/source/NewYorkTrucks.json assets/gamedata/source/NewYorkData.json
//   level_rows assets/gamedata/source/ParisRestaurants.json assets/gamedata/source/ParisData.json
#include <cstdio>
#include <exception>
#include <string>

#include "data/gamedata/LevelRowWriter.h"
#include "engine/assets/Assets.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: level_rows restaurants.json out.json\n");
        return 2;
    }
    const std::string in = argv[1], out = argv[2];
    auto text = Engine::Assets::ReadFile(in);
    if (!text) {
        std::fprintf(stderr, "level_rows: cannot read %s\n", in.c_str());
        return 1;
    }
    try {
        if (!Engine::Assets::WriteFileAtomic(out, Panterra::GameData::WriteCountryRows(*text, in))) {
            std::fprintf(stderr, "level_rows: cannot write %s\n", out.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "level_rows: %s\n", e.what());
        return 1;
    }
    return 0;
}
