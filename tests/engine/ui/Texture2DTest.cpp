// Textures made in code: pixels, PNG bytes both ways, and the RawImage that shows one by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Texture2D.h"
#include "tests/engine/input/UiTestKit.h"

using namespace Engine;
using namespace UiTestKit;

namespace {

// Builds w * h pixels row by row, four bytes each. Both alpha values alternate, so a
// half-transparent pixel sits beside an opaque one and a codec that loses alpha, or colour under
// it, changes the bytes. Pixel (2, 1) is 14, 11, 0x40, 0xFF.
std::vector<std::uint8_t> Pattern(int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are packed without padding: at w = 13, pixel (2, 1) starts at byte (13 + 2) * 4
            // = 60.
            auto* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 7);
            p[1] = static_cast<std::uint8_t>(y * 11);
            p[2] = 0x40;
            p[3] = (x + y) % 2 ? 0xFF : 0x80;
        }
    return px;
}

TEST(Texture2D, PixelsSurviveAPngRoundTripAndOtherBytesAreRefused) {
    TestWorld world;
    auto a = Texture2D::Create(130, 130);
    EXPECT_EQ(a->GetPixel(5, 5), 0u) << "a new texture is transparent";
    // The pixels bring their own size, replacing 130 x 130. Unequal sides expose a swap of width
    // and height.
    ASSERT_TRUE(a->SetPixels(13, 9, Pattern(13, 9)));
    const std::string png = a->EncodeToPNG();
    ASSERT_FALSE(png.empty());

    auto b = Texture2D::Create(130, 130);
    const auto before = b->version();
    ASSERT_TRUE(b->LoadImage(png));
    EXPECT_GT(b->version(), before);
    EXPECT_EQ(b->width(), 13);
    EXPECT_EQ(b->height(), 9);
    EXPECT_EQ(b->pixels(), a->pixels());

    // The 40-byte cut keeps the PNG signature and header chunk (8 + 25 bytes), so it fails on what
    // follows them.
    for (std::string bad : {std::string(), std::string("GIF89a"), png.substr(0, 40)}) {
        std::string why;
        EXPECT_FALSE(b->LoadImage(bad, &why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(b->width(), 13) << "a refused picture changes nothing";
    }
    // A 2 x 2 picture needs 16 bytes.
    EXPECT_FALSE(b->SetPixels(2, 2, std::vector<std::uint8_t>(3)));
}

TEST(Texture2D, ARawImageShowsATextureByNameUntilItsLastHolderLetsGo) {
    TestWorld world;
    auto* canvas = MakeCanvas();
    auto* raw = Element("Avatar", canvas, {0, 0}, {1, 1}, false)->AddComponent<RawImage>();
    auto texture = Texture2D::Create(130, 130);
    raw->texture = texture->name();
    raw->SetNativeSize();
    EXPECT_EQ(raw->GetComponent<RectTransform>()->size(), (Vector2{130, 130}));
    EXPECT_NE(Texture2D::Create(1, 1)->name(), texture->name());

    world.Step();
    const DrawList list = DrawList::Build();
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_EQ(list.items()[0].kind, DrawKind::Image);
    EXPECT_EQ(list.items()[0].name, texture->name());

    // Copied first, since the texture cannot be asked for its name after the reset. The image
    // still holds that name, which does not keep the texture alive.
    const std::string name = texture->name();
    EXPECT_EQ(Texture2D::Find(name), texture);
    texture.reset();
    EXPECT_FALSE(Texture2D::Find(name));
}

}  // namespace
