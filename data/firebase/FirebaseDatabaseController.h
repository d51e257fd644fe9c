#pragma once
// Writes the cloud copy of the player document and its save hash.
#include <string>

#include "engine/core/GameObject.h"

namespace Panterra::UserData {
class MainPlayerData;
}

class FirebaseDatabaseController : public Engine::Component {
public:
    void Awake() override;
    void Init();
    bool IsInited() const { return isInited; }

    // A HashObject {localId, hash} at the path.
    void SetDataHash(const std::string& path, const std::string& hash, const std::string& localId);
    // The document's raw JSON at the path.
    void SaveData(const std::string& path, const Panterra::UserData::MainPlayerData& document);

private:
    bool isInited = false;
};
