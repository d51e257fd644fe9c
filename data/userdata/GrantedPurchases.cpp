/*
 * Reads and rewrites two JSON arrays kept in the player document. Find gives read-only access, so
 * each writer copies the array, changes the copy and puts it back through Set, which also marks
 * the document as changed. Readers test a value's type before using it, so a wrongly typed entry
 * is passed over instead of throwing.
 */
#include "data/userdata/GrantedPurchases.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/userdata/MainPlayerData.h"
#include "engine/base/Json.h"

namespace Panterra::UserData::GrantedPurchases {

using Engine::Json;

bool Contains(const MainPlayerData& doc, std::string_view transactionId) {
    const Json* list = doc.Find(kGrantedKey);
    if (!list || !list->is_array()) return false;
    return std::any_of(list->begin(), list->end(), [&](const Json& id) {
        return id.is_string() && id.get_ref<const std::string&>() == transactionId;
    });
}

void Record(MainPlayerData& doc, std::string_view transactionId) {
    // An id delivered again leaves the list as it is; it does not move to the newest end.
    if (Contains(doc, transactionId)) return;
    const Json* old = doc.Find(kGrantedKey);
    Json list = old && old->is_array() ? *old : Json::array();
    // New ids go to the back, so the front is the oldest: with 50 kept, the 51st is appended and
    // one erase drops the first.
    list.push_back(std::string(transactionId));
    while (list.size() > kKept) list.erase(list.begin());
    doc.Set(kGrantedKey, std::move(list));
}

void RememberRequest(MainPlayerData& doc, std::string_view productId, std::string_view kind,
                     std::string_view recordJson) {
    const Json* old = doc.Find(kRequestsKey);
    Json requests = old && old->is_array() ? *old : Json::array();
    Json entry{{"product", std::string(productId)},
               {"kind", std::string(kind)},
               {"data", Engine::ParseJson(recordJson, "request")}};
    // A request for a known product replaces the old entry where it stands, so the list holds one
    // per product and FindRequest, which takes the first match, sees the latest.
    auto same = std::find_if(requests.begin(), requests.end(), [&](const Json& r) {
        auto p = r.is_object() ? r.find("product") : r.end();
        return r.is_object() && p != r.end() && p->is_string() && p->get_ref<const std::string&>() == productId;
    });
    if (same != requests.end()) *same = std::move(entry);
    else requests.push_back(std::move(entry));
    doc.Set(kRequestsKey, std::move(requests));
}

std::optional<Request> FindRequest(const MainPlayerData& doc, std::string_view productId) {
    const Json* requests = doc.Find(kRequestsKey);
    if (!requests || !requests->is_array()) return std::nullopt;
    for (const Json& r : *requests) {
        if (!r.is_object()) continue;
        auto product = r.find("product");
        auto kind = r.find("kind");
        auto data = r.find("data");
        if (product == r.end() || !product->is_string() || product->get_ref<const std::string&>() != productId)
            continue;
        // A matching entry without a usable kind or data ends the search; later entries are not
        // tried.
        if (kind == r.end() || !kind->is_string() || data == r.end()) return std::nullopt;
        return Request{kind->get<std::string>(), Engine::JsonText(*data)};
    }
    return std::nullopt;
}

std::string ShapeError(const MainPlayerData& doc) {
    if (const Json* list = doc.Find(kGrantedKey); list && !list->is_null()) {
        if (!list->is_array())
            return fmt::format("\"{}\" holds {}, not a list", kGrantedKey, Engine::JsonKindName(*list));
        for (const Json& id : *list)
            if (!id.is_string())
                return fmt::format("\"{}\" holds {}, not a text", kGrantedKey, Engine::JsonKindName(id));
    }
    // Only the outer kind is checked here, because FindRequest copes with odd entries itself. Null
    // counts as missing.
    if (const Json* requests = doc.Find(kRequestsKey); requests && !requests->is_null() && !requests->is_array())
        return fmt::format("\"{}\" holds {}, not a list", kRequestsKey, Engine::JsonKindName(*requests));
    return {};
}

}  // namespace Panterra::UserData::GrantedPurchases
