/*
 * Turns SpecialOfferData into a JSON object with three keys and back, storing the offer as the
 * number of its enum value. Read looks up each key by itself, so a missing one leaves that field
 * of v as it was.
 */
#include "data/userdata/UserAsset.h"
#include "engine/base/Json.h"

namespace Engine {

void JsonCodec<SpecialOfferData>::Read(const Json& j, SpecialOfferData& v, ReadContext& c) {
    // Null is accepted and leaves v as the caller passed it; other kinds that are no object fail.
    if (j.is_null()) return;
    if (!j.is_object()) c.Fail(std::string("expected an object, got ") + JsonKindName(j));
    if (auto it = j.find("_currentOffer"); it != j.end()) {
        // The key stays on c.path while its value is read, so each push needs its pop before the
        // next key.
        c.path.emplace_back("_currentOffer");
        int number = 0;
        if (it->is_string()) {
            // Tolerated for hand-edited data: the saved form is the number.
            auto named = EnumParse<Panterra::Shop::EOffer>(it->get<std::string>());
            if (!named) c.Fail("unknown offer '" + it->get<std::string>() + "'");
            number = ToUnderlying(*named);
        } else {
            ReadValue(*it, number, c);
        }
        v._currentOffer = static_cast<Panterra::Shop::EOffer>(number);
        c.path.pop_back();
    }
    if (auto it = j.find("startTime"); it != j.end()) {
        c.path.emplace_back("startTime");
        ReadValue(*it, v.startTime, c);
        c.path.pop_back();
    }
    if (auto it = j.find("bought"); it != j.end()) {
        c.path.emplace_back("bought");
        ReadValue(*it, v.bought, c);
        c.path.pop_back();
    }
}

Json JsonCodec<SpecialOfferData>::Write(const SpecialOfferData& v, WriteContext&) {
    Json out = Json::object();
    out["_currentOffer"] = ToUnderlying(v._currentOffer);
    out["startTime"] = v.startTime;
    out["bought"] = v.bought;
    return out;
}

}  // namespace Engine
