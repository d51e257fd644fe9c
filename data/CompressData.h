#pragma once
// Compressed game-data text: standard Base64 (with padding) of one gzip stream of UTF-8 JSON.
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

class CompressData {
public:
    // Damaged or oversized input.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    static constexpr std::size_t BufferSize = 4096;
    // Inflated texts above this are refused: the values come from outside (remote configuration).
    static constexpr std::size_t DefaultMaxTextSize = 32u << 20;

    // The JSON text; throws Error for bad Base64, a damaged or truncated gzip stream, text that is no
    // UTF-8, or a text above maxTextSize bytes. A leading byte-order mark is dropped.
    static std::string UnCompress(std::string_view text, std::size_t maxTextSize = DefaultMaxTextSize);
    // As UnCompress; a failure is written to the log, naming `what`, and gives none.
    static std::optional<std::string> TryUnCompress(std::string_view text, std::string_view what,
                                                    std::size_t maxTextSize = DefaultMaxTextSize);
    // The reverse, for the texts we author.
    static std::string Compress(std::string_view text);

    // Copies one stream into another through a BufferSize buffer until a read returns nothing.
    static void CopyTo(std::istream& source, std::ostream& destination);

    static std::string ToBase64(std::string_view bytes);
    // Blanks (space, tab, CR, LF) are skipped; anything else outside the alphabet is an Error.
    static std::string FromBase64(std::string_view text);
    static std::string Gzip(std::string_view bytes);
    static std::string Gunzip(std::string_view bytes, std::size_t maxSize = DefaultMaxTextSize);

    CompressData() = delete;
};
