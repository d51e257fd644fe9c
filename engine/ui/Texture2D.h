#pragma once
// A picture made in code rather than read from the sprite folder: RGBA pixels in memory, known by a name
// ("texture:<n>") that RawImage::texture takes and the window draws. Shared by its holders; once the last
// one lets go, its name finds nothing and draws as a placeholder.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Texture2D {
public:
    // Transparent black pixels. Sizes below 1 become 1.
    static std::shared_ptr<Texture2D> Create(int width, int height);
    // None once no holder keeps it.
    static std::shared_ptr<Texture2D> Find(std::string_view name);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Four bytes per pixel (R, G, B, A), rows from the top.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::uint32_t GetPixel(int x, int y) const;  // 0xRRGGBBAA; 0 outside
    // Grows with every change of the pixels, so a drawing backend knows to upload them again.
    std::uint64_t version() const { return version_; }

    // `rgba` holds width × height × 4 bytes; false (nothing changed) otherwise.
    bool SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // Takes the size and pixels of a PNG picture; false (nothing changed, reason in `error`) for bytes that
    // are no PNG.
    bool LoadImage(std::string_view pngBytes, std::string* error = nullptr);
    // The pixels as a PNG file's bytes; empty when the encoder fails.
    std::string EncodeToPNG() const;

    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;
    ~Texture2D();

private:
    Texture2D(std::string name, int width, int height);
    std::string name_;
    int width_ = 1, height_ = 1;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
};

}  // namespace Engine
