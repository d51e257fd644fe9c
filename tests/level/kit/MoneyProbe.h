#pragma once
// What the current player holds and carries in New York, read from the live document or from the stored one
// that a restart would read.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "data/userdata/MainPlayerData.h"
#include "data/userdata/PlayerStore.h"
#include "engine/core/Application.h"

namespace LevelKit {

struct Money {
    std::int64_t coins = 0, carriedCoins = 0, diamonds = 0, carriedDiamonds = 0, tickets = 0;
    int carriedTickets = 0;
};

inline Money MoneyOf(Panterra::UserData::MainPlayerData& doc) {
    Money m;
    for (const auto& c : doc.UserProgressData()->countries)
        if (c.countryName == "NewYork") {
            m.coins = c.coins;
            m.tickets = c.tickets;
        }
    m.diamonds = doc.UserAssetData()->gem;
    m.carriedCoins = doc.UserTempData()->secondaryCurrency;
    m.carriedDiamonds = doc.UserTempData()->primaryCurrency;
    m.carriedTickets = doc.UserTempData()->ticket;
    return m;
}

inline Money MoneyOf(const std::string& json) {
    auto doc = Panterra::UserData::MainPlayerData::parseFromJson(json);
    EXPECT_TRUE(doc.has_value()) << "a committed document that cannot be read";
    return doc ? MoneyOf(*doc) : Money{};
}

inline Money Now() { return MoneyOf(*Panterra::UserData::MainPlayerData::currentPlayer); }

// What a restart reads: the stored document.
inline Money Stored() {
    using Panterra::UserData::MainPlayerData;
    PlayerStore store{std::filesystem::path(Engine::Application::persistentDataPath()) / PlayerStore::kFileName};
    auto row = store.SelectPlayer(MainPlayerData::currentPlayer->ID());
    EXPECT_TRUE(row.has_value());
    return row ? MoneyOf(*row) : Money{};
}

}  // namespace LevelKit
