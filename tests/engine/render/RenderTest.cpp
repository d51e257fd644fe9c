/*
 * Checks the way from a scene to what is shown and recorded: fitting the screen into a window,
 * building the sorted draw list, handing it to a backend, and writing the play log and layout
 * file. Most tests build a small scene in a test world and step it before they look at the result,
 * since input, drawing and batched writing happen as frames run. The backend, log and layout tests
 * also check what is carried from one frame or one run to the next. Screen positions assume 1080 x
 * 1920 pixels with the origin at the lower left.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/Assets.h"
#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/input/PointerArea.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/LayoutFile.h"
#include "engine/render/Letterbox.h"
#include "engine/render/PlayLog.h"
#include "engine/render/RenderBackend.h"
#include "tests/engine/input/UiTestKit.h"

using namespace Engine;
using namespace UiTestKit;

namespace {

// The order is the painting order, so the first path lies at the bottom and the last on top.
std::vector<std::string> DrawnPaths(const DrawList& list) {
    std::vector<std::string> out;
    for (const auto& item : list.items()) out.push_back(item.object->Path());
    return out;
}

// Each line has to be a JSON document by itself. A file that does not exist gives an empty list,
// the same as an empty file.
std::vector<Json> Lines(const std::filesystem::path& file) {
    std::vector<Json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
    return out;
}

// A backend that records what reaches it, as a window backend would see it.
class RecordingBackend : public RenderBackend {
public:
    // Both pointers lead to variables of the test, which must outlive the backend; the test
    // declares them outside its world's scope for that reason.
    int* pumps;
    std::vector<std::size_t>* drawn;
    RecordingBackend(int* p, std::vector<std::size_t>* d) : pumps(p), drawn(d) {}
    const char* name() const override { return "recording"; }
    void PumpEvents() override {
        ++*pumps;
        InputSimulator::KeyDown(KeyCode::Escape);  // raw input made here is seen in the same frame
    }
    bool Draws() const override { return true; }
    // Adds one entry per drawn frame, holding the number of items in it, so the list's length also
    // counts the frames.
    void Draw(const DrawList& list) override { drawn->push_back(list.items().size()); }
};

}  // namespace

TEST(Letterbox, FitsThePortraitScreenIntoAnyWindowAndMapsBothWays) {
    // The expected scale is the smaller of w / 1080 and h / 1920, and the space left over is split
    // evenly. For 1080 x 960 that is min(1, 0.5) = 0.5; the picture is 540 wide and leaves (1080 -
    // 540) / 2 = 270 on each side.
    struct Case {
        float w, h;
        float scale, offX, offY;
    } cases[] = {
        {540, 960, 0.5f, 0, 0},     // half size, no bars
        {1080, 1920, 1, 0, 0},      // full size
        {1080, 960, 0.5f, 270, 0},  // wide: bars left and right
        {540, 1280, 0.5f, 0, 160},  // tall: bars above and below
    };
    for (const auto& c : cases) {
        Letterbox box = Letterbox::Fit(1080, 1920, c.w, c.h);
        EXPECT_FLOAT_EQ(box.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.offsetX, c.offX) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.offsetY, c.offY) << c.w << "x" << c.h;
        // Screen origin is lower left, window origin upper left.
        Vector2 lowerLeft = box.ScreenToWindow(Vector2{0, 0});
        EXPECT_FLOAT_EQ(lowerLeft.x, c.offX);
        // Window y grows downwards, so the screen's bottom lies a full scaled height below the
        // upper bar: 160 + 960 = 1120 in the tall case.
        EXPECT_FLOAT_EQ(lowerLeft.y, c.offY + 1920 * c.scale);
        Vector2 back = box.WindowToScreen(box.ScreenToWindow(Vector2{100, 250}));
        EXPECT_NEAR(back.x, 100, 1e-3);
        EXPECT_NEAR(back.y, 250, 1e-3);
    }
    // A window pixel at half size is two screen pixels.
    Letterbox half = Letterbox::Fit(1080, 1920, 540, 960);
    Vector2 s = half.WindowToScreen({10, 0});
    EXPECT_FLOAT_EQ(s.x, 20);
    EXPECT_FLOAT_EQ(s.y, 1920);
    // A screen rectangle is named by its lower edge and a window one by its upper edge, so the
    // height takes part in the mapping: the top is at 1800 + 100 = 1900, 20 below the screen's
    // top, which is 10 window pixels.
    Rect r = half.ScreenToWindow(Rect{100, 1800, 200, 100});
    EXPECT_FLOAT_EQ(r.x, 50);
    EXPECT_FLOAT_EQ(r.y, 10);
    EXPECT_FLOAT_EQ(r.width, 100);
    EXPECT_FLOAT_EQ(r.height, 50);
}

TEST(DrawList, PaintsActiveEnabledPartsInTheOneDrawOrder) {
    TestWorld world;
    // Made before Back but drawn after it, because its order is 5 against 0.
    auto* front = MakeCanvas("Front", 5);
    auto* back = MakeCanvas("Back", 0);
    Element("Top", front, {0, 0}, {100, 100});
    Element("Under", back, {0, 0}, {100, 100});
    Element("Later", back, {10, 0}, {100, 100});  // later sibling: above "Under"
    Element("Hidden", back, {0, 0}, {100, 100})->SetActive(false);
    Element("Off", back, {0, 0}, {100, 100})->GetComponent<Image>()->SetEnabled(false);
    auto* overlay = MakeCanvas("Overlay", 0);
    overlay->GetComponent<Canvas>()->sortingLayerName = "UI";  // a later layer beats any order
    Element("Badge", overlay, {0, 0}, {10, 10});
    // Has the highest order, so its element would show up in the list if a disabled canvas still
    // drew.
    auto* off = MakeCanvas("OffCanvas", 9);
    Element("OnOffCanvas", off, {0, 0}, {10, 10});
    off->GetComponent<Canvas>()->SetEnabled(false);
    auto* label = Element("Label", back, {0, 300}, {200, 50}, false);
    label->AddComponent<Text>()->text = "<b>hi</b>";
    // A text with nothing to show must not take a place in the list.
    Element("EmptyLabel", back, {0, 300}, {200, 50}, false)->AddComponent<Text>();

    world.Step();
    EXPECT_EQ(DrawnPaths(DrawList::Build()),
              (std::vector<std::string>{"Back/Under", "Back/Later", "Back/Label", "Front/Top", "Overlay/Badge"}));
    DrawList list = DrawList::Build();
    for (const auto& item : list.items())
        if (item.object->name == "Label") {
            EXPECT_EQ(item.kind, DrawKind::Text);
            // The item carries the text without its markup tags.
            EXPECT_EQ(item.name, "hi");
            // No size was set above, so this is the size a text starts with.
            EXPECT_FLOAT_EQ(item.fontSize, 36);
        }
}

TEST(DrawList, PlacesUiByItsCanvasAndSceneObjectsThroughTheMainCamera) {
    TestWorld world;
    auto* canvas = MakeCanvas();
    auto* box = Element("Box", canvas, {-440, 860}, {200, 100});  // upper-left area of the screen
    box->GetComponent<Image>()->fillAmount = 0.25f;
    box->GetComponent<Image>()->material = "GrayScale";

    auto* cam = GameObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 480;  // two screen pixels per world unit
    auto* pan = GameObject::Create("Pan");
    pan->transform().localPosition = {100, 50, 0};
    auto* image = pan->AddComponent<Image>();
    image->sprite = "pan";
    // The object has no size of its own here; the 40 x 20 units expected below come from the
    // sprite.
    Sprites::SetSize("pan", {40, 20});
    world.Step();

    const DrawItem* boxItem = nullptr;
    const DrawItem* panItem = nullptr;
    // Kept in a variable because boxItem and panItem point into it and are read after the loop.
    DrawList list = DrawList::Build();
    for (const auto& item : list.items()) {
        if (item.object == box) boxItem = &item;
        if (item.object == pan) panItem = &item;
    }
    ASSERT_TRUE(boxItem && panItem);
    // The canvas measures from the screen's centre, so the box's centre is (540 - 440, 960 + 860)
    // = (100, 1820). Taking off half of 200 x 100 gives the lower-left corner (0, 1770).
    EXPECT_FLOAT_EQ(boxItem->bounds.x, 0);
    EXPECT_FLOAT_EQ(boxItem->bounds.y, 1770);
    EXPECT_FLOAT_EQ(boxItem->bounds.width, 200);
    EXPECT_FLOAT_EQ(boxItem->bounds.height, 100);
    EXPECT_FLOAT_EQ(boxItem->fillAmount, 0.25f);
    EXPECT_TRUE(boxItem->grayScale);
    // World (100, 50) is screen (540 + 200, 960 + 100); 40 x 20 units are 80 x 40 pixels.
    EXPECT_FLOAT_EQ(panItem->bounds.x, 700);
    // The centre (740, 1060) less half of 80 x 40 gives the corner (700, 1040).
    EXPECT_FLOAT_EQ(panItem->bounds.y, 1040);
    EXPECT_FLOAT_EQ(panItem->bounds.width, 80);
    EXPECT_FLOAT_EQ(panItem->bounds.height, 40);
    EXPECT_EQ(panItem->name, "pan");
}

TEST(DrawList, SkeletonsSortByTheirOwnOrderForDrawingAndTouchAlike) {
    TestWorld world;
    // Puts the skeleton and its touch area on one object, left at the origin. The areas of both
    // skeletons therefore overlap fully, and only the sorting order can decide which is on top.
    auto make = [](const char* name, int order) {
        auto* g = GameObject::Create(name);
        auto* s = g->AddComponent<SkeletonAnimation>();
        s->sortingOrder = order;
        g->AddComponent<PointerArea>()->size = {100, 100};
        return g;
    };
    auto* cam = GameObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    auto* walker = make("Walker", 2);  // made first, but drawn above
    make("Idler", 1);
    auto* effect = GameObject::Create("Sparkle");
    auto* particles = effect->AddComponent<ParticleSystem>();
    particles->Stop();  // it started on waking
    world.Step();
    // The stopped particle system is missing here, and appears once it plays.
    EXPECT_EQ(DrawnPaths(DrawList::Build()), (std::vector<std::string>{"Idler", "Walker"}));
    // The middle of the screen, where the camera shows the world's origin, so the point lies in
    // both areas.
    auto hits = PointerArea::RaycastAll({540, 960});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject, walker);  // the topmost touched is the one drawn on top

    particles->Play();
    world.Step();
    auto list = DrawList::Build();
    ASSERT_EQ(list.items().size(), 3u);
    EXPECT_EQ(list.items().front().kind, DrawKind::Particles);  // order 0, under both skeletons
}

TEST(RenderBackend, HeadlessIsTheDefaultAndATestWorldGoesBackToIt) {
    int pumps = 0;
    std::vector<std::size_t> drawn;
    {
        TestWorld world;
        EXPECT_TRUE(RenderBackend::IsHeadless());
        EXPECT_STREQ(RenderBackend::Current().name(), "headless");
        EXPECT_FALSE(RenderBackend::Current().Draws());
        EXPECT_FALSE(RenderBackend::Current().WindowPlacement());
        EXPECT_FALSE(RenderBackend::Current().RequestScreenshot("x.png"));

        // The backend is handed over for good; the test can follow it only through pumps and
        // drawn.
        RenderBackend::Install(std::make_unique<RecordingBackend>(&pumps, &drawn));
        Element("A", MakeCanvas(), {0, 0}, {10, 10});
        world.Step();
        EXPECT_EQ(pumps, 1);
        EXPECT_EQ(drawn, std::vector<std::size_t>{1});
        EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));  // pumped before the frame took input in
        // Installing null takes the recording backend out again, so the next step must leave the
        // pump count at 1.
        RenderBackend::Install(nullptr);
        world.Step();
        EXPECT_EQ(pumps, 1);
        // Left installed on purpose as the world ends: the next world must start headless and its
        // step must not reach this backend.
        RenderBackend::Install(std::make_unique<RecordingBackend>(&pumps, &drawn));
    }
    TestWorld next;
    EXPECT_TRUE(RenderBackend::IsHeadless());
    next.Step();
    EXPECT_EQ(pumps, 1);
}

TEST(PlayLog, WritesOneLinePerEventWithItsFrameAndStartsAnewEachRun) {
    std::filesystem::path first;
    {
        TestWorld world;
        std::vector<std::string> heard;
        PlayLog::SetListener([&](std::string_view e) { heard.emplace_back(e); });
        // Three frames have run when the tap is written, which is why its line carries frame 3,
        // and the coins one step later carry 4.
        world.Steps(3);
        PlayLog::Write("tap", {{"object", "Kitchen/Dispensers/Buns"}});
        world.Step();
        PlayLog::Write("coins", {{"amount", 25}, {"ratio", 1.5}, {"double", false}});
        // Asking for the file also writes out the lines still held. Without that, four frames
        // would be too few for a batch and the file would read as empty.
        first = PlayLog::File();
        auto lines = Lines(first);
        ASSERT_EQ(lines.size(), 2u);
        // Compares the raw text and so fixes the key order as well: frame, event, then the fields
        // as they were given.
        EXPECT_EQ(lines[0].dump(), R"({"frame":3,"event":"tap","object":"Kitchen/Dispensers/Buns"})");
        EXPECT_EQ(lines[1].dump(), R"({"frame":4,"event":"coins","amount":25,"ratio":1.5,"double":false})");
        EXPECT_EQ(heard, (std::vector<std::string>{"tap", "coins"}));
        EXPECT_EQ(first.parent_path(), world.dataDir());
    }
    TestWorld again;
    PlayLog::Write("order");
    auto lines = Lines(PlayLog::File());
    // The two lines of the earlier world must not show up in this run's log.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "order");
}

TEST(PlayLog, WritesWholeLinesInBatchesAtFrameEndsAtFlushAndWhenTheRunEnds) {
    TestWorld world;
    const auto file = world.dataDir() / PlayLog::kFileName;  // by its path: File() would write what is held
    PlayLog::Write("tap", {{"object", "A"}});
    // One frame short of a batch, so both taps are still held when the file is read.
    world.Steps(14);
    PlayLog::Write("tap", {{"object", "B"}});
    EXPECT_EQ(Lines(file).size(), 0u) << "held until a batch is due";
    world.Step();  // the 15th frame since the log began: its end writes the batch
    const auto batch = Lines(file);
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_EQ(batch[1]["object"], "B");

    PlayLog::Write("serve");
    world.Step();
    // The batch has just been written, and a single frame later the new line is not due yet.
    EXPECT_EQ(Lines(file).size(), 2u);
    PlayLog::Flush();  // as the level's end does
    EXPECT_EQ(Lines(file).size(), 3u);

    PlayLog::Write("coins", {{"amount", 5}});
    world.Step();
    // A restart, as a relaunch of the game: the last run's held lines are written as it ends.
    world.Restart();
    // Two lines from the batch, one from the flush and one from the restart make four.
    const auto all = Lines(file);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[3]["event"], "coins");
}

TEST(LayoutFile, ListsWhatDrawsInScreenPixelsAndIsRewrittenOnlyOnChangeNeverFlushedToTheDisk) {
    TestWorld world;
    world.Step();
    EXPECT_FALSE(std::filesystem::exists(LayoutFile::File()));  // off unless asked for
    // Taken before the layout file is switched on, so that the check near the end covers each
    // write of it in between.
    const auto syncs = Files::SyncCount();
    LayoutFile::Enable();
    auto* canvas = MakeCanvas();
    auto* a = Element("A", canvas, {-440, 860}, {200, 100});
    world.Step();
    // Gives a null document when the file cannot be read, so a missing file fails the checks that
    // follow.
    auto read = [] {
        auto text = Assets::ReadFile(LayoutFile::File());
        return text ? Json::parse(*text) : Json();
    };
    Json doc = read();
    EXPECT_EQ(doc["unit"], "screen");
    EXPECT_EQ(doc["origin"], "bottom-left");
    EXPECT_EQ(doc["width"], 1080);
    ASSERT_EQ(doc["objects"].size(), 1u);
    EXPECT_EQ(doc["objects"][0]["path"], "Canvas/A");
    EXPECT_EQ(doc["objects"][0]["rect"], Json::array({0, 1770, 200, 100}));

    auto stamp = std::filesystem::last_write_time(LayoutFile::File());
    // Set back by an hour so that a rewrite cannot go unnoticed: two writes in quick succession
    // could otherwise carry the same time.
    std::filesystem::last_write_time(LayoutFile::File(), stamp - std::chrono::hours(1));
    world.Steps(3);  // nothing moved: the file is left alone
    EXPECT_EQ(std::filesystem::last_write_time(LayoutFile::File()), stamp - std::chrono::hours(1));
    // Hiding the only element changes what draws, so the file must be rewritten, now with an empty
    // list.
    a->SetActive(false);
    world.Step();
    EXPECT_TRUE(read()["objects"].empty());
    EXPECT_EQ(Files::SyncCount(), syncs) << "a view for tools: atomic, but no frame waits for the disk";

    // Kept at a path of its own when one is given.
    const auto elsewhere = world.dataDir() / "views" / "layout-elsewhere.json";
    std::filesystem::create_directories(elsewhere.parent_path());
    // Switching it on a second time moves the file to the new path; the folder is made beforehand.
    LayoutFile::Enable(elsewhere);
    world.Step();
    EXPECT_EQ(LayoutFile::File(), elsewhere);
    EXPECT_TRUE(std::filesystem::exists(elsewhere));
}
