/*
 * Calls the global creator of the lives manager twice with a popup controller in the world and
 * once without one, then counts the managers alive in the scenes. The done flag is read after each
 * call, because it has to be up on the failing path as well, where an error is logged and no
 * manager is made.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "foundation/GlobalFunction.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "tests/retention/RetentionFixture.h"

namespace RetentionTesting {

template <class T>
int Alive() {
    int n = 0;
    for (auto& scene : Engine::World::Current().Scenes())
        for (auto* root : scene->GetRootGameObjects()) n += static_cast<int>(root->GetComponentsInChildren<T>(true).size());
    return n;
}

using CreatLivesManager = RetentionWorld;

TEST_F(CreatLivesManager, MakesOneManagerFromThePopupReferenceAndReportsDoneAfterEveryCall) {
    Engine::Instantiate(Engine::Prefab{"prefabs/popup/PopupSystem"});
    auto* popups = ServiceLocator::Instance().Resolve<PopupController>();
    for (int call = 0; call < 2; ++call) {
        GlobalFunction::CreatLivesManager();
        EXPECT_TRUE(GlobalFunction::IsDoneLiveManager());
    }
    EXPECT_EQ(Alive<LivesManager>(), 1);
    ASSERT_TRUE(popups->LivesManager);
    // Registration with the service locator belongs to Initialized, so the lookup below can match
    // the popup's reference only after this call.
    popups->LivesManager->Initialized();
    EXPECT_EQ(ServiceLocator::Instance().Resolve<LivesManager>(), popups->LivesManager.Get());
}

TEST_F(CreatLivesManager, WithoutAPopupControllerItLogsAndStillReportsDone) {
    GlobalFunction::CreatLivesManager();
    EXPECT_TRUE(GlobalFunction::IsDoneLiveManager());
    EXPECT_EQ(Alive<LivesManager>(), 0);
    EXPECT_TRUE(Engine::LogSink::Contains(Engine::LogLevel::Error, "no PopupController"));
}

}  // namespace RetentionTesting
