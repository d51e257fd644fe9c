// The player document as the local row or the cloud copy holds it, and its sub-records kept as text.
#include "data/userdata/MainPlayerData.h"
#include "tools/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::World();
    Fuzz::Refusing([&] {
        auto doc = Panterra::UserData::MainPlayerData::parseFromJson(Fuzz::Text(data, size));
        if (!doc) return;
        // A document that parsed reads its texts without a cast error.
        doc->ID();
        doc->Name();
        doc->DeviceID();
        doc->FirebaseID();
        doc->UserAssetData();
        doc->UserProgressData();
        doc->UserScoreData();
        doc->UserTutorialData();
        doc->UserTempData();
        doc->PrepareSave();
        auto again = Panterra::UserData::MainPlayerData::parseFromJson(doc->ToRawJson());
        if (!again) std::abort();  // what the game wrote it must read back
    });
    return 0;
}
