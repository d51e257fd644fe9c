// A ".zq" item of the file store: the serialised string record, then the JSON of the record it holds.
#include "foundation/sound/SoundScriptable.h"
#include "foundation/utility/FileStore.h"
#include "tools/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::World();
    Fuzz::Refusing([&] {
        std::string why;
        auto text = VeloraModule::Utility::FileStore::Decode(Fuzz::Text(data, size), &why);
        if (!text) return;
        if (VeloraModule::Utility::FileStore::Decode(VeloraModule::Utility::FileStore::Encode(*text)) != text)
            std::abort();
        Engine::Json j = Engine::ParseJson(*text, "sound.zq");
        VeloraModule::Sound::SoundScriptable record;
        Engine::FromJson(j, record, {.asset = "sound.zq"});
    });
    return 0;
}
