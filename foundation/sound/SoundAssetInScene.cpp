/*
 * Reads a sound set given either inline as an object or as the key of a separate asset, and writes
 * it back. Both forms go through ReadFields and so accept the same fields. Writing gives the
 * inline form, so a set read by key is written out with its contents.
 */
#include "foundation/sound/SoundAssetInScene.h"

#include "engine/assets/Assets.h"
#include "engine/base/Json.h"

namespace VeloraModule::Sound {
namespace {
void ReadFields(const Engine::Json& j, SoundAssetInScene& v, Engine::ReadContext& c) {
    if (!j.is_object()) c.Fail(std::string("expected a sound set, got ") + Engine::JsonKindName(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        // The path tells error messages which field is being read, so each push needs its pop
        // before the next field.
        c.path.push_back(it.key());
        if (it.key() == "soundEffects") Engine::ReadValue(*it, v.soundEffects, c);
        else if (it.key() == "backGroundMusics") Engine::ReadValue(*it, v.backGroundMusics, c);
        else if (it.key() == "backGroundMusicJapan") Engine::ReadValue(*it, v.backGroundMusicJapan, c);
        else c.Fail("unknown field");
        c.path.pop_back();
    }
}
}  // namespace

// The asset must itself be an object: ReadFields does not follow a further key.
SoundAssetInScene SoundAssetInScene::Load(const std::string& key) {
    SoundAssetInScene out;
    Engine::ReadContext c;
    c.asset = key;
    c.strictUnknown = true;
    ReadFields(Engine::Assets::LoadJson(key), out, c);
    return out;
}

}  // namespace VeloraModule::Sound

namespace Engine {

void JsonCodec<VeloraModule::Sound::SoundAssetInScene>::Read(const Json& j, VeloraModule::Sound::SoundAssetInScene& v,
                                                             ReadContext& c) {
    if (j.is_null()) {
        // Null clears the set, whatever v held before.
        v = {};
        return;
    }
    if (j.is_string()) {
        try {
            v = VeloraModule::Sound::SoundAssetInScene::Load(j.get<std::string>());
        } catch (const FieldError& e) {
            // Raised again through the outer context, so the error belongs to the place that named
            // the key and still carries the inner message.
            c.Fail(std::string("sound set: ") + e.what());
        }
        return;
    }
    // Reading into a fresh set leaves absent fields empty instead of keeping old values, and v
    // stays unchanged if reading throws.
    VeloraModule::Sound::SoundAssetInScene fresh;
    VeloraModule::Sound::ReadFields(j, fresh, c);
    v = std::move(fresh);
}

Json JsonCodec<VeloraModule::Sound::SoundAssetInScene>::Write(const VeloraModule::Sound::SoundAssetInScene& v,
                                                              WriteContext& c) {
    Json out = Json::object();
    out["soundEffects"] = WriteValue(v.soundEffects, c);
    out["backGroundMusics"] = WriteValue(v.backGroundMusics, c);
    out["backGroundMusicJapan"] = WriteValue(v.backGroundMusicJapan, c);
    return out;
}

}  // namespace Engine
