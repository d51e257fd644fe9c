/*
 * Taps a button and a toggle on a real canvas and counts the voices the sound service hands out
 * for each. A SoundButton plays on every button click but, on a toggle, only when it turns on, and
 * the player's effect switch can silence both.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "foundation/sound/SoundButton.h"
#include "foundation/sound/SoundPlayerData.h"
#include "tests/engine/input/UiTestKit.h"
#include "tests/foundation/sound/SoundTestKit.h"

using namespace VeloraModule::Sound;
using namespace UiTestKit;

TEST(SoundButton, ButtonsClickAndTogglesTurningOnSoundWhileThePlayersSwitchIsOn) {
    SoundTestKit::Service s;
    MakeEventSystem();
    auto* canvas = MakeCanvas();
    auto* buttonObj = Element("Button", canvas, {0, 300}, {200, 100});
    buttonObj->AddComponent<Engine::Button>();
    auto* tap = buttonObj->AddComponent<SoundButton>();
    EXPECT_EQ(tap->audio.name, SoundNameSe::TapButton);
    EXPECT_FLOAT_EQ(tap->audio.volume, 1);
    auto* toggleObj = Element("Toggle", canvas, {0, -300}, {200, 100});
    auto* toggle = toggleObj->AddComponent<Engine::Toggle>();
    auto* popup = toggleObj->AddComponent<SoundButton>();
    popup->audio = {SoundNameSe::Popup, 0.5f, 0};

    // No list exists for a name until it has been played, so null counts as 0.
    auto played = [&](const char* name) {
        auto* list = s.sound->HandedOut(name);
        return list ? list->size() : 0u;
    };
    Tap(s.world, ScreenOf(buttonObj));
    EXPECT_EQ(played("TapButton"), 1u);
    Tap(s.world, ScreenOf(toggleObj));  // on
    EXPECT_TRUE(toggle->isOn);
    EXPECT_EQ(played("Popup"), 1u);
    // This is the play's own volume; multiplied by the settings volume of 0.5 it would be 0.25.
    EXPECT_FLOAT_EQ(s.sound->HandedOut("Popup")->back()->Volume(), 0.5f);
    Tap(s.world, ScreenOf(toggleObj));  // off: silent
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(played("Popup"), 1u);

    // The player's effect switch, read from the player data, silences both.
    bool sfx = false;
    SoundPlayerData::SetSfx([&] { return sfx; });
    Tap(s.world, ScreenOf(buttonObj));
    // The toggle was off, so this tap turns it on and would sound if the switch allowed it.
    Tap(s.world, ScreenOf(toggleObj));
    EXPECT_EQ(played("TapButton"), 1u);
    EXPECT_EQ(played("Popup"), 1u);
    // SetSfx is not called again: the function is asked at each tap, so changing the variable is
    // enough.
    sfx = true;
    Tap(s.world, ScreenOf(buttonObj));
    EXPECT_EQ(played("TapButton"), 2u);
}
