// The SDL2 backend in this process: pixels drawn to an offscreen surface, and a real window that takes the
// pointer, the back key, focus and the close request from the X server.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <functional>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/SdlBackend.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Texture2D.h"
#include "tests/engine/input/UiTestKit.h"
#include "tests/window/WindowTestKit.h"

using namespace Engine;
using namespace UiTestKit;
namespace fs = std::filesystem;

namespace {

std::uint32_t Rgb(std::uint32_t rgba) { return rgba >> 8; }
std::uint8_t R(std::uint32_t rgba) { return rgba >> 24; }
std::uint8_t G(std::uint32_t rgba) { return (rgba >> 16) & 0xFF; }
std::uint8_t B(std::uint32_t rgba) { return (rgba >> 8) & 0xFF; }

void WritePng(const fs::path& file, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
}

// An offscreen 540 x 960 backend over a canvas of the whole screen.
struct Offscreen {
    TestWorld world;
    fs::path sprites = WindowTestKit::FreshDir("sprites");
    fs::path generated = WindowTestKit::FreshDir("generated");
    std::unique_ptr<SdlBackend> backend;
    GameObject* canvas = nullptr;
    explicit Offscreen(bool showPictureNames = false) {
        WindowSettings s;
        s.offscreen = true;
        s.spriteFolder = sprites;
        s.generatedFolder = generated;
        s.showPictureNames = showPictureNames;
        backend = SdlBackend::Open(s);
        canvas = MakeCanvas();
    }
    void Draw() {
        world.Step();
        backend->Draw(DrawList::Build());
    }
    // Window pixel of a canvas point (origin at the screen centre).
    std::uint32_t At(float x, float y) {
        return backend->PixelAt(static_cast<int>(270 + x / 2), static_cast<int>(480 - y / 2));
    }
};

// Records the back key, the focus and the pointer as the frame sees them.
class Probe : public Component {
public:
    int escapes = 0;
    std::vector<bool> focus;
    std::optional<Vector2> pressedAt;
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Escape)) ++escapes;
        if (Input::GetMouseButtonDown(0)) pressedAt = Input::mousePosition();
    }
    void OnApplicationFocus(bool f) override { focus.push_back(f); }
};

}  // namespace

ENGINE_COMPONENT(Probe)

TEST(SdlBackend, DrawsRealPicturesBeforeGeneratedOnesAndANeutralTileForTheRest) {
    Offscreen o;
    ASSERT_TRUE(o.backend);
    WritePng(o.sprites / "red_pan.png", 220, 30, 30);
    WritePng(o.generated / "red_pan.png", 30, 220, 30);  // a real picture replaces its generated one
    WritePng(o.generated / "green_pot.png", 30, 200, 60);
    auto* pictured = Element("Pictured", o.canvas, {-300, 600}, {200, 200});
    pictured->GetComponent<Image>()->sprite = "red_pan";
    auto* grey = Element("Grey", o.canvas, {0, 600}, {200, 200});
    grey->GetComponent<Image>()->sprite = "red_pan";
    grey->GetComponent<Image>()->material = "GrayScale";
    auto* missing = Element("Missing", o.canvas, {300, 600}, {200, 200});
    missing->GetComponent<Image>()->sprite = "no_such_picture";
    auto* generated = Element("Generated", o.canvas, {-300, 300}, {200, 200});
    generated->GetComponent<Image>()->sprite = "green_pot";
    auto* half = Element("Half", o.canvas, {0, 0}, {400, 100});
    half->GetComponent<Image>()->sprite = "red_pan";
    half->GetComponent<Image>()->fillAmount = 0.5f;
    auto* plain = Element("Plain", o.canvas, {0, -300}, {200, 200});
    plain->GetComponent<Image>()->color = {0, 0, 1, 1};
    o.Draw();

    EXPECT_EQ(Rgb(o.At(-300, 600)), 0xDC1E1Eu);  // the real picture
    std::uint32_t g = o.At(0, 600);
    EXPECT_TRUE(R(g) == G(g) && G(g) == B(g)) << std::hex << g;          // desaturated
    EXPECT_EQ(Rgb(o.At(300 - 90, 600 + 90)), SdlBackend::kNeutralTile);  // no file at all
    EXPECT_EQ(Rgb(o.At(-300, 300)), 0x1EC83Cu);                          // the generated picture
    EXPECT_EQ(Rgb(o.At(-150, 0)), 0xDC1E1Eu);                            // the kept half
    EXPECT_EQ(Rgb(o.At(150, 0)), SdlBackend::kBackground);               // the cut half
    EXPECT_EQ(Rgb(o.At(0, -300)), 0x0000FFu);                            // no sprite: a plain rectangle of its colour
    EXPECT_FALSE(LogSink::Contains(LogLevel::Error, "no_such_picture"));
    EXPECT_TRUE(LogSink::Contains(LogLevel::Warning, "no picture for 'no_such_picture'"));
}

TEST(SdlBackend, MasksClipWhatTheyHoldAndNestedMasksIntersect) {
    Offscreen o;
    // A mission bar's sliding fill: a mask of 400 x 60, its fill slid from -length (empty) to 0 (full).
    auto* bar = Element("Bar", o.canvas, {0, 400}, {400, 60}, false);
    bar->AddComponent<RectMask2D>();
    auto* fill = Element("Fill", bar, {0, 0}, {400, 60});
    fill->GetComponent<Image>()->color = {1, 0, 0, 1};
    // Nested: a mask of 200 x 200 inside one of 200 x 200 shifted right by 100 leaves 100 x 200.
    auto* outer = Element("Outer", o.canvas, {0, -300}, {200, 200}, false);
    outer->AddComponent<Mask>();
    auto* inner = Element("Inner", outer, {100, 0}, {200, 200}, false);
    inner->AddComponent<RectMask2D>();
    auto* wide = Element("Wide", inner, {0, 0}, {800, 800});
    wide->GetComponent<Image>()->color = {0, 0, 1, 1};

    auto redColumns = [&] {
        int n = 0;
        for (float x = -190; x < 200; x += 20) n += Rgb(o.At(x, 400)) == 0xFF0000u;
        return n;
    };
    const struct {
        float slide;  // the fill's offset, as a share of the bar's length
        int columns;  // of the 20 sampled across the bar
    } cases[] = {{-1, 0}, {-0.5f, 10}, {0, 20}};
    for (const auto& c : cases) {
        fill->transform().localPosition.x = c.slide * 400;
        o.Draw();
        EXPECT_EQ(redColumns(), c.columns) << "slide " << c.slide;
        // Nothing of the fill beside the bar.
        EXPECT_EQ(Rgb(o.At(-240, 400)), SdlBackend::kBackground) << "slide " << c.slide;
        EXPECT_EQ(Rgb(o.At(-100, 460)), SdlBackend::kBackground) << "slide " << c.slide;
    }
    EXPECT_EQ(Rgb(o.At(50, -300)), 0x0000FFu);                      // inside both
    EXPECT_EQ(Rgb(o.At(-50, -300)), SdlBackend::kBackground);       // inside the outer only
    EXPECT_EQ(Rgb(o.At(150, -300)), SdlBackend::kBackground);       // inside the inner only
    EXPECT_EQ(Rgb(o.At(50, -300 + 300)), SdlBackend::kBackground);  // above both
}

TEST(SdlBackend, FillMethodsDrawTheirShareOfTheImage) {
    Offscreen o;
    auto* image = Element("Filled", o.canvas, {0, 0}, {400, 400});
    Image* i = image->GetComponent<Image>();
    i->color = {0, 1, 0, 1};
    i->type = ImageType::Filled;
    // Samples of a 20 x 20 grid over the image; which of them are drawn.
    auto drawn = [&](auto where) {
        int n = 0, wrong = 0;
        for (int gy = 0; gy < 20; ++gy)
            for (int gx = 0; gx < 20; ++gx) {
                const float x = -190 + gx * 20.0f, y = -190 + gy * 20.0f;
                const bool on = Rgb(o.At(x, y)) == 0x00FF00u;
                n += on;
                wrong += on != where(x, y);
            }
        return std::make_pair(n, wrong);
    };
    const float pi = 3.14159265f;
    const struct {
        FillMethod method;
        int origin;
        float amount;
        std::function<bool(float, float, float)> inside;  // x, y (from the centre), amount
    } cases[] = {
        {FillMethod::Horizontal, 0, 0, [](float x, float, float a) { return x + 200 < 400 * a; }},
        {FillMethod::Horizontal, 0, 0.25f, [](float x, float, float a) { return x + 200 < 400 * a; }},
        {FillMethod::Horizontal, 1, 0.25f, [](float x, float, float a) { return 200 - x < 400 * a; }},
        {FillMethod::Horizontal, 0, 1, [](float, float, float) { return true; }},
        {FillMethod::Vertical, 0, 0, [](float, float y, float a) { return y + 200 < 400 * a; }},
        {FillMethod::Vertical, 0, 0.25f, [](float, float y, float a) { return y + 200 < 400 * a; }},
        {FillMethod::Vertical, 1, 0.25f, [](float, float y, float a) { return 200 - y < 400 * a; }},
        {FillMethod::Vertical, 0, 1, [](float, float, float) { return true; }},
        {FillMethod::Radial360, 0, 0, [](float, float, float) { return false; }},
        // A quarter pie clockwise from the top: the upper right quarter.
        {FillMethod::Radial360, 0, 0.25f,
         [pi](float x, float y, float a) {
             float turn = std::atan2(x, y) / (2 * pi);
             if (turn < 0) turn += 1;
             return turn < a;
         }},
        {FillMethod::Radial360, 0, 1, [](float, float, float) { return true; }},
    };
    for (const auto& c : cases) {
        i->fillMethod = c.method;
        i->fillOrigin = c.origin;
        i->fillAmount = c.amount;
        o.Draw();
        auto [n, wrong] = drawn([&](float x, float y) { return c.inside(x, y, c.amount); });
        EXPECT_EQ(n, static_cast<int>(std::lround(400 * c.amount))) << EnumName(c.method) << " " << c.amount;
        EXPECT_EQ(wrong, 0) << EnumName(c.method) << " origin " << c.origin << " " << c.amount;
    }
}

TEST(SdlBackend, DrawsATextureMadeInCodeAndItsNewPixelsOnceChanged) {
    Offscreen o;
    ASSERT_TRUE(o.backend);
    auto texture = Texture2D::Create(4, 4);
    auto fill = [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        std::vector<std::uint8_t> px;
        for (int i = 0; i < 16; ++i) px.insert(px.end(), {r, g, b, 255});
        ASSERT_TRUE(texture->SetPixels(4, 4, std::move(px)));
    };
    fill(20, 200, 40);
    auto* avatar = Element("Avatar", o.canvas, {0, 0}, {260, 260}, false);
    avatar->AddComponent<RawImage>()->texture = texture->name();
    o.Draw();
    EXPECT_EQ(Rgb(o.At(0, 0)), 0x14C828u);
    fill(200, 20, 40);
    o.Draw();
    EXPECT_EQ(Rgb(o.At(0, 0)), 0xC81428u);
    const std::string name = texture->name();
    texture.reset();
    o.Draw();  // gone: the neutral tile
    EXPECT_EQ(Rgb(o.At(-100, 100)), SdlBackend::kNeutralTile);
    EXPECT_TRUE(LogSink::Contains(LogLevel::Warning, "no picture for '" + name + "'"));
}

TEST(SdlBackend, DrawsTextInItsRectangleByAlignmentAndCachesRenderedStrings) {
    Offscreen o;
    auto* left = Element("Left", o.canvas, {0, 400}, {800, 100}, false);
    auto* text = left->AddComponent<Text>();
    text->text = "IIIIIIII";
    text->fontSize = 60;
    text->alignment = TextAlignment::Left;
    o.Draw();
    auto inkIn = [&](float x0, float x1, float y) {
        for (float x = x0; x < x1; x += 2)
            if (Rgb(o.At(x, y)) != SdlBackend::kBackground) return true;
        return false;
    };
    EXPECT_TRUE(inkIn(-400, -200, 400));
    EXPECT_FALSE(inkIn(200, 400, 400));
    std::size_t cached = o.backend->cachedTextures();
    o.Draw();
    EXPECT_EQ(o.backend->cachedTextures(), cached);  // the same string is drawn from the cache
    text->alignment = TextAlignment::Right;
    o.Draw();
    EXPECT_FALSE(inkIn(-400, -200, 400));
    EXPECT_TRUE(inkIn(200, 400, 400));
}

TEST(SdlBackend, AMissingFontIsNamedInOneErrorAndItsTextsAreSkipped) {
    Offscreen o;
    auto* label = Element("Label", o.canvas, {0, 0}, {800, 100}, false);
    auto* text = label->AddComponent<Text>();
    text->text = "hello";
    text->font = "NoSuchFont";
    o.Draw();
    o.Draw();
    // One error for the missing font, however often its texts are drawn.
    int errors = 0;
    for (const auto& r : LogSink::Records())
        if (r.level == LogLevel::Error && r.message.find("'NoSuchFont'") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
    o.world.ExpectLogged(LogLevel::Error, "'NoSuchFont'");
    EXPECT_EQ(Rgb(o.At(0, 0)), SdlBackend::kBackground);
    EXPECT_FALSE(o.backend->FindFont("").empty());  // the default font is found
}

TEST(SdlWindow, MapsThePointerThroughTheLetterboxAndTakesBackKeyFocusAndClose) {
    TestWorld world;
    WindowSettings s;
    s.title = "PanterraProbe";
    auto backend = SdlBackend::Open(s);
    ASSERT_TRUE(backend);
    RenderBackend::Install(std::move(backend));
    auto* probe = GameObject::Create("Probe")->AddComponent<Probe>();
    auto run = [&](const std::function<bool()>& until) {
        for (int i = 0; i < 600 && !until(); ++i) {
            world.Step();
            SDL_Delay(16);  // the X server answers in real time
        }
        return until();
    };
    world.Step();
    ASSERT_EQ(WindowTestKit::Sh("xdotool search --sync --name '^PanterraProbe$' windowfocus --sync"), 0);
    EXPECT_TRUE(run([&] { return !probe->focus.empty(); }));
    ASSERT_FALSE(probe->focus.empty());
    EXPECT_TRUE(probe->focus.front());  // a gain comes first

    ASSERT_EQ(WindowTestKit::Sh("xdotool mousemove --sync 100 200 click 1"), 0);
    ASSERT_TRUE(run([&] { return probe->pressedAt.has_value(); }));
    // Window (100, 200) at half size is screen (200, 1920 - 400), origin lower left.
    EXPECT_NEAR(probe->pressedAt->x, 201, 1.5);
    EXPECT_NEAR(probe->pressedAt->y, 1519, 1.5);

    ASSERT_EQ(WindowTestKit::Sh("xdotool key Escape"), 0);
    EXPECT_TRUE(run([&] { return probe->escapes == 1; }));

    ASSERT_TRUE(WindowTestKit::SendCloseRequest("PanterraProbe"));
    EXPECT_TRUE(run([] { return Application::quitRequested(); }));
    RenderBackend::Install(nullptr);
}
