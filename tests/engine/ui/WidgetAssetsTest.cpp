/*
 * Loads one JSON scene holding a widget of several kinds, then finds the objects by path and
 * checks that their fields and links arrived. The checks before the frame step cover what loading
 * alone must set up; the column's fitted height needs that step. At the end a copy of the same
 * document, with one unknown field added, must make the load throw.
 */
#include <gtest/gtest.h>

#include "engine/base/Json.h"
#include "engine/core/SceneManager.h"
#include "engine/input/PointerArea.h"
#include "engine/input/StandaloneInputModule.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace Engine;

// The widgets as a scene asset writes them: fields by name, references by path.
TEST(WidgetAssets, WidgetsLoadFromASceneAndKeepTheirReferences) {
    TestWorld world;
    // The order of objects matters to the references: the toggle's graphic and the scroll view's
    // content are children written after the component that names them, so a path can be resolved
    // only once its target exists. The backslashes in the label's text belong to JSON, since a raw
    // string passes them through; the parsed text holds plain quotes.
    const Json doc = Json::parse(R"({ "name": "ui", "objects": [
      { "name": "EventSystem", "components": [ { "type": "EventSystem", "fields": { "pixelDragThreshold": 12 } },
                                              { "type": "StandaloneInputModule" } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas", "fields": { "sortingOrder": 3 } }, { "type": "RectTransform" } ],
        "children": [
          { "name": "Tabs", "components": [ { "type": "RectTransform" }, { "type": "ToggleGroup" } ],
            "children": [
              { "name": "Music", "components": [ { "type": "RectTransform" }, { "type": "Image" },
                  { "type": "Toggle", "fields": { "isOn": true, "group": "Canvas/Tabs", "graphic": "Canvas/Tabs/Music/Check" } } ],
                "children": [ { "name": "Check", "components": [ { "type": "RectTransform" } ] } ] } ] },
          { "name": "Scroll", "components": [ { "type": "RectTransform" }, { "type": "Mask" },
              { "type": "ScrollRect", "fields": { "content": "Canvas/Scroll/Content", "horizontal": false,
                                                  "movementType": "Clamped", "decelerationRate": 0.2 } } ],
            "children": [
              { "name": "Content", "components": [
                  { "type": "RectTransform", "fields": { "sizeDelta": [100, 900] } },
                  { "type": "VerticalLayoutGroup", "fields": { "spacing": 8, "padding": { "top": 4 }, "childAlignment": "UpperCenter" } },
                  { "type": "ContentSizeFitter", "fields": { "verticalFit": "PreferredSize" } } ] } ] },
          { "name": "Label", "components": [ { "type": "RectTransform" },
              { "type": "Text", "fields": { "text": "<link=\"a\">Hi</link>", "fontSize": 24, "alignment": "Center" } } ] },
          { "name": "Picture", "components": [ { "type": "RectTransform" },
              { "type": "RawImage", "fields": { "texture": "map", "uvRect": [0, 0.5, 1, 0.5] } } ] } ] },
      { "name": "Tray", "components": [ { "type": "PointerArea", "fields": { "size": [80, 60], "offset": [0, 10] } } ] } ] })");
    // The load finishes within this call, so the objects can be looked up on the next line without
    // a frame passing.
    SceneManager::LoadJsonNow(doc, "ui", LoadSceneMode::Single);

    auto* toggle = FindGameObject("Canvas/Tabs/Music")->GetComponent<Toggle>();
    EXPECT_TRUE(toggle->isOn);
    // A path names an object, and the field's type decides what is taken from it: here the
    // ToggleGroup on Tabs, below the RectTransform on Content.
    EXPECT_EQ(toggle->group.Get(), FindGameObject("Canvas/Tabs")->GetComponent<ToggleGroup>());
    // The group must know its toggle from loading alone, as no code here calls SetGroup or
    // SetIsOn.
    EXPECT_EQ(toggle->group->ActiveToggles(), (std::vector<Toggle*>{toggle}));
    auto* scroll = FindGameObject("Canvas/Scroll")->GetComponent<ScrollRect>();
    EXPECT_EQ(scroll->content.Get(), FindGameObject("Canvas/Scroll/Content")->GetComponent<RectTransform>());
    // Enums are written in the asset by the name of their value.
    EXPECT_EQ(scroll->movementType, ScrollMovementType::Clamped);
    auto* column = FindGameObject("Canvas/Scroll/Content")->GetComponent<VerticalLayoutGroup>();
    EXPECT_EQ(column->padding.top, 4);
    EXPECT_EQ(column->childAlignment, TextAnchor::UpperCenter);
    auto* text = FindGameObject("Canvas/Label")->GetComponent<Text>();
    // at() throws if no link was parsed, where an index would read past the end.
    EXPECT_EQ(text->linkInfo().at(0).linkId, "a");
    EXPECT_EQ(text->alignment, TextAlignment::Center);
    // The four numbers are read as x, y, width and height.
    EXPECT_EQ(FindGameObject("Canvas/Picture")->GetComponent<RawImage>()->uvRect, (Rect{0, 0.5f, 1, 0.5f}));
    EXPECT_EQ(FindGameObject("Tray")->GetComponent<PointerArea>()->offset, (Vector2{0, 10}));

    // The fitter sizes the empty column to its padding at the end of the frame.
    world.Step();
    // The asset gave a height of 900, which the fitter replaces. With no children the spacing of 8
    // is never applied, leaving top 4 + bottom 0.
    EXPECT_FLOAT_EQ(FindGameObject("Canvas/Scroll/Content")->GetComponent<RectTransform>()->size().y, 4);

    // A misspelt field is an error naming it.
    Json bad = doc;
    // The indexes follow the document above: object 1 is Canvas, its child 1 is Scroll, and
    // component 2 there is the ScrollRect. Reordering any of these in the asset means changing
    // this line too. Working on a copy leaves the good document as it was.
    bad["objects"][1]["children"][1]["components"][2]["fields"]["decelaration"] = 1;
    EXPECT_THROW(SceneManager::LoadJsonNow(bad, "ui", LoadSceneMode::Single), FieldError);
}
