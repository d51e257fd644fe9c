// The old saves, read once: the seven files of earlier versions on this device, and the old cloud layout
// kept under a Facebook id.
#include <exception>
#include <filesystem>
#include <system_error>

#include "data/firebase/FirebaseHandler.h"
#include "data/firebase/FirebaseHandlerJson.h"
#include "data/gamedata/Constant.h"
#include "data/userdata/UserDatabase.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/Application.h"
#include "foundation/utility/FileStore.h"

namespace Panterra::UserData {

using Panterra::DataHelper::FirebaseHandler;
using Panterra::DataHelper::ReadOutcome;
using Panterra::DataHelper::ValueRead;
using Panterra::GameData::Constant;
namespace FileStore = VeloraModule::Utility::FileStore;
namespace fs = std::filesystem;

namespace {
Engine::StaticReset reset{[] { UserDatabaseController::oldUserDatabaseFacebookOutcome = OldSaveOutcome::None; }};

// The largest old save files were a few hundred kilobytes.
constexpr std::uintmax_t kMaxOldFileBytes = 16u * 1024 * 1024;

// A fresh record read from one JSON value; throws (a FieldError naming `where`) when it is not such a record.
template <class T>
T ReadRecord(const Engine::Json& j, const std::string& where, T fresh = {}) {
    if (!j.is_object()) throw std::runtime_error(where + ": " + Engine::JsonKindName(j) + " is no record");
    Engine::FromJson(j, fresh, {.asset = where});
    return fresh;
}

UserTemp FreshTemp() {
    UserTemp t;
    t.previousGameState.clear();
    return t;
}

// The text of one old file, or none with the reason; nothing is moved or changed.
std::optional<std::string> ReadOldFile(const std::string& path, std::string& why) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) {
        why = ec.message();
        return std::nullopt;
    }
    if (size > kMaxOldFileBytes) {
        why = std::to_string(size) + " bytes is too big for an old save file";
        return std::nullopt;
    }
    auto bytes = Engine::Assets::ReadFile(path);
    if (!bytes) {
        why = "it cannot be read";
        return std::nullopt;
    }
    return FileStore::Decode(*bytes, &why);
}

// Fills the bundle's field for the file of that prefix from its JSON text; throws when it is not its record.
void Fill(UserDatabase& db, std::string_view prefix, const Engine::Json& j, const std::string& where) {
    using Training = UserDatabaseController::UserTraining;
    if (prefix == "user_") db.user = ReadRecord<User>(j, where);
    else if (prefix == "user_asset_") db.userAsset = ReadRecord<::UserAsset>(j, where);
    else if (prefix == "user_task_") db.userTask = ReadRecord<UserTask>(j, where);
    else if (prefix == "user_temp_") db.userTemp = ReadRecord<UserTemp>(j, where, FreshTemp());
    else if (prefix == "user_progress_") db.userProgress = ReadRecord<::UserGameProgress>(j, where);
    else if (prefix == "user_score_") db.userScore = ReadRecord<UserHighScore>(j, where);
    else if (prefix == "user_tutorial_") db.tutorial = ReadRecord<Training>(j, where);
}

// The member of an old cloud node read into its record; false for a member that is no record of ours.
bool FillMember(UserDatabase& db, const std::string& facebookId, const std::string& key, const Engine::Json& j,
                const std::string& where) {
    using Training = UserDatabaseController::UserTraining;
    if (key == facebookId) db.user = ReadRecord<User>(j, where);
    else if (key == "asset") db.userAsset = ReadRecord<::UserAsset>(j, where);
    else if (key == "temp") db.userTemp = ReadRecord<UserTemp>(j, where, FreshTemp());
    else if (key == "progress") db.userProgress = ReadRecord<::UserGameProgress>(j, where);
    else if (key == "tutorial") db.tutorial = ReadRecord<Training>(j, where);
    else if (key == "tasks") db.userTask = ReadRecord<UserTask>(j, where);
    else return false;
    return true;
}
}  // namespace

std::shared_ptr<UserDatabase> UserDatabaseController::MigrateUserOldData() {
    if (Constant::persistentDataPath.empty()) Constant::persistentDataPath = Engine::Application::persistentDataPath();
    if (Constant::deviceUniqueIdentifier.empty())
        Constant::deviceUniqueIdentifier = Engine::Application::deviceUniqueIdentifier();
    const std::string& folder = Constant::persistentDataPath;
    auto db = std::make_shared<UserDatabase>();
    db->oldFilesFolder = folder;
    for (const char* prefix : kOldFilePrefixes) {
        const std::string name = prefix + Constant::deviceUniqueIdentifier;
        if (!FileStore::Exists(folder, name)) continue;
        const std::string path = FileStore::PathOf(folder, name);
        // Outside input: a file we cannot take as its record stops the migration and keeps every old file,
        // so that a later version may still read them.
        std::string why;
        try {
            auto text = ReadOldFile(path, why);
            if (!text) throw std::runtime_error(why);
            auto j = Engine::TryParseJson(*text, path, &why);
            if (!j) throw std::runtime_error(why);
            Fill(*db, prefix, *j, path);
        } catch (const std::exception& e) {
            Engine::LogError("Old save " + path + " cannot be read (" + e.what() +
                             "); no old save is migrated and every old file is kept");
            return nullptr;
        }
        db->oldFileNames.push_back(name);
    }
    if (db->oldFileNames.empty()) return nullptr;
    db->isOldData = true;
    return db;
}

Engine::Task<> UserDatabaseController::MigrateFirebaseData(std::string facebookId, std::string firebaseId,
                                                           std::string localId) {
    oldUserDatabaseFacebook.reset();
    oldUserDatabaseFacebookOutcome = OldSaveOutcome::None;
    if (facebookId.empty() || firebaseId.empty()) co_return;
    auto userPath = FirebaseHandler::PathWithId("users/", facebookId);
    if (!userPath) co_return;  // logged: the id is no plain key
    const std::string scorePath = kLeaderboardPath + facebookId;

    auto answer = std::make_shared<std::optional<ValueRead>>();
    FirebaseHandler::GetValueFromFirebaseByPath(*userPath, [answer](const ValueRead& read) { *answer = read; });
    auto answered = Engine::WaitUntil([read = answer.get()] { return read->has_value(); });
    co_await answered;

    const ValueRead& read = **answer;
    if (read.outcome == ReadOutcome::Failed) {
        Engine::LogError("Old cloud save \"" + *userPath + "\" could not be read: " + read.error);
        oldUserDatabaseFacebookOutcome = OldSaveOutcome::Failed;
        co_return;
    }
    if (read.outcome != ReadOutcome::Ok || read.json.empty()) co_return;
    std::string why;
    auto root = Engine::TryParseJson(read.json, *userPath, &why);
    if (!root || !root->is_object()) {
        Engine::LogError("Old cloud save \"" + *userPath + "\" is no JSON object" +
                         (why.empty() ? "" : " (" + why + ")") + "; it is taken as no old save");
        co_return;
    }
    auto db = std::make_shared<UserDatabase>();
    for (const auto& [key, value] : root->items()) {
        try {
            FillMember(*db, facebookId, key, value, *userPath + "/" + key);
        } catch (const std::exception& e) {
            Engine::LogError("Old cloud save \"" + *userPath + "\": the member \"" + key + "\" is left out (" +
                             e.what() + ")");
        }
    }
    oldUserDatabaseFacebook = db;

    auto score = std::make_shared<UserHighScore>();
    auto scored = std::make_shared<bool>(false);
    FirebaseHandler::GetDatabaseFromFirebaseByPath<UserHighScore>(scorePath, score,
                                                                  [scored](const ValueRead&) { *scored = true; });
    auto scoreAnswered = Engine::WaitUntil([scored] { return *scored; });
    co_await scoreAnswered;
    db->userScore = *score;
    db->isOldData = true;
    oldUserDatabaseFacebookOutcome = OldSaveOutcome::Found;
}

}  // namespace Panterra::UserData
