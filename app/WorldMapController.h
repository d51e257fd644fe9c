#pragma once
// The "worldmap" scene's controller: every country on one horizontal scroll, the first page centred, the
// world-map music, and the map scrolled to the current country once the layout has run. Its back control
// goes back to the current country's road map. It keeps no state: the buttons read the player data.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/task/Task.h"
#include "foundation/sound/SoundAssetInScene.h"

namespace Engine {
class Canvas;
class ScrollRect;
}  // namespace Engine
namespace Panterra::Utility {
class BaseButton;
}

class WorldMapController : public Engine::Component {
public:
    // The fixed focus offset: half of the default page width, whatever countryWidth is set to.
    static constexpr float kFocusOffset = 588;

    VeloraModule::Sound::SoundAssetInScene soundWorldMap;
    std::vector<Engine::Ref<Engine::GameObject>> countryObj;  // each named after its ECountry
    Engine::Ref<Engine::Canvas> canvas;                       // its width centres the first page
    Engine::Ref<Engine::ScrollRect> CountryScroll;            // content: a horizontal layout of the countries
    float countryWidth = 1176;
    Engine::Ref<Panterra::Utility::BaseButton> backButton;  // runs Back on a tap
    ENGINE_FIELDS(WorldMapController, soundWorldMap, countryObj, canvas, CountryScroll, countryWidth, backButton)

    // Clears the special offer's flag, centres the first page, starts the music and focuses the current
    // country (when one of countryObj carries its name; else the map stays at its start).
    void Start() override;

    // Waits (a frame at a time) until the content has a width, then puts the content at
    // x = 588 - the object's local x. The index is not used.
    Engine::Task<> MoveCameraFocusOnObject(int index, Engine::GameObject* obj);
    // Back to the current country's road map (MenuController::DoSelectionCountry); logged without one.
    void Back();

    // round((canvas width - countryWidth) * 0.5): the left padding that centres the first page.
    int LeftPadding() const;
};
