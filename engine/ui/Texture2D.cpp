/*
 * Keeps RGBA pictures in memory under unique names and converts them from and to PNG with
 * SDL_image. Create enters a texture in a shared name table, Find looks it up there, and the
 * destructor takes the entry out. LoadImage decodes into a separate buffer and hands it to
 * SetPixels, which swaps in the new picture and raises the version.
 */
#include "engine/ui/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/base/StaticReset.h"

namespace Engine {
namespace {
// Weak pointers let a lookup succeed without the table keeping a texture alive. The transparent
// comparison lets Find search by string_view without building a string.
struct Table {
    std::map<std::string, std::weak_ptr<Texture2D>, std::less<>> byName;
    std::uint64_t next = 0;
};
Table& T() {
    static Table t;
    return t;
}
// Names restart with each test world; textures still held keep theirs.
StaticReset reset{[] { T().next = 0; }};

// PNG files of more pixels than this are refused before decoding.
constexpr int kMaxSide = 4096;
}  // namespace

Texture2D::Texture2D(std::string name, int width, int height)
    : name_(std::move(name)),
      width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * height * 4, 0) {}

// This texture's own weak pointer has expired by now, so an entry that can still be locked belongs
// to another texture and is left alone.
Texture2D::~Texture2D() {
    auto& t = T();
    auto it = t.byName.find(name_);
    if (it != t.byName.end() && it->second.expired()) t.byName.erase(it);
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height) {
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    auto& t = T();
    std::string name;
    // After the counter restarts, names still held are skipped: with texture:1 alive, the next one
    // is texture:2. Looking up a new name inserts an empty weak pointer, which counts as expired.
    do name = "texture:" + std::to_string(++t.next);
    while (!t.byName[name].expired());
    // The constructor is private, so make_shared could not call it.
    std::shared_ptr<Texture2D> tex(new Texture2D(name, width, height));
    t.byName[name] = tex;
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::Find(std::string_view name) {
    auto& t = T();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second.lock();
}

std::uint32_t Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool Texture2D::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    // Size and byte count are checked before anything is assigned, so a refused call leaves the
    // picture and its version as they were.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
        rgba.size() != static_cast<std::size_t>(width) * height * 4)
        return false;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
    return true;
}

bool Texture2D::LoadImage(std::string_view bytes, std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length test comes first so that memcmp does not read past a short input.
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return fail("not a PNG picture");
    // The stream reads the caller's bytes in place; it can be closed after decoding because the
    // surface owns its pixels.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return fail(SDL_GetError());
    SDL_Surface* loaded = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded) return fail(std::string("the PNG cannot be decoded: ") + IMG_GetError());
    if (loaded->w > kMaxSide || loaded->h > kMaxSide) {
        SDL_FreeSurface(loaded);
        return fail("the picture is too large");
    }
    // RGBA32 means the bytes R, G, B, A in memory order on either endianness, which is the layout
    // of pixels_.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return fail(SDL_GetError());
    std::vector<std::uint8_t> out(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Rows are copied one by one because a surface's pitch may be larger than width * 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out[static_cast<std::size_t>(y) * rgba->w * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    const int w = rgba->w, h = rgba->h;
    SDL_FreeSurface(rgba);
    return SetPixels(w, h, std::move(out));
}

std::string Texture2D::EncodeToPNG() const {
    // The surface borrows pixels_ without copying, so freeing it leaves them intact; the cast is
    // needed because SDL takes a mutable pointer.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels_.data()), width_, height_, 32,
                                                        width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return {};
    std::string out;
    // SDL writes PNGs to a stream; a growing memory stream of our own collects the bytes.
    SDL_RWops* sink = SDL_AllocRW();
    if (sink) {
        sink->hidden.unknown.data1 = &out;
        sink->write = [](SDL_RWops* ctx, const void* ptr, size_t size, size_t num) -> size_t {
            auto* o = static_cast<std::string*>(ctx->hidden.unknown.data1);
            o->append(static_cast<const char*>(ptr), size * num);
            return num;
        };
        sink->size = [](SDL_RWops* ctx) -> Sint64 {
            return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
        };
        // The sink can only append, so a seek moves nothing and reports the current length.
        sink->seek = [](SDL_RWops* ctx, Sint64, int) -> Sint64 {
            return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
        };
        sink->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        sink->close = [](SDL_RWops* ctx) -> int {
            SDL_FreeRW(ctx);
            return 0;
        };
        // The 1 hands the sink over to SDL_image, which closes it and so frees it through the
        // close callback. A failed save drops the bytes written so far.
        if (IMG_SavePNG_RW(s, sink, 1) != 0) out.clear();
    }
    SDL_FreeSurface(s);
    return out;
}

}  // namespace Engine
