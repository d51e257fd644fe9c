/*
 * Keeps one text per file inside a small binary frame. WriteText makes the folder, frames the text
 * with Encode and replaces the file; ReadText checks presence and size, loads the bytes and has
 * Decode verify the frame piece by piece before it returns the text. A file whose size or content
 * is refused is moved aside, while one that merely fails to load stays where it is. No state is
 * kept between calls: folder and name alone lead to the file, through PathOf.
 */
#include "foundation/utility/FileStore.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/assets/Assets.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace VeloraModule::Utility::FileStore {
namespace fs = std::filesystem;
namespace {

constexpr std::uint8_t kHeaderRecord = 0x00;
constexpr std::uint8_t kStringRecord = 0x06;
constexpr std::uint8_t kMessageEnd = 0x0B;
// One record byte and four 32-bit integers: 1 + 4 * 4 = 17.
constexpr std::size_t kHeaderSize = 17;
// Sound settings are a few hundred bytes and the largest legacy save files a few hundred kilobytes; a
// bigger file is not one of ours and is not read into memory.
constexpr std::uintmax_t kMaxFileBytes = 16u * 1024 * 1024;

// Writes the lowest byte first, whatever the machine's own byte order: 1 becomes 01 00 00 00, and
// -1 becomes four FF bytes.
void PutInt32(std::string& out, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// The caller must make sure that four bytes exist from `at` on. Each char passes through uint8_t
// first, since a negative char would otherwise widen with ones and spoil the higher bytes.
std::int32_t GetInt32(std::string_view b, std::size_t at) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}

// A file we cannot read is moved out of the way, so that the next save cannot overwrite what it held.
void SetAside(const std::string& path, const std::string& why) {
    Engine::Files::SetAside(path, "is refused by the file store: " + why);
}

}  // namespace

std::string PathOf(const std::string& folder, const std::string& name) { return folder + "/" + name + ".zq"; }

bool Exists(const std::string& folder, const std::string& name) {
    // With an error code the query does not throw for a file system error; a failed query reads as
    // false.
    std::error_code ec;
    return fs::is_regular_file(PathOf(folder, name), ec);
}

std::string Encode(std::string_view text) {
    std::string out;
    // The 5 is the longest length prefix: 32 bits in groups of seven need five bytes.
    out.reserve(kHeaderSize + 1 + 4 + 5 + text.size() + 1);
    out.push_back(static_cast<char>(kHeaderRecord));
    PutInt32(out, 1);   // root id
    PutInt32(out, -1);  // header id
    PutInt32(out, 1);   // major version
    PutInt32(out, 0);   // minor version
    out.push_back(static_cast<char>(kStringRecord));
    PutInt32(out, 1);  // object id
    auto n = static_cast<std::uint32_t>(text.size());
    // Seven bits a byte, lowest group first, with the high bit set while more follow: 300 becomes
    // AC 02. The loop tests at its end so that an empty text still writes its single zero byte.
    do {
        std::uint8_t byte = n & 0x7F;
        n >>= 7;
        if (n) byte |= 0x80;
        out.push_back(static_cast<char>(byte));
    } while (n);
    out.append(text);
    out.push_back(static_cast<char>(kMessageEnd));
    return out;
}

std::optional<std::string> Decode(std::string_view b, std::string* error) {
    auto fail = [error](const std::string& what) -> std::optional<std::string> {
        Fail(error, what);
        return std::nullopt;
    };
    // The smallest item is an empty text: 17 + 1 + 4 + 1 + 1 = 24 bytes. This test must come
    // first, because the reads at fixed offsets below have no bounds check of their own.
    if (b.size() < kHeaderSize + 1 + 4 + 1 + 1) return fail("truncated (" + std::to_string(b.size()) + " bytes)");
    if (static_cast<std::uint8_t>(b[0]) != kHeaderRecord || GetInt32(b, 1) != 1 || GetInt32(b, 5) != -1 ||
        GetInt32(b, 9) != 1 || GetInt32(b, 13) != 0)
        return fail("not a stored item (bad header)");
    std::size_t at = kHeaderSize;
    if (static_cast<std::uint8_t>(b[at]) != kStringRecord) return fail("not a stored item (no string record)");
    if (GetInt32(b, at + 1) != 1) return fail("not a stored item (unexpected object id)");
    at += 5;
    // 7-bit length prefix: at most five bytes, and no more than 31 bits of value.
    std::uint64_t length = 0;
    // AC 02 gives 44 + (2 << 7) = 300. A sixth byte is refused before it is read. The sum is 64
    // bits wide because the fifth group reaches past bit 31.
    for (int i = 0;; ++i) {
        if (at >= b.size()) return fail("truncated in the length prefix");
        if (i == 5) return fail("bad length prefix");
        auto byte = static_cast<std::uint8_t>(b[at++]);
        length |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
        if (!(byte & 0x80)) break;
    }
    if (length > 0x7FFFFFFFu) return fail("bad length prefix");
    // `at` never passes b.size(), so the subtraction cannot wrap. The extra 1 stands for the
    // message end, which keeps the next read inside the data.
    if (b.size() - at < length + 1) return fail("truncated text (" + std::to_string(length) + " bytes announced)");
    if (static_cast<std::uint8_t>(b[at + length]) != kMessageEnd) return fail("no message end after the text");
    if (b.size() != at + length + 1) return fail("unexpected bytes after the message end");
    return std::string(b.substr(at, length));
}

std::optional<std::string> ReadText(const std::string& folder, const std::string& name) {
    const std::string path = PathOf(folder, name);
    std::error_code ec;
    // A missing file is an ordinary answer, so nothing is logged.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    auto size = fs::file_size(path, ec);
    if (ec) {
        Engine::LogError("FileStore: cannot read '" + path + "': " + ec.message());
        return std::nullopt;
    }
    // The size is tested before loading, so an oversized file never reaches memory.
    if (size > kMaxFileBytes) {
        SetAside(path, std::to_string(size) + " bytes is too big");
        return std::nullopt;
    }
    auto bytes = Engine::Assets::ReadFile(path);
    // A failed load says nothing about the content, so the file is not set aside.
    if (!bytes) {
        Engine::LogError("FileStore: cannot read '" + path + "'");
        return std::nullopt;
    }
    std::string why;
    auto text = Decode(*bytes, &why);
    if (!text) SetAside(path, why);
    return text;
}

bool WriteText(const std::string& folder, const std::string& name, std::string_view json) {
    std::string why;
    if (!Engine::Files::MakeFolders(folder, &why)) {
        Engine::LogError("FileStore: cannot create the folder '" + folder + "': " + why);
        return false;
    }
    if (!Engine::Files::WriteAtomic(PathOf(folder, name), Encode(json), Engine::Files::kShared,
                                    Engine::Files::Durability::Durable, &why)) {
        Engine::LogError("FileStore: cannot write '" + PathOf(folder, name) + "': " + why);
        return false;
    }
    return true;
}

void Delete(const std::string& folder, const std::string& name) {
    // These calls throw on a file system error. The catch turns that into a log entry, so the
    // caller gets no sign of a failed delete.
    try {
        const std::string path = PathOf(folder, name);
        if (!fs::exists(path)) return;
        fs::remove(path);
        Engine::LogWarning("File  " + folder + "/" + name + ".zq Deleted Successful!");
    } catch (const std::exception& e) {
        Engine::LogException(e);
    }
}

}  // namespace VeloraModule::Utility::FileStore
