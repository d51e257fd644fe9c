/*
 * Moves typed records to and from the cloud as JSON. Saving converts the record and passes it to
 * Write; loading asks GetValueFromFirebaseByPath for the text and parses it into the caller's
 * target when the answer comes. A record that cannot be parsed reaches onDone as a Failed outcome,
 * not as an exception.
 */
#pragma once
// The record templates of FirebaseHandler, for the .cpp files that read or write records in the cloud
// (the JSON library is parsed here).
#include <exception>
#include <memory>
#include <string>

#include "data/firebase/FirebaseHandler.h"
#include "data/userdata/RecordJson.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"

namespace Panterra::DataHelper {

template <class T>
void FirebaseHandler::SaveDatabaseObjectByPath(const std::string& path, const T& record, WriteDone done) {
    if (!reference) {
        FailWrite(done, "the cloud database is not open yet");
        return;
    }
    Write(path, Panterra::UserData::RecordJson(record), std::move(done));
}

template <class T>
void FirebaseHandler::GetDatabaseFromFirebaseByPath(const std::string& path, std::shared_ptr<T> target,
                                                    std::function<void(const ValueRead&)> onDone,
                                                    float timeoutSeconds) {
    GetValueFromFirebaseByPath(
        path,
        [path, target = std::move(target), onDone = std::move(onDone)](const ValueRead& read) {
            ValueRead out = read;
            if (read.outcome == ReadOutcome::Ok && target) {
                try {
                    // Parsing works on a copy: if a later field fails, the fields already read are
                    // dropped with it and the target keeps its old contents.
                    T copy = *target;
                    Engine::FromJson(Engine::ParseJson(read.json, path), copy, {.asset = path});
                    *target = std::move(copy);
                } catch (const std::exception& e) {
                    out.outcome = ReadOutcome::Failed;
                    out.error = e.what();
                    Engine::LogError("Cloud record at \"" + path + "\" could not be read: " + e.what());
                }
            }
            if (onDone) onDone(out);
        },
        timeoutSeconds);
}

}  // namespace Panterra::DataHelper
