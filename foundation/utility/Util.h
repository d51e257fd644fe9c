#pragma once
// The makers' general helpers: collections, enum names, random choices, time texts, stored flags, UI
// positions, and the file store of saved records.
#include <algorithm>
#include <climits>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "foundation/utility/FileStore.h"

namespace Engine {
class RectTransform;
}

namespace VeloraModule::Utility {

class Util {
public:
    template <class T>
    static bool Compare(const T& x, const T& y) {
        return x == y;
    }

    template <class C, class T>
    static bool Exists(const C& collection, const T& value) {
        if (std::begin(collection) == std::end(collection)) return false;
        for (const auto& e : collection)
            if (Compare<T>(e, value)) return true;
        return false;
    }

    template <class C>
    static bool IsNullOrEmpty(const C* collection) {
        return collection == nullptr || std::begin(*collection) == std::end(*collection);
    }
    template <class C>
    requires(!std::is_pointer_v<C>) static bool IsNullOrEmpty(const C& collection) {
        return std::begin(collection) == std::end(collection);
    }

    // The value named exactly (case counts); a text that names no value gives the value 0.
    template <Engine::NamedEnum T>
    static T ParseEnumType(std::string_view value) {
        if (auto v = Engine::EnumParse<T>(value, false)) return *v;
        return static_cast<T>(0);
    }

    // A new list of the same elements in random order, from a generator of its own.
    template <class C>
    static auto Shuffle(const C& source) {
        using T = std::decay_t<decltype(*std::begin(source))>;
        Engine::Random::Generator rng = Engine::Random::NewGenerator();
        std::vector<std::pair<int, T>> keyed;
        for (const auto& e : source) keyed.emplace_back(rng.Range(0, INT_MAX), e);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> out;
        out.reserve(keyed.size());
        for (auto& k : keyed) out.push_back(std::move(k.second));
        return out;
    }

    // The screen point of a UI element (overlay canvas, no camera).
    static Engine::Vector2 ConvertRectTransform(const Engine::RectTransform* target);
    // The screen point of `from` as a point local to `to` (for flying an icon from panel to panel).
    static Engine::Vector2 SwitchToRectTransform2(const Engine::RectTransform* from, const Engine::RectTransform* to);

    // Splits a total into numberDevide random parts between minValueOf and maxValueOf (all ones when the
    // total cannot give each part one). Throws std::invalid_argument when minValueOf > maxValueOf or when
    // minValueOf parts cannot fit in the total: the split would never settle.
    static std::vector<int> GenerateRandom(int param, int minValueOf, int maxValueOf, int numberDevide);

    // Whether the device reports any network reachability; no connection is tried.
    static bool HasInternet();
    // "1h2m5s", "1m5s", "59s": hours of the day only.
    static std::string ConvertTimeRemain(int timeValue);
    static std::string GetRandomNotificationContent(const std::vector<std::string>* listContent);
    static std::string GetRandomNotificationContent(const std::vector<std::string>& listContent) {
        return GetRandomNotificationContent(&listContent);
    }
    static void SetBool(const std::string& key, bool state);
    static bool GetBool(const std::string& key);

    // The file store of saved records (".zq" files).
    static bool ExistsFile(const std::string& folder, const std::string& name) {
        return FileStore::Exists(folder, name);
    }
    // Overwrites the fields the stored record holds; a file that cannot be read or parsed is logged and
    // leaves the target as it was. Both record templates are defined in UtilJson.h.
    template <class T>
    static void LoadPersident(const std::string& folder, const std::string& name, T& target);
    template <class T>
    static void SavePersident(const std::string& folder, const std::string& name, const T& record);
    static void Delete(const std::string& folder, const std::string& name) { FileStore::Delete(folder, name); }
};

}  // namespace VeloraModule::Utility
