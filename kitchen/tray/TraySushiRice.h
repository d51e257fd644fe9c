#pragma once
// The sushi plate: a give tray whose orders count repeated toppings. An order item matches a sushi only
// when it holds the same names, each as often, in any order; the give, its check, the double tap that bins
// a sushi nobody can take, and the Helper booster's give all use that one match.
#include <string>
#include <vector>

#include "kitchen/tray/TrayGive.h"

class TraySushiRice : public TrayGive {
public:
    ENGINE_FIELDS_BASE(TraySushiRice, TrayGive)

    // The sushi matching: the same names in a and b, each the same number of times, in any order.
    static bool CheckCanGive(const std::vector<std::string>& a, const std::vector<std::string>& b);

    // To the least patient standing customer with a counted match, the first such item of the order; with
    // none the tray shakes (unless the Helper booster is selected), as every give tray does.
    void GiveProduct() override;
    bool CheckCanGiveProduct();
    // Bins the sushi when nobody standing can take it; without a bin or a free bin tray, nothing.
    void TaskDoubleClick() override;

protected:
    GiveRules::Rule MatchRule() const override { return &GiveRules::MatchesCounting; }
    // The sushi's give action is not run: no sushi sets one.
    bool RunsGiveAction() const override { return false; }
};
