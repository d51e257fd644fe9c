#include <gtest/gtest.h>

#include "foundation/GlobalFunction.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "tests/retention/RetentionFixture.h"

namespace RetentionTesting {
namespace {

TEST_F(RetentionWorld, CreatLivesManagerMakesOneRealManagerAndReportsDoneAfterEachCall) {
    auto* system = Engine::Instantiate(Engine::Prefab{"prefabs/popup/PopupSystem"});
    auto* popups = system->FindChild("Popups")->GetComponent<PopupController>();
    EXPECT_FALSE(GlobalFunction::IsDoneLiveManager());

    GlobalFunction::CreatLivesManager();
    EXPECT_TRUE(GlobalFunction::IsDoneLiveManager());
    LivesManager* first = popups->LivesManager.Get();
    ASSERT_NE(first, nullptr);
    first->Initialized();  // the manager's own start-up registers it
    EXPECT_EQ(ServiceLocator::Instance().Resolve<LivesManager>(), first);

    GlobalFunction::CreatLivesManager();
    EXPECT_TRUE(GlobalFunction::IsDoneLiveManager());
    EXPECT_EQ(popups->LivesManager.Get(), first);
    world.Step();
    EXPECT_EQ(Engine::FindObjectsOfType<LivesManager>(true).size(), 1u);
}

TEST_F(RetentionWorld, CreatLivesManagerWithoutAPopupControllerStaysNotDone) {
    GlobalFunction::CreatLivesManager();
    world.ExpectLogged(Engine::LogLevel::Error, "CreatLivesManager: no PopupController is running");
    EXPECT_FALSE(GlobalFunction::IsDoneLiveManager());
    EXPECT_TRUE(Engine::FindObjectsOfType<LivesManager>(true).empty());
}

}  // namespace
}  // namespace RetentionTesting
