/*
 * Keeps one player's document in memory and converts it between JSON text and typed records.
 * Loading puts each parsed value in through Set and then reads every sub-record, so that bad data
 * fails at once. The sub-record getters hand out pointers into cached records and flag them;
 * PrepareSave turns flagged records back into text, dumps the document and makes a new hash if the
 * dump differs. Set is where values change: it clears the entry's cached text and raises the
 * changed flag, and the shortcuts in PrepareSave and WriteRawJson depend on both.
 */
#include "data/userdata/MainPlayerData.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "data/gamedata/UserDefault.h"
#include "data/userdata/GrantedPurchases.h"
#include "data/userdata/RecordJson.h"
#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/base/StringUtil.h"
#include "engine/core/Application.h"
#include "foundation/utility/Id64Generator.h"

namespace Panterra::UserData {

using Engine::Json;
using Root::Scripts::ScriptDatas::UserData::UserTraining;

namespace {

Engine::StaticReset reset{[] { MainPlayerData::currentPlayer.reset(); }};

constexpr const char* kIdKey = "ID";
constexpr const char* kNameKey = "Name";
constexpr const char* kDeviceIdKey = "DeviceID";
constexpr const char* kFirebaseIdKey = "FirebaseID";
constexpr const char* kFacebookIdKey = "FACEBOOK_ID";
constexpr const char* kRegisterTimeKey = "RegisterTime";
constexpr const char* kVersionKey = "Version";
constexpr const char* kMigratedKey = "Migrated";

// Compact, with non-ASCII characters left as they are. The replace handler puts a substitute
// character for invalid UTF-8, where the default handler would throw in the middle of a save.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The text a value prints as, which Version and Migrated parse.
std::string ValueText(const Json& v) {
    switch (v.type()) {
        case Json::value_t::string: return v.get<std::string>();
        case Json::value_t::boolean: return v.get<bool>() ? "True" : "False";
        case Json::value_t::number_integer: return std::to_string(v.get<std::int64_t>());
        case Json::value_t::number_unsigned: return std::to_string(v.get<std::uint64_t>());
        case Json::value_t::number_float: {
            double d = v.get<double>();
            // Whole numbers print without a fraction, so 2.0 gives "2" and still parses as a
            // version, while 2.5 goes to the dump. The 1e15 limit keeps the cast within int64 and
            // within the range where a double holds whole numbers exactly.
            if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 1e15)
                return std::to_string(static_cast<std::int64_t>(d));
            return Dump(v);
        }
        case Json::value_t::null: return {};
        default: return Dump(v);
    }
}

}  // namespace

MainPlayerData::MainPlayerData() : values_(Json::object()) {}

bool MainPlayerData::ContainsKey(std::string_view key) const { return values_->contains(key); }

const Json* MainPlayerData::Find(std::string_view key) const {
    auto it = values_->find(key);
    return it == values_->end() ? nullptr : &*it;
}

void MainPlayerData::Set(std::string_view key, Json value) {
    // The ordered object is a sequence of key and value pairs, so an entry's position here is also
    // its index in entryText_.
    auto& entries = values_->get_ref<Json::object_t&>();
    auto it = std::find_if(entries.begin(), entries.end(), [key](const auto& e) { return e.first == key; });
    if (it != entries.end()) {
        // Same kind as well as equal: 2 and 2.0 compare equal but print differently.
        if (it->second.type() == value.type() && it->second == value) return;
        it->second = std::move(value);
        const auto at = static_cast<std::size_t>(it - entries.begin());
        // An entry appended since the last dump has no text slot yet: after a dump of 8 entries,
        // the ninth has index 8 and there is nothing to clear. The next dump adds its slot empty.
        if (at < entryText_.size()) entryText_[at].clear();
    } else {
        (*values_)[std::string(key)] = std::move(value);  // appended: its text is made at the next dump
    }
    valuesChanged_ = true;
}

std::string MainPlayerData::TextOf(const char* key) const {
    const Json* v = Find(key);
    if (!v || v->is_null()) return {};
    if (!v->is_string())
        throw InvalidCastError(std::string("player document: \"") + key + "\" holds " + Engine::JsonKindName(*v) +
                               ", not a text");
    return v->get<std::string>();
}

std::string MainPlayerData::ID() const { return TextOf(kIdKey); }
void MainPlayerData::SetID(std::string_view id) { Set(kIdKey, std::string(id)); }
std::string MainPlayerData::Name() const { return TextOf(kNameKey); }
void MainPlayerData::SetName(std::string_view name) { Set(kNameKey, std::string(name)); }
std::string MainPlayerData::DeviceID() const { return TextOf(kDeviceIdKey); }
void MainPlayerData::SetDeviceID(std::string_view id) { Set(kDeviceIdKey, std::string(id)); }
std::string MainPlayerData::FirebaseID() const { return TextOf(kFirebaseIdKey); }
void MainPlayerData::SetFirebaseID(std::string_view id) { Set(kFirebaseIdKey, std::string(id)); }
void MainPlayerData::SetFacebookId(std::string_view id) { Set(kFacebookIdKey, std::string(id)); }
void MainPlayerData::SetRegisterTime(std::int64_t ticks) { Set(kRegisterTimeKey, ticks); }

// Parsing the printed text lets 2, 2.0 and "2" all read as version 2.
int MainPlayerData::Version() const {
    const Json* v = Find(kVersionKey);
    int out = 0;
    if (!v || !Engine::TextUtil::TryParseInt(ValueText(*v), out)) return 0;
    return out;
}
void MainPlayerData::SetVersion(int version) { Set(kVersionKey, version); }

bool MainPlayerData::Migrated() const {
    const Json* v = Find(kMigratedKey);
    bool out = false;
    if (!v || !Engine::TextUtil::TryParseBool(ValueText(*v), out)) return false;
    return out;
}
void MainPlayerData::SetMigrated(bool migrated) { Set(kMigratedKey, migrated); }

template <class T>
T* MainPlayerData::ReadSub(std::optional<T>& cache, const char* key, SubRecord bit) {
    if (cache) {
        handedOut_ |= bit;
        return &*cache;
    }
    if (ContainsKey(key)) {
        std::string text = TextOf(key);
        // Refresh stores an empty text for a key that is missing at save time. A record first
        // asked for after such a save therefore reads as null, while one asked for before it is
        // created below; callers have to expect both.
        if (text.empty()) return nullptr;
        Json j = Engine::ParseJson(text, std::string("player document \"") + key + "\"");
        if (j.is_null()) return nullptr;
        // Filled as a local and moved into the cache only once complete, so a throw from FromJson
        // leaves the cache empty and the stored text untouched.
        T record{};
        Engine::FromJson(j, record, {.asset = std::string("player document \"") + key + "\""});
        cache = std::move(record);
        handedOut_ |= bit;
        return &*cache;
    }
    cache.emplace();
    // Written at once so that the key exists in the document even if the caller changes nothing.
    Set(key, RecordJson(*cache));
    handedOut_ |= bit;
    return &*cache;
}

template <class T>
void MainPlayerData::WriteSub(std::optional<T>& cache, const char* key, const T& value, SubRecord bit) {
    cache = value;
    Set(key, RecordJson(*cache));
    // Clearing the bit also covers pointers taken before this call: a change made through one of
    // them is not written at the next save unless the getter is called again.
    handedOut_ &= static_cast<std::uint8_t>(~bit);  // its text is the record's now
}

User* MainPlayerData::UserData() { return ReadSub(user_, kUserDataKey, kUser); }
void MainPlayerData::SetUserData(const User& v) { WriteSub(user_, kUserDataKey, v, kUser); }
UserTask* MainPlayerData::GetUserTask() { return ReadSub(userTask_, kUserTaskKey, kTask); }
void MainPlayerData::SetUserTaskData(const UserTask& v) { WriteSub(userTask_, kUserTaskKey, v, kTask); }
::UserAsset* MainPlayerData::UserAssetData() { return ReadSub(userAsset_, kUserAssetKey, kAsset); }
void MainPlayerData::SetUserAssetData(const ::UserAsset& v) { WriteSub(userAsset_, kUserAssetKey, v, kAsset); }
UserTemp* MainPlayerData::UserTempData() { return ReadSub(userTemp_, kUserTempKey, kTemp); }
void MainPlayerData::SetUserTempData(const UserTemp& v) { WriteSub(userTemp_, kUserTempKey, v, kTemp); }
::UserGameProgress* MainPlayerData::UserProgressData() {
    return ReadSub(userGameProgress_, kUserGameProgressKey, kProgress);
}
void MainPlayerData::SetUserProgressData(const ::UserGameProgress& v) {
    WriteSub(userGameProgress_, kUserGameProgressKey, v, kProgress);
}
UserHighScore* MainPlayerData::UserScoreData() { return ReadSub(userHighScore_, kUserScoreKey, kScore); }
void MainPlayerData::SetUserScoreData(const UserHighScore& v) { WriteSub(userHighScore_, kUserScoreKey, v, kScore); }
UserTraining* MainPlayerData::UserTutorialData() { return ReadSub(userTraining_, kUserTutorialKey, kTutorial); }
void MainPlayerData::SetUserTutorialData(const UserTraining& v) {
    WriteSub(userTraining_, kUserTutorialKey, v, kTutorial);
}

// The returned pointers are ignored; what counts is the caching, and the exception from a record
// that cannot be read. Each record read is also flagged as handed out, so the first save after a
// load writes its text again. Missing records are created in this order, which is the order their
// keys are appended in.
void MainPlayerData::PrepareLoad() {
    GetUserTask();
    UserData();
    UserAssetData();
    UserTempData();
    UserProgressData();
    UserScoreData();
    UserTutorialData();
}

// A record handed out since the last save is written out (it may have changed); one cached but not handed
// out holds the text written when it was last refreshed or set; one never read keeps its stored text, so a
// save cannot blank a sub-record that was not looked at (or could not be read). A key that is missing
// altogether is written empty, as a new player's "UserTask" is.
template <class T>
void MainPlayerData::Refresh(const std::optional<T>& cache, const char* key, SubRecord bit) {
    if (cache) {
        if (handedOut_ & bit) Set(key, RecordJson(*cache));
    } else if (!ContainsKey(key)) {
        Set(key, std::string());
    }
}

std::string MainPlayerData::PrepareSave() {
    // The refreshes must come before the test of valuesChanged_, because a changed record raises
    // that flag only when its new text goes through Set. A record that was handed out but not
    // altered gives an equal text, Set returns early, and the document can still count as
    // unchanged.
    Refresh(userTask_, kUserTaskKey, kTask);
    Refresh(user_, kUserDataKey, kUser);
    Refresh(userAsset_, kUserAssetKey, kAsset);
    Refresh(userTemp_, kUserTempKey, kTemp);
    Refresh(userGameProgress_, kUserGameProgressKey, kProgress);
    Refresh(userHighScore_, kUserScoreKey, kScore);
    Refresh(userTraining_, kUserTutorialKey, kTutorial);
    handedOut_ = 0;

    // Nothing set since the last call: the JSON is the one it compared or kept, so its hash stands.
    if (!valuesChanged_ && !cachedHash.empty() && jsonRawCached.size() == savedJsonSize_) return cachedHash;
    WriteRawJson(spareJson_);
    valuesChanged_ = false;
    // Catches values that were changed and then put back: Version set from 2 to 3 and back to 2
    // raises the flag but dumps the same text, so the old hash stays. While jsonRawCached is still
    // empty the texts always differ, since a dump has at least its two braces, and a first hash is
    // made.
    if (spareJson_ == jsonRawCached) {
        savedJsonSize_ = jsonRawCached.size();
        return cachedHash;
    }
    // The hash is not computed from the content. It names the device, the player and the moment of
    // the save, so the comparison above is what ties it to a change in the document.
    std::string hash = Engine::Application::deviceUniqueIdentifier() + "~" + ID() + "~" +
                       std::to_string(Engine::Clock::NowTicks()) + "~false";
    jsonRawCached.swap(spareJson_);  // the text before goes spare: its buffer takes the next dump
    savedJsonSize_ = jsonRawCached.size();
    cachedHash = hash;
    return hash;
}

// Sub-records are not refreshed here: edits made through a handed-out pointer show up only after
// PrepareSave has written them back.
std::string MainPlayerData::ToRawJson() const {
    std::string out;
    WriteRawJson(out);
    return out;
}

// The compact dump of the object, put together from each entry's own text: a changed sub-record is
// escaped again, the others are copied. Byte for byte what dumping the whole object gives.
void MainPlayerData::WriteRawJson(std::string& out) const {
    const auto& entries = values_->get_ref<const Json::object_t&>();
    // Gives entries appended since the last dump an empty text and keeps the others. The indexes
    // stay matched because Set replaces in place or appends, and never removes or reorders.
    entryText_.resize(entries.size());
    // Two braces, then each text plus one for a comma. Texts of 9 and 11 bytes reserve 2 + 10 + 12
    // = 24 for an output of 23, as the first entry has no comma.
    std::size_t size = 2;
    std::size_t i = 0;
    for (const auto& [key, value] : entries) {
        std::string& text = entryText_[i++];
        // An empty text can serve as the mark for "not dumped" because a real one has at least the
        // quoted key and a colon.
        if (text.empty()) text = Dump(Json(key)) + ':' + Dump(value);
        size += text.size() + 1;
    }
    out.clear();
    out.reserve(size);
    out += '{';
    for (const std::string& text : entryText_) {
        if (out.size() > 1) out += ',';
        out += text;
    }
    out += '}';
}

// Everything is built in a local document that is returned only after the last check, so each
// failure path leaves the caller with nullopt and a logged reason.
std::optional<MainPlayerData> MainPlayerData::parseFromJson(std::string_view json, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<MainPlayerData> {
        Engine::LogError("Player document could not be read: " + why);
        if (error) *error = why;
        return std::nullopt;
    };
    std::string why;
    auto read = Engine::TryParseJson(json, "player document", &why);
    if (!read) return fail(why);
    Json parsed = std::move(*read);
    if (!parsed.is_object()) return fail(std::string("expected an object, got ") + Engine::JsonKindName(parsed));
    // The texts the accessors read are checked here, so that a wrongly typed one fails the load rather
    // than a later save or start-up.
    for (const char* key : {kIdKey, kNameKey, kDeviceIdKey, kFirebaseIdKey}) {
        auto it = parsed.find(key);
        if (it != parsed.end() && !it->is_string() && !it->is_null())
            return fail(std::string("player document: \"") + key + "\" holds " + Engine::JsonKindName(*it) +
                        ", not a text");
    }
    MainPlayerData doc;
    for (auto it = parsed.begin(); it != parsed.end(); ++it) doc.Set(it.key(), std::move(it.value()));
    // Contains takes a granted list of the wrong kind for an empty one, and Record would then
    // replace it. Refusing the document here keeps such a value from reading as "nothing was
    // granted".
    if (std::string shape = GrantedPurchases::ShapeError(doc); !shape.empty()) return fail("player document: " + shape);
    try {
        // Turns an unreadable sub-record into a failed load now instead of an exception from a
        // getter later. An empty sub-record text is no error and passes.
        doc.PrepareLoad();
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    // Cleared on success, so a caller can reuse one string for several attempts.
    if (error) error->clear();
    return doc;
}

MainPlayerData MainPlayerData::Register(std::string_view id, const Panterra::GameData::UserDefault& defaults) {
    // Read once, so that the registration time, the user's creation time and the starter pack time
    // are the same tick.
    const std::int64_t now = Engine::Clock::NowTicks();
    MainPlayerData doc;
    doc.SetID(id);
    doc.SetName("USER_NAME");
    doc.SetFirebaseID("");
    doc.SetRegisterTime(now);
    doc.SetDeviceID(Engine::Application::deviceUniqueIdentifier());
    doc.SetVersion(kVersion);

    User user;
    VeloraModule::Snowflake::Id64Generator generator(1, 0);
    user.id = generator.GenerateId();
    user.timeCreate = now;
    user.userId = std::string(id);
    doc.SetUserData(user);

    // Set first, then filled through the getter. The setter stores the default record's text and
    // clears the handed-out bit; the getter sets the bit again, so the next PrepareSave writes the
    // values filled in below. The pointer cannot be null, as the record has just been cached. The
    // progress and score records are made the same way.
    doc.SetUserAssetData(::UserAsset{});
    ::UserAsset* asset = doc.UserAssetData();
    asset->gem = defaults.primaryCurrency;
    asset->lifeData.life = defaults.lives;
    asset->cupcakeData.timeRemain = 14400;
    asset->specialOfferTime.starterPackTime = now;

    Country country;
    country.id = 1;
    country.countryName = "NewYork";
    country.currentMapLevel = 1;
    country.nextMapLevel = 1;
    country.nextMapLevelToUnlockNextPath = 2;
    country.currentRestaurant = "DonutTruck";
    // Ids follow the order of the list, from DonutTruck as 1 to SteakGrillTruck as 4. The first is
    // the one marked "Current" and has to match currentRestaurant above.
    const char* names[] = {"DonutTruck", "BurgerTruck", "BreakfastDinnerTruck", "SteakGrillTruck"};
    for (int i = 0; i < 4; ++i) {
        Restaurant r(names[i]);
        r.id = i + 1;
        r.state = i == 0 ? "Current" : "Locked";
        country.restaurants.push_back(std::move(r));
    }

    doc.SetUserProgressData(::UserGameProgress{});
    ::UserGameProgress* progress = doc.UserProgressData();
    progress->currentCountry = "NewYork";
    // The country is moved into the progress record and must not be used after this.
    progress->countries.push_back(std::move(country));

    doc.SetUserTutorialData(UserTraining{});

    doc.SetUserScoreData(UserHighScore{});
    doc.UserScoreData()->listHighScore.emplace_back(1, std::vector<Score>{}, std::vector<Score>{});

    doc.SetUserTempData(UserTemp{});
    return doc;
}

// The id is 32 hex digits. It depends only on the device and the clock, so two calls within the
// same tick on one device give the same id.
std::string MainPlayerData::GetNewIDString() {
    return Md5Sum(Engine::Application::deviceUniqueIdentifier() + std::to_string(Engine::Clock::NowTicks()));
}

std::string MainPlayerData::Md5Sum(std::string_view text) {
    // The buffer has room for the largest digest the library makes; MD5 fills 16 bytes and reports
    // that in length.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 digest failed");
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, and always two digits for a byte: 0x3f gives "3f" and 0x0a gives "0a".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0xF];
    }
    return out;
}

// Each record present in the old save replaces the document's own as a whole, with no merging of
// fields; where the old save has none, the document keeps what it holds.
bool MainPlayerData::MergeFromOldDB(UserDatabase* oldData) {
    if (!oldData || !oldData->isOldData || Migrated()) return false;
    if (oldData->user) SetUserData(*oldData->user);
    if (oldData->userAsset) SetUserAssetData(*oldData->userAsset);
    if (oldData->userProgress) SetUserProgressData(*oldData->userProgress);
    if (oldData->userScore) SetUserScoreData(*oldData->userScore);
    if (oldData->userTask) SetUserTaskData(*oldData->userTask);
    if (oldData->userTemp) SetUserTempData(*oldData->userTemp);
    if (oldData->tutorial) SetUserTutorialData(*oldData->tutorial);
    // Two marks stop a second merge: this one on the old data in memory, and Migrated in the
    // document, which still holds after a restart once the document is saved.
    oldData->isOldData = false;
    SetMigrated(true);
    return true;
}

// Stamps the current version number only; no stored value is converted here.
void MainPlayerData::UpdateByVersion() { SetVersion(kVersion); }

}  // namespace Panterra::UserData
