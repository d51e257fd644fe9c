// The tutorial overlay drawn by the SDL2 backend offscreen, with the build's placeholder art: the dim layer,
// the main frame with its ring, caption and picture, the hand, a mascot bubble and the skip control.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "engine/base/Json.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/DrawList.h"
#include "engine/render/SdlBackend.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/input/UiTestKit.h"
#include "tests/window/WindowTestKit.h"
#include "tutorial/IconMessage.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialFocus.h"
#include "tutorial/TutorialHand.h"

namespace fs = std::filesystem;

TEST(TutorialOverlayWindow, AStepShowsItsFrameHandAndBubbleOverTheDimmedScreen) {
    Engine::TestWorld world;
    Engine::WindowSettings settings;
    settings.offscreen = true;
    settings.generatedFolder = fs::path(PANTERRA_BINARY).parent_path() / "assets" / "generated";
    settings.spriteFolder = WindowTestKit::FreshDir("no-sprites");
    auto backend = Engine::SdlBackend::Open(settings);
    ASSERT_NE(backend, nullptr);

    // Something to dim: a light backdrop under the overlay.
    auto* scene = UiTestKit::MakeCanvas("Scene");
    scene->AddComponent<Engine::Image>()->color = {0.9f, 0.85f, 0.7f, 1};
    Engine::InstantiateDocument(Engine::ParseJson(R"({ "name": "LanguageManager", "components": [ { "type":
        "LanguageManager", "fields": { "languageFontsData": "language/LanguageFontsData" } } ] })",
                                                  "test language manager"),
                                "test language manager");
    auto* overlay = Engine::Instantiate(Engine::Prefab{"prefabs/tutorial/Tutorial"});
    auto* director = overlay->GetComponent<TutorialController>();
    overlay->GetComponent<Engine::Canvas>()->SetEnabled(true);
    director->shadowBackground->SetActive(true);
    director->mainFocus->gameObject().SetActive(true);
    director->mainFocus->Initialized({1, 1, 1}, {0, 250, 0}, {}, false, "tutorial_skip", director->loseBurn);
    director->hand->gameObject().SetActive(true);
    director->hand->Initialized2({0, 250, 0}, {0, 0, 0});
    director->tutorialMessageLeft->gameObject().SetActive(true);
    director->tutorialMessageLeft->Initialized({0, -420, 0}, "quit_popup_description", {});
    world.RunFor(0.5f);
    backend->Draw(Engine::DrawList::Build());

    const fs::path shot = WindowTestKit::FreshDir("tutorial-overlay") / "overlay.png";
    ASSERT_TRUE(backend->SaveScreenshot(shot));
    std::cout << "tutorial overlay: " << shot.string() << "\n";
    WindowTestKit::Picture picture(shot);
    ASSERT_NE(picture.s, nullptr);
    // Window pixels of canvas points (half scale, origin at the centre, y up).
    auto at = [&](float x, float y) {
        return picture.Rgb(static_cast<int>(270 + x / 2), static_cast<int>(480 - y / 2));
    };
    // The backdrop (red 0xE5) shows dimmed in a corner away from every widget.
    const std::uint32_t corner = at(-500, 600);
    EXPECT_LT((corner >> 16) & 0xFF, 0xA0u);
    EXPECT_GT((corner >> 16) & 0xFF, 0x20u);
    // The bubble's body is white where it has slid in, left of the mascot.
    EXPECT_EQ(at(-150, -420 + 60), 0xFFFFFFu);
    // The frame's region carries more than one colour (ring, picture, caption).
    EXPECT_GT(picture.Colours({270 - 75, 480 - 125 - 75, 150, 150}), 4u);
}
