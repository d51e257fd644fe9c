// Cloud records other than the player document: the save hash object and the stand-in's login token.
#include "data/userdata/HashObject.h"
#include "platform/backend/LocalFacebookToken.h"
#include "tools/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::World();
    Fuzz::Refusing([&] { Engine::FromJsonText<HashObject>(Fuzz::Text(data, size), {.asset = "NEW/HASH/fuzz"}); });
    Fuzz::Refusing([&] { Platform::Backend::LocalFacebookToken::Decode(Fuzz::Text(data, size)); });
    return 0;
}
