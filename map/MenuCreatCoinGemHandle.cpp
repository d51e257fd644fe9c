#include "map/MenuCreatCoinGemHandle.h"

#include "data/gamedata/DataAssetJson.h"
#include "engine/core/ComponentRegistrar.h"

void MenuCreatCoinGemHandle::Init() { calls.emplace_back("Init"); }
void MenuCreatCoinGemHandle::CollectCoin(Engine::Transform*, int, int) { calls.emplace_back("CollectCoin"); }
void MenuCreatCoinGemHandle::CollectDiamond(Engine::Transform*, int, int) { calls.emplace_back("CollectDiamond"); }
void MenuCreatCoinGemHandle::CollectTicket(Engine::Transform*, int, int) { calls.emplace_back("CollectTicket"); }
void MenuCreatCoinGemHandle::CollectBooster(Engine::Transform*, std::vector<Panterra::GameData::StringIntSerialize>,
                                            bool) {
    calls.emplace_back("CollectBooster");
}
void MenuCreatCoinGemHandle::CreatCoinBonusLevel(Engine::Transform*, int) { calls.emplace_back("CreatCoinBonusLevel"); }
void MenuCreatCoinGemHandle::CreateRewardMove(int, int, Engine::Transform*) { calls.emplace_back("CreateRewardMove"); }
void MenuCreatCoinGemHandle::ClearTempData() { calls.emplace_back("ClearTempData"); }

ENGINE_COMPONENT(MenuCreatCoinGemHandle)
