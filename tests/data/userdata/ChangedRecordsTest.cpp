// A save writes again only the sub-records handed out since the last one. Whatever the facade changes,
// the stored text must be the one a full re-serialisation of the document gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "tests/data/userdata/FacadeWorld.h"

namespace FacadeTesting {
namespace {

class ChangedRecords : public FacadeWorld {
protected:
    // The document with every sub-record serialised again, as a save that trusted nothing would store it.
    std::string FullText() {
        MainPlayerData copy = Player();
        copy.PrepareLoad();  // hands out every record, so all are written again
        copy.PrepareSave();
        // The document's text is put together from cached entries: it must equal a dump of the whole object.
        EXPECT_EQ(copy.ToRawJson(), copy.Values().dump(-1, ' ', false, Engine::Json::error_handler_t::replace));
        return copy.ToRawJson();
    }
    bool Save() { return controller->SaveCurrentPlayer(true, false); }
};

struct Setter {
    const char* name;
    std::function<void()> run;
};

TEST_F(ChangedRecords, AfterEachFacadeSetterTheStoredTextIsAFullReserialisation) {
    const std::vector<Setter> setters = {
        {"primary currency", [] { UDB::UpdateUserAssetPrimaryCurrency(25); }},
        {"secondary currency", [] { UDB::UpdateUserAssetSecondaryCurrency(40); }},
        {"tickets", [] { UDB::UpdateAllTicket(3); }},
        {"booster", [] { UDB::SetUserAssetBooster("Mixer", 2); }},
        {"account", [] { UDB::SetUserFacebookId("fb-1", "Mia", "backend-1"); }},
        {"temp currency", [] { UDB::SetUserTempPrimaryCurrency(9); }},
        {"temp game state", [] { UDB::AddUserTempPreviousGameState(2); }},
        {"lives", [] { UDB::SetUserAssetCurrentLives(2); }},
        {"cupcakes", [] { UDB::SetUserAssetCurrentCupcake(4); }},
        {"daily gift", [] { UDB::SetClaimedDailyGift(1, true); }},
        {"ads count", [] { UDB::SetUserAssetCountWatchAdsLive(3); }},
        {"no ads", [] { UDB::SetNoAds(true); }},
        {"map level", [] { UDB::SetUserAssetCurrentMapLevel(3); }},
        {"level result", [] { UDB::SetUserLevelMapData(1, 1, 1, "Complete", 3, 120); }},
        {"food upgrade", [] { UDB::SetUserAssetFood("Burgers", 2); }},
        {"tutorial step", [] { UDB::AddTutorialStep("Intro"); }},
        {"tutorial finish", [] { UDB::SetTutorialStepFinish("Intro"); }},
    };
    ASSERT_TRUE(Save());
    for (const auto& s : setters) {
        s.run();
        ASSERT_TRUE(Save()) << s.name;
        auto row = Row();
        ASSERT_TRUE(row) << s.name;
        EXPECT_EQ(*row, FullText()) << s.name;
    }
}

TEST_F(ChangedRecords, ARecordTakenAfterASaveIsWrittenAndAnUnchangedDocumentKeepsItsHash) {
    ASSERT_TRUE(Save());
    const std::string first = Player().PrepareSave();
    Engine::Clock::AdvanceTicks(Engine::TicksPerSecond);
    // Read, not changed: the same hash however the clock moved.
    Player().UserAssetData();
    Player().SetVersion(MainPlayerData::kVersion);  // the same value again
    EXPECT_EQ(Player().PrepareSave(), first);

    Player().UserAssetData()->gem += 7;
    const std::string changed = Player().PrepareSave();
    EXPECT_NE(changed, first);
    ASSERT_TRUE(Save());
    EXPECT_EQ(*Row(), FullText());
    auto stored = StoredPlayer();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->UserAssetData()->gem, Player().UserAssetData()->gem);

    // A scalar of another kind with an equal number prints differently, so it counts as a change.
    Engine::Clock::AdvanceTicks(Engine::TicksPerSecond);
    Player().Set("Version", 2.0);
    EXPECT_NE(Player().PrepareSave(), changed);
    EXPECT_EQ(Player().ToRawJson(), Player().jsonRawCached);
}

}  // namespace
}  // namespace FacadeTesting
