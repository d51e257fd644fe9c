#pragma once
// The attribution service: started once after the first remote-configuration fetch; events sent before
// the start wait in the SDK and go out when it starts.
#include <map>
#include <string>

#include "engine/core/GameObject.h"

namespace Root::Scripts {

class AdjustSdkManager : public Engine::Component {
public:
    // The build's app token and the event tokens the game sends: settings, editable in the scene asset.
    std::string appKey = "ruwpxn5b7c3d";
    std::string purchaseToken = "b4nw8r";
    std::string tutorialDonutToken = "p2xk5m";
    std::string tutorialMilkshakeToken = "q6zh4n";
    std::string tutorialThirdDishToken = "w5kc9e";
    bool isEnabled = false;
    ENGINE_FIELDS(AdjustSdkManager, appKey, purchaseToken, tutorialDonutToken, tutorialMilkshakeToken,
                  tutorialThirdDishToken)

    void Awake() override;
    void Init();
    void TrackSimpleEvent(const std::string& eventName);
    void TrackRevenueEvent(const std::string& eventName, float amount, const std::string& currency,
                           const std::string& transactionId);
    void TrackRevenueEvent(const std::string& source, double value);
    void TrackAdImpressionEvent();
    void TrackCallBackEvent(const std::string& eventName, const std::map<std::string, std::string>& dictData);
    void TrackPartnerEvent(const std::string& eventName, const std::map<std::string, std::string>& dictData);
};

}  // namespace Root::Scripts
