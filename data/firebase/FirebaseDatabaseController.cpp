/*
 * Passes the player document and its save hash on to FirebaseHandler's static write calls,
 * together with the caller's callback. Neither save method looks at isInited: the handler must
 * have woken first, or the write fails. Init reaches the backend once and then returns early until
 * Awake clears the flag.
 */
#include "data/firebase/FirebaseDatabaseController.h"

#include "data/firebase/FirebaseHandler.h"
#include "data/firebase/FirebaseHandlerJson.h"
#include "data/userdata/HashObject.h"
#include "data/userdata/MainPlayerData.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "platform/backend/BackendServices.h"

void FirebaseDatabaseController::Awake() {
    isInited = false;
    ServiceLocator::Instance().Register<FirebaseDatabaseController>(this);
}

void FirebaseDatabaseController::Init() {
    if (isInited) return;
    Platform::Backend::Instance();
    isInited = true;
}

void FirebaseDatabaseController::SetDataHash(const std::string& path, const std::string& hash,
                                             const std::string& localId, WriteDone done) {
    Panterra::DataHelper::FirebaseHandler::SaveDatabaseObjectByPath(path, HashObject{localId, hash}, std::move(done));
}

void FirebaseDatabaseController::SaveData(const std::string& path, const Panterra::UserData::MainPlayerData& document,
                                          WriteDone done) {
    // Empty JSON text is not written; it comes back through done as a failed write.
    Panterra::DataHelper::FirebaseHandler::SaveDatabaseRawByPath(path, document.ToRawJson(), std::move(done));
}

ENGINE_COMPONENT(FirebaseDatabaseController)
