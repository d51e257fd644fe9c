// Drawing one busy kitchen frame (12 machines of 3 trays with foods and clocks, dispensers, 4 customers'
// order bubbles and texts) at 540 x 960 into an offscreen software surface, in ms per frame: with the
// placeholder art's pictures, with plain rectangles of the same places, and beside SDL's own fill of as many
// rectangles into the same kind of surface.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/SdlBackend.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// Makes one object with an Image at a position relative to its parent, or a root object when
// parent is null. The object is returned so that callers can hang children under it, which is how
// food and clocks end up on trays and trays on machines.
Engine::GameObject* Picture(const char* name, Engine::GameObject* parent, Engine::Vector3 at, const std::string& sprite,
                            float fill = 1) {
    auto* g = Engine::GameObject::Create(name, parent);
    g->transform().localPosition = at;
    auto* image = g->AddComponent<Engine::Image>();
    image->sprite = sprite;
    image->fillAmount = fill;
    return g;
}

// The pictures are the placeholder art's names; without pictures every image is a plain rectangle.
void BuildBusyKitchen(bool pictures) {
    // Both variants pass through this one switch, so they build the same objects at the same
    // places and differ in the sprite names alone.
    auto name = [pictures](std::string n) { return pictures ? n : std::string(); };
    const char* crates[] = {"patty_box_1", "bun_box_1", "cheese_box_1", "tomato_box_1", "greens_box_1", "fries_box_1"};
    for (int m = 0; m < 12; ++m) {
        // Four columns and three rows; the integer division m / 4 picks the row. Machine 5 gets
        // column 1 and row 1, so x = 400 and y = 800.
        const float x = 140 + (m % 4) * 260, y = 500 + (m / 4) * 300;
        auto* machine = Picture("Machine", nullptr, {x, y, 0}, name("skillet_" + std::to_string(m % 3 + 1)));
        for (int t = 0; t < 3; ++t) {
            auto* tray = Picture("Tray", machine, {(t - 1) * 80.0f, 0, 0}, name("skillet_tray_1"));
            Picture("Food", tray, {0, 0, 0}, name(t % 2 ? "patty_cooked_1" : "patty_1"));
            // The three clocks are filled to 0.3, 0.5 and 0.7, so partly filled images are drawn
            // as well as whole ones.
            Picture("Clock", tray, {0, 60, 0}, name("cook_clock_green"), 0.3f + 0.2f * t);
        }
    }
    // The bound 6 is the length of crates, which d indexes; change both together.
    for (int d = 0; d < 6; ++d) Picture("Dispenser", nullptr, {100 + d * 170.0f, 200, 0}, name(crates[d]));
    for (int c = 0; c < 4; ++c) {
        auto* bubble = Picture("Order", nullptr, {150 + c * 260.0f, 1600, 0}, name("order_bubble"));
        auto* label = Engine::GameObject::Create("Patience", bubble);
        label->AddComponent<Engine::RectTransform>()->sizeDelta = {200, 50};
        label->transform().localPosition = {0, -80, 0};
        label->AddComponent<Engine::Text>()->text = std::to_string(10 + c) + " s";
    }
}

}  // namespace

// The scene is built and stepped once before timing and is not stepped again, so each iteration
// draws an unchanged kitchen. The world must exist before BuildBusyKitchen, whose Create calls
// name no world.
static void DrawBusyKitchen(benchmark::State& state, bool pictures) {
    Engine::LogSink::SetEcho(false, false);
    Engine::TestWorld world;
    Engine::WindowSettings settings;
    settings.offscreen = true;
    auto backend = Engine::SdlBackend::Open(settings);
    if (!backend) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    BuildBusyKitchen(pictures);
    world.Step();
    std::size_t items = 0;
    for (auto _ : state) {
        // Building the list is inside the timed loop, so the figure covers collecting the items as
        // well as drawing them.
        Engine::DrawList list = Engine::DrawList::Build();
        // Overwritten rather than summed, so the counter shows the items of one frame however many
        // iterations run.
        items = list.items().size();
        backend->Draw(list);
    }
    state.counters["items"] = static_cast<double>(items);
    state.SetLabel("ms per frame");
}
static void BM_DrawBusyKitchenFrame(benchmark::State& state) { DrawBusyKitchen(state, true); }
BENCHMARK(BM_DrawBusyKitchenFrame)->Unit(benchmark::kMillisecond);

static void BM_DrawBusyKitchenFrame_PlainRectangles(benchmark::State& state) { DrawBusyKitchen(state, false); }
BENCHMARK(BM_DrawBusyKitchenFrame_PlainRectangles)->Unit(benchmark::kMillisecond);

static void BM_DrawBusyKitchenFrame_Baseline(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    // A machine makes 10: itself plus 3 trays with a food and a clock each. With 6 dispensers, 4
    // bubbles and 4 texts that is 134. Adjust this when BuildBusyKitchen changes, or the two
    // figures stop being comparable.
    const int rects = 12 * 10 + 6 + 8;  // as many as the kitchen draws
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 32, 40, 48, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < rects; ++i) {
            SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(i * 37), static_cast<Uint8>(i * 91), 200, 255);
            // The remainders keep each 50-pixel square inside 540 x 960: x is at most 489, so the
            // right edge stays within 539. For i = 10 the corner is (40, 60).
            SDL_Rect r{(i * 53) % 490, (i * 97) % 910, 50, 50};
            SDL_RenderFillRect(renderer, &r);
        }
        // SDL may queue draw calls until the present, so it has to be inside the timed loop for
        // the fills to be counted.
        SDL_RenderPresent(renderer);
    }
    // The renderer draws into the surface without owning it, so it goes first and the surface is
    // freed after it.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    state.SetLabel("ms per frame");
}
BENCHMARK(BM_DrawBusyKitchenFrame_Baseline)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
