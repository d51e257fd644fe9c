/*
 * Collects key and document pairs from a SQLite file that may be damaged, by two routes that fill
 * one map. Rows first lets SQLite read the named table, then walks the raw bytes page by page,
 * decoding leaf cells, overflow chains and record headers by hand. The order matters: the page
 * scan adds only ids the map still lacks. Both routes take a row only when its document parses as
 * a JSON object, which also weeds out chance matches in the raw bytes.
 */
#include "data/userdata/PlayerSalvage.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include "engine/assets/Assets.h"
#include "engine/base/Json.h"

namespace PlayerSalvage {
namespace {

namespace fs = std::filesystem;

// A path inside a "file:" URI: the characters URIs give a meaning to are escaped.
std::string UriPath(const fs::path& p) {
    // Left bare, '?' would start the query, '#' the fragment and '%' an escape: "a#b" becomes
    // "a%23b".
    std::string out;
    for (char c : p.string()) {
        if (c == '%' || c == '?' || c == '#') out += fmt::format("%{:02x}", static_cast<unsigned char>(c));
        else out += c;
    }
    return out;
}

bool IsDocument(std::string_view text) {
    auto j = Engine::TryParseJson(text, "salvaged row");
    return j && j->is_object();
}

void TableScanAs(const std::string& uri, const char* table, std::map<std::string, std::string>& out);

// Read-only with its journal first (the latest commits may be there), else the file alone.
void TableScan(const fs::path& file, const char* table, std::map<std::string, std::string>& out) {
    for (const char* how : {"?mode=ro", "?immutable=1"}) {
        TableScanAs("file:" + UriPath(file) + how, table, out);
        if (!out.empty()) return;
    }
}

void TableScanAs(const std::string& uri, const char* table, std::map<std::string, std::string>& out) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        const std::string sql = fmt::format("SELECT \"ID\", \"Document\" FROM \"{}\" NOT INDEXED", table);
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            // The loop also ends on an error, so the rows read before a damaged page stay in out.
            while (sqlite3_step(st) == SQLITE_ROW) {
                const auto* id = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                const auto* doc = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                if (id && doc && IsDocument(doc)) out[id] = doc;
            }
        }
        // Finalize and close both accept null, and a failed open can still leave a handle to
        // close.
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
}

// ---- the page scan ----

struct Pages {
    std::string_view bytes;
    std::size_t size = 0;    // page size
    std::size_t usable = 0;  // without the reserved bytes at each page's end
    std::size_t count() const { return bytes.size() / size; }
    std::string_view Page(std::uint32_t number) const {  // from 1
        // Numbers taken from an overflow chain may be anything, so one outside the file gives an
        // empty view.
        if (number == 0 || number > count()) return {};
        return bytes.substr((number - 1) * size, size);
    }
};

// Checks no bounds: the caller makes sure that at + n lies inside b.
std::uint32_t Be(std::string_view b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// SQLite's varint: 1 to 9 bytes, big-endian, 7 bits a byte and all 8 in the ninth.
std::optional<std::uint64_t> Varint(std::string_view b, std::size_t& at) {
    std::uint64_t v = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= b.size()) return std::nullopt;
        const auto c = static_cast<unsigned char>(b[at++]);
        if (i == 8) return (v << 8) | c;
        v = (v << 7) | (c & 0x7f);
        if (!(c & 0x80)) return v;
    }
    return v;
}

// The whole payload of a cell, its overflow pages followed; none when the chain leaves the file.
std::optional<std::string> Payload(const Pages& pages, std::string_view page, std::size_t at, std::uint64_t total) {
    const std::size_t u = pages.usable;
    // A table leaf keeps up to x payload bytes in the cell; a longer payload leaves local bytes
    // there and the rest on overflow pages of u - 4 bytes. With u = 4096, x is 4061 and m is 489.
    // A total of 5000 gives k = 489 + 4511 % 4092 = 908, which leaves exactly one full overflow
    // page; 4200 gives k = 4200, above x, so only 489 stay.
    const std::size_t x = u - 35;
    std::size_t local = total;
    if (total > x) {
        const std::size_t m = ((u - 12) * 32 / 255) - 23;
        const std::size_t k = m + ((total - m) % (u - 4));
        local = k <= x ? k : m;
    }
    // The 64 MiB cap stops a garbage size from driving a huge copy.
    if (at + local > page.size() || total > (std::uint64_t{1} << 26)) return std::nullopt;
    std::string out(page.substr(at, local));
    if (local == total) return out;
    if (at + local + 4 > page.size()) return std::nullopt;
    std::uint32_t next = Be(page, at + local, 4);
    // A damaged chain can run in a circle, so it is given up once it has more hops than the file
    // has pages.
    for (std::size_t hops = 0; out.size() < total; ++hops) {
        std::string_view over = pages.Page(next);
        if (over.empty() || hops > pages.count()) return std::nullopt;
        const std::size_t take = std::min<std::size_t>(u - 4, total - out.size());
        out.append(over.substr(4, take));
        next = Be(over, 0, 4);
    }
    return out;
}

// The texts of a record; none when it is no record of texts.
std::optional<std::vector<std::string>> Texts(std::string_view record) {
    std::size_t at = 0;
    auto headerSize = Varint(record, at);
    // The header size counts its own varint, so it cannot be below at.
    if (!headerSize || *headerSize > record.size() || *headerSize < at) return std::nullopt;
    std::vector<std::uint64_t> types;
    while (at < *headerSize) {
        auto t = Varint(record, at);
        if (!t) return std::nullopt;
        types.push_back(*t);
    }
    std::vector<std::string> out;
    std::size_t body = *headerSize;
    for (std::uint64_t t : types) {
        // Serial type 13 + 2n is a text of n bytes, so 21 means 4 bytes. Nulls, numbers and blobs
        // rule the record out.
        if (t < 13 || t % 2 == 0) return std::nullopt;
        const std::size_t n = (t - 13) / 2;
        if (body + n > record.size()) return std::nullopt;
        out.emplace_back(record.substr(body, n));
        body += n;
    }
    return out;
}

void LeafCells(const Pages& pages, std::uint32_t number, const char* skipKey, std::map<std::string, std::string>& out) {
    std::string_view page = pages.Page(number);
    // Page 1 has the 100-byte file header before its b-tree header, yet its cell offsets still
    // count from the start of the page. 0x0D marks a table leaf.
    const std::size_t head = number == 1 ? 100 : 0;
    if (page.size() < head + 8 || static_cast<unsigned char>(page[head]) != 0x0D) return;
    const std::uint32_t cells = Be(page, head + 3, 2);
    for (std::uint32_t i = 0; i < cells; ++i) {
        const std::size_t ptr = head + 8 + 2 * i;
        if (ptr + 2 > page.size()) return;
        std::size_t at = Be(page, ptr, 2);
        if (at >= page.size()) continue;
        auto total = Varint(page, at);
        if (!total || !Varint(page, at)) continue;  // the payload's size, then the rowid
        auto payload = Payload(pages, page, at, *total);
        if (!payload) continue;
        auto texts = Texts(*payload);
        if (!texts || texts->size() != 2 || (*texts)[0].empty() || (*texts)[0] == skipKey || !IsDocument((*texts)[1]))
            continue;
        out[(*texts)[0]] = std::move((*texts)[1]);
    }
}

void PageScan(const fs::path& file, const char* skipKey, std::map<std::string, std::string>& out) {
    auto bytes = Engine::Assets::ReadFile(file);
    if (!bytes || bytes->size() < 512) return;
    std::vector<std::pair<std::size_t, std::size_t>> layouts;  // page size, reserved bytes
    if (bytes->compare(0, 16, std::string_view("SQLite format 3\0", 16)) == 0) {
        std::size_t size = Be(*bytes, 16, 2);
        // The two-byte field cannot hold 65536, so SQLite stores 1 for it.
        if (size == 1) size = 65536;
        const std::size_t reserved = static_cast<unsigned char>((*bytes)[20]);
        if (size >= 512 && size <= 65536 && (size & (size - 1)) == 0 && reserved < size / 2)
            layouts.emplace_back(size, reserved);
    }
    // A damaged header: the usual sizes, the default first.
    for (std::size_t size : {4096, 1024, 2048, 8192, 16384, 32768, 65536, 512}) layouts.emplace_back(size, 0);
    // The first layout that yields a row is taken as the right one; rows from several page sizes
    // are never mixed.
    for (auto [size, reserved] : layouts) {
        Pages pages{*bytes, size, size - reserved};
        std::map<std::string, std::string> found;
        for (std::uint32_t n = 1; n <= pages.count(); ++n) LeafCells(pages, n, skipKey, found);
        if (found.empty()) continue;
        for (auto& [id, doc] : found) out.try_emplace(id, std::move(doc));
        return;
    }
}

}  // namespace

std::map<std::string, std::string> Rows(const fs::path& file, const char* table, const char* skipKey) {
    std::map<std::string, std::string> out;
    try {
        TableScan(file, table, out);
        PageScan(file, skipKey, out);
    } catch (const std::exception&) {
        // What was read so far stands; the rest of the file is beyond reading.
    }
    return out;
}

}  // namespace PlayerSalvage
