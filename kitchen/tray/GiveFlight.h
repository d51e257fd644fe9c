#pragma once
// The flight of a handed-over product to a customer's order bubble, written once for every give tray: the
// curved path and the shrink beside it, the level's tween list, and a start that runs once although a
// pause and resume of the level plays the flight again. The tray decides at the start whether the flight
// goes on; a flight called off puts the product back where it stood, as it stood.
#include <functional>

#include "engine/base/Math.h"
#include "engine/tween/Sequence.h"

namespace Panterra::Controller {
class GameplayController;
}
namespace Brasswick::Panterra::Core::Food {
class FoodProduct;
}

namespace Brasswick::Panterra::Core {

class GiveFlight {
public:
    // At the flight's first tween pass: true to fly on, false to call it off.
    using OnStart = std::function<bool()>;
    // At its end, before the product is destroyed.
    using OnComplete = std::function<void()>;

    // Starts the flight of `product` from where it stands to `to` (world units): a path over 0.5 s joined to
    // the level's tween list, and a shrink to 0.6 over 0.4 s; both die with the product. At the end the
    // product is destroyed and the flight leaves the list. An empty handle when the sequence could not be made.
    static Engine::SequenceRef Launch(Food::FoodProduct& product, Engine::Vector3 to,
                                      ::Panterra::Controller::GameplayController* level, OnStart onStart,
                                      OnComplete onComplete);
};

}  // namespace Brasswick::Panterra::Core
