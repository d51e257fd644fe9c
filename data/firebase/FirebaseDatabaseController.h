#pragma once
// Writes the cloud copy of the player document and its save hash.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"

namespace Panterra::UserData {
class MainPlayerData;
}
namespace Platform::Backend {
struct WriteResult;
}

class FirebaseDatabaseController : public Engine::Component {
public:
    using WriteDone = std::function<void(const Platform::Backend::WriteResult&)>;

    void Awake() override;
    void Init();
    bool IsInited() const { return isInited; }

    // A HashObject {localId, hash} at the path; `done`, when given, hears how the write ended.
    void SetDataHash(const std::string& path, const std::string& hash, const std::string& localId, WriteDone done = {});
    // The document's raw JSON at the path; `done`, when given, hears how the write ended.
    void SaveData(const std::string& path, const Panterra::UserData::MainPlayerData& document, WriteDone done = {});

private:
    bool isInited = false;
};
