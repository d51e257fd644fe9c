// The SDL2 backend in this process: pixels drawn to an offscreen surface, and a real window that takes the
// pointer, the back key, focus and the close request from the X server.
#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/SdlBackend.h"
#include "engine/testing/TestWorld.h"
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
    std::unique_ptr<SdlBackend> backend;
    GameObject* canvas = nullptr;
    Offscreen() {
        WindowSettings s;
        s.offscreen = true;
        s.spriteFolder = sprites;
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

TEST(SdlBackend, DrawsPicturesWhereTheyExistAndNamedPlaceholdersElsewhere) {
    Offscreen o;
    ASSERT_TRUE(o.backend);
    WritePng(o.sprites / "red_pan.png", 220, 30, 30);
    auto* pictured = Element("Pictured", o.canvas, {-300, 600}, {200, 200});
    pictured->GetComponent<Image>()->sprite = "red_pan";
    auto* grey = Element("Grey", o.canvas, {0, 600}, {200, 200});
    grey->GetComponent<Image>()->sprite = "red_pan";
    grey->GetComponent<Image>()->material = "GrayScale";
    auto* missing = Element("Missing", o.canvas, {300, 600}, {200, 200});
    missing->GetComponent<Image>()->sprite = "no_such_picture";
    auto* half = Element("Half", o.canvas, {0, 0}, {400, 100});
    half->GetComponent<Image>()->sprite = "red_pan";
    half->GetComponent<Image>()->fillAmount = 0.5f;
    auto* faded = Element("Faded", o.canvas, {0, -300}, {200, 200});
    faded->GetComponent<Image>()->color = {0, 0, 1, 1};
    o.Draw();

    EXPECT_EQ(Rgb(o.At(-300, 600)), 0xDC1E1Eu);  // the picture
    std::uint32_t g = o.At(0, 600);
    EXPECT_TRUE(R(g) == G(g) && G(g) == B(g)) << std::hex << g;  // desaturated
    // The placeholder's colour (off its centred name) comes from its name, the same in every run.
    EXPECT_EQ(Rgb(o.At(300 - 90, 600 + 90)), SdlBackend::PlaceholderColor("no_such_picture"));
    EXPECT_EQ(Rgb(o.At(-150, 0)), 0xDC1E1Eu);               // the kept half
    EXPECT_EQ(Rgb(o.At(150, 0)), SdlBackend::kBackground);  // the cut half
    // A colour tints the white placeholder of an image with no sprite.
    EXPECT_EQ(Rgb(o.At(0, -300)), 0x0000E6u);

    // Replacing the picture's file needs a new backend (pictures are cached); a missing one stays a
    // placeholder, with no error.
    EXPECT_FALSE(LogSink::Contains(LogLevel::Error, "no_such_picture"));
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
    o.Draw();  // gone: a placeholder of its name
    EXPECT_EQ(Rgb(o.At(-100, 100)), SdlBackend::PlaceholderColor(name));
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
