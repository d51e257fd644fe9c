// The overlay as authored: the long-lived set holds it under "Tutorial", and each director field finds its
// widget there, wired as the widgets expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/language/LanguageTextManager.h"
#include "tests/level/kit/LevelKit.h"
#include "tutorial/ClickCountDetector.h"
#include "tutorial/IconMessage.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialFocus.h"
#include "tutorial/TutorialHand.h"

using LevelKit::LevelRig;

namespace {

template <class T>
std::size_t IndexOf(const Engine::GameObject& g) {
    const auto& all = g.components();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (dynamic_cast<T*>(all[i].get())) return i;
    return all.size();
}

void ExpectFrame(const TutorialFocus& focus, const std::string& path) {
    SCOPED_TRACE(path);
    EXPECT_EQ(focus.gameObject().Path(), path);
    EXPECT_FALSE(focus.gameObject().activeSelf());
    ASSERT_TRUE(focus.circle && focus.button && focus.text && focus.loseImg);
    for (const Engine::Component* child : {static_cast<const Engine::Component*>(focus.circle.Get()),
                                           static_cast<const Engine::Component*>(focus.text.Get()),
                                           static_cast<const Engine::Component*>(focus.loseImg.Get())})
        EXPECT_EQ(child->gameObject().parent(), &focus.gameObject());
    EXPECT_EQ(&focus.button->gameObject(), &focus.gameObject());
    EXPECT_EQ(focus.circle->type, Engine::ImageType::Filled);
    EXPECT_EQ(focus.circle->fillMethod, Engine::FillMethod::Radial360);
    EXPECT_FLOAT_EQ(focus._duration, 0.35f);
    ASSERT_NE(focus.GetComponent<Engine::Image>(), nullptr);
    EXPECT_TRUE(focus.GetComponent<Engine::Image>()->raycastTarget);
}

void ExpectBubble(const IconMessage& bubble, const std::string& path) {
    SCOPED_TRACE(path);
    EXPECT_EQ(bubble.gameObject().Path(), path);
    EXPECT_FALSE(bubble.gameObject().activeSelf());
    ASSERT_TRUE(bubble.message && bubble.foreground && bubble.anim);
    EXPECT_NE(bubble.GetComponent<Engine::Button>(), nullptr);
    EXPECT_TRUE(bubble.message->transform().IsChildOf(&bubble.foreground->transform()));
    EXPECT_FALSE(bubble.message->gameObject().activeSelf());
    Engine::SkeletonGraphic* mascot = bubble.anim.Get();
    ASSERT_NE(mascot->GetSkeletonData(), nullptr);
    EXPECT_NE(mascot->GetSkeletonData()->FindAnimation("talk"), nullptr);
}

}  // namespace

TEST(TutorialOverlay, TheLongLivedSetHoldsEveryWidgetWhereTheDirectorsFieldsPoint) {
    LevelRig kit;
    auto* director = LevelRig::Resolve<TutorialController>();
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->gameObject().Path(), "LongLived/Tutorial");

    // The canvas: off until a step shows, above every popup and below the input locks and the loader.
    ASSERT_TRUE(director->canvasTransform);
    auto* canvas = director->canvasTransform->GetComponent<Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(canvas->enabled());
    EXPECT_EQ(canvas->sortingLayerName, "Popup");
    // Popups stack upwards from order 0, two orders apiece; the input locks sit at 900.
    EXPECT_GE(canvas->sortingOrder, 500);
    EXPECT_LT(canvas->sortingOrder, 900);

    // The dim layer takes every tap beside the frames' own.
    ASSERT_TRUE(director->shadowBackground);
    auto* dim = director->shadowBackground->GetComponent<Engine::Image>();
    ASSERT_NE(dim, nullptr);
    EXPECT_TRUE(dim->raycastTarget);
    EXPECT_FALSE(director->shadowBackground->activeSelf());

    ASSERT_TRUE(director->mainFocus && director->secondFocus);
    ExpectFrame(*director->mainFocus, "LongLived/Tutorial/MainFocus");
    ExpectFrame(*director->secondFocus, "LongLived/Tutorial/SecondFocus");
    // The counter comes before the frame's button, so a tap is counted before the tap action reads it.
    const Engine::GameObject& main = director->mainFocus->gameObject();
    EXPECT_LT(IndexOf<ClickCountDetector>(main), IndexOf<Engine::Button>(main));

    ASSERT_TRUE(director->hand);
    EXPECT_EQ(director->hand->gameObject().Path(), "LongLived/Tutorial/Hand");
    EXPECT_GE(director->hand->curve.keys.size(), 2u);

    ASSERT_TRUE(director->tutorialMessageLeft && director->tutorialMessageRight);
    ExpectBubble(*director->tutorialMessageLeft, "LongLived/Tutorial/MessageLeft");
    ExpectBubble(*director->tutorialMessageRight, "LongLived/Tutorial/MessageRight");

    ASSERT_TRUE(director->skipBtn);
    EXPECT_EQ(director->skipBtn->gameObject().Path(), "LongLived/Tutorial/Skip");
    EXPECT_TRUE(director->skipBtn->gameObject().activeSelf());
    // With the canvas off, the skip control takes no tap meant for the screen beneath.
    const auto skipAt = Engine::EventSystem::ScreenPointOf(director->skipBtn->gameObject());
    ASSERT_TRUE(skipAt.has_value());
    EXPECT_NE(Engine::EventSystem::UIElementAt(*skipAt), &director->skipBtn->gameObject());
    canvas->SetEnabled(true);
    EXPECT_EQ(Engine::EventSystem::UIElementAt(*skipAt), &director->skipBtn->gameObject());
    canvas->SetEnabled(false);

    EXPECT_EQ(director->loseTrash, "tutorial_lose_trash");
    EXPECT_EQ(director->loseBurn, "tutorial_lose_burn");
    EXPECT_EQ(director->loseLeave, "tutorial_lose_leave");

    // The director's object outlives a scene load.
    Engine::Ref<TutorialController> kept(director);
    Engine::SceneManager::LoadScene(LevelKit::kMenu);
    kit.world.Steps(2);
    EXPECT_TRUE(kept);
    EXPECT_EQ(LevelRig::Resolve<TutorialController>(), kept.Get());
}
