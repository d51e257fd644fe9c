#pragma once
// The store purchases a player's document says were granted, and the requests waiting for the store: what
// makes a paid pack granted exactly once whatever the store delivers again. Both live in the player
// document, so a grant, its transaction id and the request it answered are saved in one commit.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Panterra::UserData {

class MainPlayerData;

namespace GrantedPurchases {

// A JSON array of transaction ids, oldest first.
inline constexpr const char* kGrantedKey = "IapGranted";
// A JSON array of {"product": id, "kind": "...", "data": {...}}, the last request made for each product. A list,
// not an object keyed by product: product ids hold dots, which the cloud copy refuses in keys.
inline constexpr const char* kRequestsKey = "IapRequests";
// A store delivers an unfinished purchase again within days; the last 50 cover far more than that.
inline constexpr std::size_t kKept = 50;

bool Contains(const MainPlayerData& doc, std::string_view transactionId);
// Appends the id (once), dropping the oldest past kKept.
void Record(MainPlayerData& doc, std::string_view transactionId);

// What a request for the product grants, as its entry point describes it (kind and record JSON), kept so
// that a purchase the store delivers after a restart is granted from it.
void RememberRequest(MainPlayerData& doc, std::string_view productId, std::string_view kind,
                     std::string_view recordJson);
struct Request {
    std::string kind;
    std::string recordJson;
};
std::optional<Request> FindRequest(const MainPlayerData& doc, std::string_view productId);

// Empty when the document's two values are of the shape above (or missing), else why not.
std::string ShapeError(const MainPlayerData& doc);

}  // namespace GrantedPurchases
}  // namespace Panterra::UserData
