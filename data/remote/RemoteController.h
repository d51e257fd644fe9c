#pragma once
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"

// The remote-data service the intro's loading flow calls; its data comes from the remote configuration.
class RemoteController : public Engine::Component {
public:
    bool isInit = false;
    void Awake() override;
    void OnDestroy() override;
    void Init() {}
    Engine::Task<> InitNewData();
};

// Version and maintenance keys of an older remote layout; nothing in the game reads it.
class FirebaseRemote : public Engine::Component {
public:
    enum class Branch { Develop = 0, Production = 1 };
    static constexpr const char* VERSION_ACTIVE = "VERSION_ACTIVE";
    static constexpr const char* CURRENT_VERSION_DEVELOP = "CURRENT_VERSION_DEVELOP";
    static constexpr const char* CURRENT_VERSION_PRODUCTION = "CURRENT_VERSION_PRODUCTION";
    static constexpr const char* DATABASE_URL = "DATABASE_URL";
    static constexpr const char* MAINTAIN_DEVELOP = "MAINTAIN_DEVELOP";
    static constexpr const char* MAINTAIN_PRODUCTION = "MAINTAIN_PRODUCTION";
    static constexpr const char* MAINTAIN_DEVELOP_TIME = "MAINTAIN_DEVELOP_TIME";
    static constexpr const char* MAINTAIN_PRODUCTION_TIME = "MAINTAIN_PRODUCTION_TIME";
    static constexpr const char* TAG_VERSION = "water";

    std::string versionActive, currentVersion, databaseUrl;
    bool Maintain = false;
    std::string MaintainTime;
    Branch branch = Branch::Develop;
    bool IsPathUpdate = false;

    // True when one of the '#'-separated entries of the remote text equals the current version.
    static bool NeedUpdate(const std::string& currentVersion, const std::string& remoteVersion);
};
