#pragma once
// The top bar of the road map: the counters, the lives button and display, and the cheat buttons. The
// menu's controller keeps it as userInfo; the level buttons reach the lives button through it.
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

class LifeButton;
class LivesController;
class CountryMenu;

class UserInfoUi : public Engine::Component {
public:
    Engine::Ref<Engine::Image> coinImage;
    Engine::Ref<LifeButton> lifeButton;
    Engine::Ref<LivesController> lifeController;
    Engine::Ref<Engine::CanvasGroup> cheatObject;
    Engine::Ref<CountryMenu> countryMenu;
    Engine::Ref<Engine::GameObject> rectUI;
    ENGINE_FIELDS(UserInfoUi, coinImage, lifeButton, lifeController, cheatObject, countryMenu, rectUI)
};
