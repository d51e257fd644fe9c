/*
 * Checks SaveScope, which gathers save requests: while a scope is open, SaveCurrentPlayer only
 * notes what was asked, and the end of the outermost scope makes one save from it. That save takes
 * the player as it is at the end, not as it was at each request. The tests plant markers in the
 * row and the cloud copy, open scopes in inner blocks and look at the markers after the block,
 * since the closing brace is what triggers the save. The last test covers ends that have nothing
 * to save or cannot save.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "tests/data/userdata/StoreWorld.h"

namespace StoreTesting {
namespace {

class SaveScope : public StoreWorld {
protected:
    std::string Registered() {
        controller->RegisterNewUser();
        return Current().ID();
    }
    // Goes past the controller, so savedHash still matches the real player and only force or a
    // change gets the row rewritten.
    void MarkStored(const std::string& id) { controller->auto_->AddOrUpdatePlayer(id, R"({"marker":true})"); }
    bool RowRewritten(const std::string& id) { return Row(id) != std::optional<std::string>(R"({"marker":true})"); }
    void MarkCloud(const std::string& uid) { PutCloud("NEW/DATA/" + uid, R"({"marker":true})"); }
    bool CloudRewritten(const std::string& uid) {
        return Cloud("NEW/DATA/" + uid) != std::optional<std::string>(R"({"marker":true})");
    }
    std::string Linked() {
        const std::string uid = SignUp("scope@example.test");
        Current().SetFirebaseID(uid);
        // Writes the cloud now, so unforced cloud saves shortly after it are held back.
        EXPECT_TRUE(controller->SaveCurrentPlayer(true, true));
        return uid;
    }
};

TEST_F(SaveScope, RequestsInsideNestedScopesWriteNothingUntilTheOutermostEndWritesThemAllAtOnce) {
    const std::string id = Registered();
    MarkStored(id);
    {
        UserDataController::SaveScope outer(controller);
        Current().UserAssetData()->gem = 11;
        // The answer comes before any write, so it cannot tell whether the later save will
        // succeed.
        EXPECT_TRUE(controller->SaveCurrentPlayer(true, false)) << "a save can run: the request is gathered";
        EXPECT_FALSE(RowRewritten(id));
        {
            UserDataController::SaveScope inner(controller);
            // Each of the three changes is made at a different depth or time; the one save at the
            // end must hold them all.
            Current().UserAssetData()->ads.totalFreeCoin = 22;
            controller->SaveCurrentPlayer(false, false);
        }
        EXPECT_FALSE(RowRewritten(id)) << "an inner end does not save";
        Current().UserAssetData()->lifeData.life = 3;
    }
    ASSERT_TRUE(RowRewritten(id));
    auto stored = StoredPlayer(id);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->UserAssetData()->gem, 11);
    EXPECT_EQ(stored->UserAssetData()->ads.totalFreeCoin, 22);
    EXPECT_EQ(stored->UserAssetData()->lifeData.life, 3) << "changes made after the last request are in it";
    EXPECT_EQ(stored->ToRawJson(), Current().ToRawJson());

    // After the scope, saves run at once again.
    MarkStored(id);
    // Shows that the nesting count is back at zero; otherwise this request would only be gathered
    // and the marker would stay.
    EXPECT_TRUE(controller->SaveCurrentPlayer(true, false));
    EXPECT_TRUE(RowRewritten(id));
}

TEST_F(SaveScope, TheEndSavesWithTheStrongestFlagsAsked) {
    struct Case {
        const char* name;
        std::vector<std::pair<bool, bool>> asked;  // (force, cloud) per request
        bool rowWritten;                           // the content is unchanged: only a forced save rewrites the row
        bool cloudWritten;                         // the last cloud write is recent: only a forced cloud save writes it
    };
    // Force and cloud are joined separately, each by "or". Forced local (true, false) and unforced
    // cloud (false, true) give (true, true), so the cloud is written although no single request
    // asked for a forced cloud save.
    const std::vector<Case> cases = {
        {"nothing asked", {}, false, false},
        {"unforced, local", {{false, false}, {false, false}}, false, false},
        {"one forced among unforced", {{false, false}, {true, false}, {false, false}}, true, false},
        {"forced local and unforced cloud", {{true, false}, {false, true}}, true, true},
        {"unforced cloud only", {{false, true}}, false, false},
    };
    const std::string id = Registered();
    const std::string uid = Linked();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarkStored(id);
        MarkCloud(uid);
        // PrepareSave returns the hash of the present content. Keeping it as the saved one makes
        // an unforced save find nothing to do, whatever the case before left behind.
        controller->savedHash = Current().PrepareSave();  // the stored content is current
        {
            UserDataController::SaveScope scope(controller);
            for (auto [force, cloud] : c.asked) controller->SaveCurrentPlayer(force, cloud);
        }
        EXPECT_EQ(RowRewritten(id), c.rowWritten);
        EXPECT_EQ(CloudRewritten(uid), c.cloudWritten);
    }
}

TEST_F(SaveScope, AScopeWithoutAControllerOrPlayerOrAfterTheResetSavesNothingAndAFailedEndIsLogged) {
    { UserDataController::SaveScope none(nullptr); }

    {
        UserDataController::SaveScope scope(controller);
        // A request that could not be carried out is refused at once, even inside a scope.
        EXPECT_FALSE(controller->SaveCurrentPlayer(true, true)) << "no player";
    }

    const std::string id = Registered();
    MarkStored(id);
    controller->cheatClear = true;
    {
        UserDataController::SaveScope scope(controller);
        EXPECT_FALSE(controller->SaveCurrentPlayer(true, true));
    }
    EXPECT_FALSE(RowRewritten(id));
    // Lifted again so that the next part reaches the store and fails there, not at this flag.
    controller->cheatClear = false;

    // A failing write at the end is logged; the scope's owner goes on.
    Current().SetID(std::string(101, 'x'));
    // The save at the end throws for the 101-character id. It runs in a destructor, where an
    // escaping exception would end the program, so the scope has to catch and log it.
    EXPECT_NO_THROW({
        UserDataController::SaveScope scope(controller);
        controller->SaveCurrentPlayer(true, false);
    });
    world.ExpectLogged(Engine::LogLevel::Error, "The gathered save failed");
    Current().SetID(id);

    // The controller destroyed while a scope is open: the end does nothing.
    {
        UserDataController::SaveScope scope(controller);
        controller->SaveCurrentPlayer(true, false);
        Engine::Destroy(controller);
        // Still inside the block, so the controller is gone before the scope ends. The scope must
        // notice this instead of using the pointer it was given.
        world.Step();
    }
}

}  // namespace
}  // namespace StoreTesting
