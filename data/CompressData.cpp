/*
 * Turns game-data text into compressed Base64 and back. Reading goes from Base64 to gzip bytes to
 * inflated text, which then loses its byte-order mark and is checked as UTF-8; writing runs gzip
 * and then Base64. The functions share no state, and each stage reports bad input by throwing
 * Error, which TryUnCompress alone turns into a log entry and an empty result.
 */
#include "data/CompressData.h"

#include <array>
#include <climits>
#include <istream>
#include <ostream>

#include <fmt/format.h>
#include <zlib.h>

#include "engine/base/Log.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet: a character's position there, 0 to 63, or -1. The padding sign also
// gives -1, so FromBase64 deals with it before calling this.
int DecodeChar(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The byte offset of the first ill-formed sequence, or npos.
std::size_t FirstInvalidUtf8(std::string_view s) {
    std::size_t i = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    while (i < s.size()) {
        unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        // min is the smallest code point that needs this many bytes. It exposes overlong forms: C0
        // 80 decodes to 0, below 0x80, and is refused.
        std::uint32_t cp = 0, min = 0;
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
            min = 0x10000;
        } else return i;
        // A sequence cut off by the end of the text is reported at its lead byte, and the check
        // keeps the loop below inside the buffer.
        if (i + len > s.size()) return i;
        for (std::size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return i;
            // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Surrogate halves and values above 0x10FFFF are not valid in UTF-8 even when their bytes
        // are well formed.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += len;
    }
    return std::string_view::npos;
}

}  // namespace

std::string CompressData::ToBase64(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups of four characters: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes left over still make a full group. The single byte "M" (0x4D) gives the
    // six-bit values 19 and 16, then two padding signs: "TQ==".
    if (std::size_t rest = bytes.size() - i; rest > 0) {
        std::uint32_t v = p[i] << 16;
        if (rest == 2) v |= p[i + 1] << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string CompressData::FromBase64(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t acc = 0;
    std::size_t count = 0;  // alphabet characters and padding seen
    std::size_t padding = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        char ch = text[pos];
        if (IsBlank(ch)) continue;
        if (ch == '=') {
            ++padding;
            ++count;
            if (padding > 2) throw Error(fmt::format("damaged Base64: too much padding at offset {}", pos));
            continue;
        }
        int d = DecodeChar(static_cast<unsigned char>(ch));
        if (d < 0) {
            unsigned code = static_cast<unsigned char>(ch);
            throw Error(
                fmt::format("damaged Base64: character 0x{:02x} at offset {} is not in the alphabet", code, pos));
        }
        if (padding > 0) throw Error(fmt::format("damaged Base64: data after padding at offset {}", pos));
        acc = (acc << 6) | static_cast<std::uint32_t>(d);
        ++count;
        // Padding never reaches this point and data after padding throws, so a full group here is
        // four data characters, or 24 bits.
        if (count % 4 == 0) {
            out += static_cast<char>((acc >> 16) & 0xFF);
            out += static_cast<char>((acc >> 8) & 0xFF);
            out += static_cast<char>(acc & 0xFF);
            acc = 0;
        }
    }
    if (count % 4 != 0) throw Error(fmt::format("damaged Base64: {} characters is not a multiple of 4", count));
    if (padding > 0) {
        // The last group held 4 - padding characters: (4 - padding) * 6 bits, of which whole bytes count.
        std::size_t dataChars = 4 - padding;
        if (dataChars < 2) throw Error("damaged Base64: a group of one character");
        // Moves the short group to where four characters would have put it. For "TQ==" the
        // accumulator 0x4D0 shifts by 12 to 0x4D0000, whose top byte is "M"; the bits past the
        // last whole byte are dropped.
        acc <<= 6 * padding;
        out += static_cast<char>((acc >> 16) & 0xFF);
        if (dataChars == 3) out += static_cast<char>((acc >> 8) & 0xFF);
    }
    return out;
}

std::string CompressData::Gzip(std::string_view bytes) {
    z_stream zs{};
    // Adding 16 to the window bits of 15 asks zlib for a gzip header and trailer instead of its
    // own.
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw Error("gzip: cannot start the compressor");
    std::string out;
    std::array<unsigned char, BufferSize> buf{};
    std::size_t offset = 0;
    int ret = Z_OK;
    do {
        // zlib counts its input in a 32-bit field, so larger data goes in by pieces and only the
        // last one carries Z_FINISH. Empty input still runs the loop once and yields a valid,
        // empty gzip stream.
        std::size_t chunk = std::min<std::size_t>(bytes.size() - offset, UINT_MAX);
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + offset));
        zs.avail_in = static_cast<uInt>(chunk);
        offset += chunk;
        int flush = offset == bytes.size() ? Z_FINISH : Z_NO_FLUSH;
        do {
            zs.next_out = buf.data();
            zs.avail_out = static_cast<uInt>(buf.size());
            ret = deflate(&zs, flush);
            out.append(reinterpret_cast<const char*>(buf.data()), buf.size() - zs.avail_out);
        } while (zs.avail_out == 0);
    } while (offset < bytes.size());
    deflateEnd(&zs);
    if (ret != Z_STREAM_END) throw Error("gzip: the compressor did not finish");
    return out;
}

std::string CompressData::Gunzip(std::string_view bytes, std::size_t maxSize) {
    if (bytes.empty()) throw Error("damaged gzip stream: no data");
    // The whole input is handed to zlib at once, so its size must fit avail_in.
    if (bytes.size() > UINT_MAX) throw Error("damaged gzip stream: too large");
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 16) != Z_OK) throw Error("gzip: cannot start the decompressor");
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zs.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    std::array<unsigned char, BufferSize> buf{};
    // Failures are kept here rather than thrown in the loop, so that inflateEnd runs on every way
    // out of it.
    std::string failure;
    for (;;) {
        zs.next_out = buf.data();
        zs.avail_out = static_cast<uInt>(buf.size());
        int ret = inflate(&zs, Z_NO_FLUSH);
        std::size_t produced = buf.size() - zs.avail_out;
        if (ret == Z_NEED_DICT || ret == Z_DATA_ERROR || ret == Z_MEM_ERROR || ret == Z_STREAM_ERROR) {
            failure = fmt::format("damaged gzip stream: {}", zs.msg ? zs.msg : "unreadable data");
            break;
        }
        // Checked before appending, so the result never grows past maxSize; a text of exactly
        // maxSize bytes passes.
        if (out.size() + produced > maxSize) {
            failure = fmt::format("inflated text is larger than {} bytes", maxSize);
            break;
        }
        out.append(reinterpret_cast<const char*>(buf.data()), produced);
        if (ret == Z_STREAM_END) {
            if (zs.avail_in == 0) break;
            // Concatenated members are one gzip file; anything else fails the next header check.
            inflateReset(&zs);
            continue;
        }
        // No progress is possible although the end of the stream was not reached, so the input was
        // truncated.
        if (ret == Z_BUF_ERROR || (produced == 0 && zs.avail_in == 0)) {
            failure = "damaged gzip stream: it ends early";
            break;
        }
    }
    inflateEnd(&zs);
    if (!failure.empty()) throw Error(failure);
    return out;
}

std::string CompressData::UnCompress(std::string_view text, std::size_t maxTextSize) {
    std::string json = Gunzip(FromBase64(text), maxTextSize);
    // Dropped before the UTF-8 check, so a reported offset counts from after the mark. The mark
    // still counts towards maxTextSize.
    if (json.size() >= 3 && json.compare(0, 3, "\xEF\xBB\xBF") == 0) json.erase(0, 3);
    if (auto bad = FirstInvalidUtf8(json); bad != std::string_view::npos)
        throw Error(fmt::format("inflated text is not UTF-8 (offset {})", bad));
    return json;
}

std::optional<std::string> CompressData::TryUnCompress(std::string_view text, std::string_view what,
                                                       std::size_t maxTextSize) {
    // Only Error is caught; anything else, such as a failed allocation, goes on to the caller.
    try {
        return UnCompress(text, maxTextSize);
    } catch (const Error& e) {
        Engine::LogError(fmt::format("{}: {}", what, e.what()));
        return std::nullopt;
    }
}

std::string CompressData::Compress(std::string_view text) { return ToBase64(Gzip(text)); }

void CompressData::CopyTo(std::istream& source, std::ostream& destination) {
    std::array<char, BufferSize> buf{};
    for (;;) {
        source.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        std::streamsize n = source.gcount();
        // The last read usually comes up short and sets the stream's fail bit, yet its bytes must
        // still be written. That is why the count decides, not the stream's state.
        if (n <= 0) break;
        if (!destination.write(buf.data(), n)) throw Error("copy: the destination refused the data");
    }
    // Reading stops the same way at the end of the data and on a device error; only the bad bit
    // tells them apart.
    if (source.bad()) throw Error("copy: the source could not be read");
}
