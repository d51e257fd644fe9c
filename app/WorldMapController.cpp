/*
 * Sets up the world map when it starts: it pads the row of country pages, starts the music, wires
 * the back button and scrolls to the player's current country. The padding must be in the layout
 * before the pages' positions are read, so it comes first. The scrolling runs as a task that waits
 * until the content has a width.
 */
#include "app/WorldMapController.h"

#include <cmath>
#include <exception>

#include "app/LoadingRef.h"
#include "data/MenuController.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/sound/SoundManager.h"

using Panterra::Controller::MenuController;

// Half of the width left beside one page: a canvas of 1080 with pages of 800 gives 140. The
// screen's width only stands in when the canvas or its rect is missing.
int WorldMapController::LeftPadding() const {
    float width = static_cast<float>(Engine::Screen::width);
    if (canvas)
        if (auto* rect = canvas->GetComponent<Engine::RectTransform>()) width = rect->size().x;
    return static_cast<int>(std::lround((width - countryWidth) * 0.5f));
}

void WorldMapController::Start() {
    if (auto* loading = FindService<LoadingRef>()) loading->IsShowOffer = false;

    // Without content the padding and the focus are skipped, while the music and the back button
    // are still set up.
    Engine::RectTransform* content = CountryScroll ? CountryScroll->content.Get() : nullptr;
    if (!content) Engine::LogError("WorldMapController: the country scroll has no content");
    else if (auto* layout = content->GetComponent<Engine::HorizontalLayoutGroup>()) {
        layout->padding.left = LeftPadding();
        // A layout that already ran (the scene's load) placed the pages without the padding; the focus below
        // reads their places.
        if (content->size().x > 0) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    } else Engine::LogError("WorldMapController: the country scroll's content has no horizontal layout");

    if (auto* sound = FindService<VeloraModule::Sound::SoundManager>()) {
        // An exception from the sound set ends here, so the back button and the focus below still
        // get their turn.
        try {
            sound->InitSoundAssetInScene(soundWorldMap);
            // As on the start screen: the last clip (the upgrade music) is never drawn.
            const int clips = static_cast<int>(soundWorldMap.BackGroundMusics().size());
            const std::string clip = sound->RandomBgm(0, clips - 1, UserDatabaseController::UserAssetCurrentCountry());
            if (!clip.empty()) sound->PlayBackgroundMusic(clip, true, 1, 0, 3, 3, nullptr, nullptr);
        } catch (const std::exception& e) {
            Engine::LogError(std::string("WorldMapController: the world map's sound set: ") + e.what());
        }
    }

    if (backButton) {
        Engine::Ref<WorldMapController> self(this);
        // The button keeps this callback, so it captures a Ref and tests it at the tap.
        backButton->taskRelease = [self] {
            if (self) self->Back();
        };
    }

    const std::string current = UserDatabaseController::UserAssetCurrentCountry();
    bool listed = false;
    for (const auto& obj : countryObj) listed = listed || (obj && obj->name == current);
    // A current country outside countryObj is no error: the scroll stays where it is.
    if (!listed || !content) return;
    Engine::GameObject* child = content->gameObject().FindChild(current);
    if (!child) {
        Engine::LogError("WorldMapController: no page named \"" + current + "\" in the country scroll");
        return;
    }
    Engine::Run(MoveCameraFocusOnObject(0, child), this);
}

Engine::Task<> WorldMapController::MoveCameraFocusOnObject(int index, Engine::GameObject* obj) {
    (void)index;
    // The wait below can last several frames, so the page is held by a Ref and tested again
    // afterwards.
    Engine::Ref<Engine::GameObject> target(obj);
    // A width of 0 means the layout has not placed the pages yet, and their positions would be
    // useless.
    co_await Engine::WaitUntil([this] {
        Engine::RectTransform* content = CountryScroll ? CountryScroll->content.Get() : nullptr;
        return content && content->size().x > 0;
    });
    if (!target) co_return;
    Engine::Transform& content = CountryScroll->content->transform();
    Engine::Vector3 p = content.localPosition;
    // Shifts the content against the page's own position, so whichever page is chosen ends at the
    // same spot: with an offset of 500, a page at 1500 moves the content to -1000.
    p.x = kFocusOffset - target->transform().localPosition.x;
    content.localPosition = p;
}

void WorldMapController::Back() {
    auto* menu = FindService<MenuController>();
    if (!menu) {
        Engine::LogError("WorldMapController: no menu service to go back to the road map");
        return;
    }
    // Nothing is stored here, so the road map that loads belongs to the country already current.
    menu->DoSelectionCountry();
}

ENGINE_COMPONENT(WorldMapController)
