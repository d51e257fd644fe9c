#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Fields.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"

namespace VeloraModule::Utility {

// Records are read from JSON objects only, so an array kept as text is wrapped as {"items": [...]} first:
//   auto rows = JsonHelper::FromJson<BoosterBase>(JsonHelper::FixJson(asset.data));
class JsonHelper {
public:
    template <class T>
    struct Wrapper {
        std::optional<std::vector<T>> items;  // none when the text has no "items"
        ENGINE_FIELDS(Wrapper, items)
    };

    // Wraps without looking inside the text.
    static std::string FixJson(std::string_view arrayText) {
        std::string out = "{\"items\":";
        out += arrayText;
        out += '}';
        return out;
    }

    // The rows of "items"; none when the text has none. A text that cannot be read is an error in the log
    // and reads as none, so a bad table never takes its caller down.
    template <class T>
    static std::optional<std::vector<T>> TryFromJson(std::string_view json, const std::string& asset = {}) {
        try {
            return Engine::FromJsonText<Wrapper<T>>(json, {.asset = asset}).items;
        } catch (const Engine::FieldError& e) {
            Engine::LogError(e.what());
            return std::nullopt;
        }
    }

    // As TryFromJson, with no rows for none.
    template <class T>
    static std::vector<T> FromJson(std::string_view json, const std::string& asset = {}) {
        auto rows = TryFromJson<T>(json, asset);
        return rows ? std::move(*rows) : std::vector<T>{};
    }

    JsonHelper() = delete;
};

}  // namespace VeloraModule::Utility
