/*
 * Checks when a loss of application focus pauses the running level. A level double counts the
 * pauses that reach it, while focus events are raised through the application as the platform
 * would raise them. One popup world is changed step by step, so each expected count builds on the
 * ones before it. An open popup, a playing tutorial or another active scene must leave the count
 * as it was.
 */
#include <gtest/gtest.h>

#include "engine/base/Json.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "foundation/core/ServiceLocator.h"
#include "level/GameplayController.h"
#include "tests/foundation/popup/PopupFixture.h"

using namespace Engine;
using namespace PopupTesting;

namespace {
class RecordingLevel : public Panterra::Controller::GameplayController {
public:
    int pauses = 0;
    void Pause() override { ++pauses; }
};
}  // namespace

TEST(PopupController, LosingFocusInALevelPausesItOnlyWhenNothingElseIsOnScreen) {
    PopupWorld w;
    Json gameplay = {{"name", "gameplay"}, {"objects", Json::array()}};
    SceneManager::LoadJsonNow(gameplay, "gameplay", LoadSceneMode::Additive);
    SceneManager::SetActiveScene(*SceneManager::GetSceneByName("gameplay"));
    auto* level = GameObject::Create("Level")->AddComponent<RecordingLevel>();
    auto loseFocus = [&] {
        Application::RaiseFocus(false);
        Application::RaiseFocus(true);  // regaining focus does nothing
    };
    loseFocus();
    EXPECT_EQ(level->pauses, 1);

    auto* popup = w.MakePopup("Pause");
    popup->gameObject().SetActive(true);
    loseFocus();
    EXPECT_EQ(level->pauses, 1) << "a popup is open";
    Destroy(&popup->gameObject());
    w.tutorial->isTutorialPlaying = true;
    loseFocus();
    EXPECT_EQ(level->pauses, 1) << "a tutorial is on screen";
    w.tutorial->isTutorialPlaying = false;
    loseFocus();
    // The count moves from 1 to 2, so neither the destroyed popup nor the finished tutorial still
    // holds the pause back.
    EXPECT_EQ(level->pauses, 2);

    // A replay destroyed the level controller: nothing to pause.
    Destroy(&level->gameObject());
    w.world.Step();
    loseFocus();
    // Focus is lost once with the locator's cache as the destroyed level left it and once with the
    // cache emptied, since the lookup can differ between the two.
    ServiceLocator::Instance().ClearCache();
    loseFocus();

    // Outside the level scene nothing pauses.
    auto* other = GameObject::Create("Other")->AddComponent<RecordingLevel>();
    Json menu = {{"name", "menu"}, {"objects", Json::array()}};
    SceneManager::LoadJsonNow(menu, "menu", LoadSceneMode::Additive);
    SceneManager::SetActiveScene(*SceneManager::GetSceneByName("menu"));
    loseFocus();
    EXPECT_EQ(other->pauses, 0);
}
