#pragma once
// The start-up of the "boot" scene, a stand-in until the real boot flow: it wakes the long-lived set
// (instantiated from `longLived` unless a loader already runs), the remote configuration and the
// attribution, loads the local player or registers a new one (`UserDataController`), makes the lives
// manager, loads the current country's data (`InitializeDataLevel`) and then loads `nextScene` alone
// through the loader. A run that wants something else once the data are ready (the --level start, a
// scripted demo) sets OnReady before the scene starts; the menu is then not loaded.
//
// Each step waits whole frames, and the remote configuration gets at most `remoteWaitSeconds` of game
// time, so the start-up takes the same frames on every run with the same data folder.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/task/Task.h"

class StartController : public Engine::Component {
public:
    std::string longLived = "prefabs/LongLived";
    std::string nextScene = "menu";
    float remoteWaitSeconds = 2;
    ENGINE_FIELDS(StartController, longLived, nextScene, remoteWaitSeconds)

    void Start() override;

    // What runs, instead of loading nextScene, once the player and the country's data are ready. One
    // hook for the run; empty gives the menu back. Reset with every world.
    static void OnReady(std::function<void()> next);
    // What runs once the player is loaded or registered, before the current country's data load (the
    // --level start makes its restaurant's country current there). One hook for the run; reset with
    // every world.
    static void BeforeCountryData(std::function<void()> hook);
    // The start-up has finished (its hook ran or the menu load was asked for).
    static bool IsReady();
    // Why the start-up stopped the game (a start-up asset that cannot be read, named in one logged line,
    // and a quit asked for); "" while it has not. The executable then exits 1.
    static const std::string& Failure();

private:
    Engine::Task<> Boot();
};
