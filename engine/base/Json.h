#pragma once
// Field binding: one list of serialised fields per type (ENGINE_FIELDS, engine/base/Fields.h) drives
// JSON reading and writing of scene components, game-data records and saved records alike.
//
// Reading is tolerant the way stored data needs: a member left out keeps its default, an integer is
// accepted where a float is declared and a whole float where an integer is; a value of another JSON kind
// is a FieldError naming the asset and the field. Writing keeps the declared field order.
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Enum.h"
#include "engine/base/Math.h"
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Engine {

class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GameObject;

struct ReadContext {
    std::string asset;            // named in every error
    bool strictUnknown = false;   // scenes and prefabs: an unknown field name is an error
    std::vector<std::string> path;
    // Scene loading: resolve an object path once every object of the asset exists.
    std::function<void(const std::string& objectPath, std::function<void(GameObject*)> assign)> deferRef;
    // Copying a live object: a reference outside the copied tree is written as a handle.
    std::function<GameObject*(const Json& handle)> resolveHandle;

    std::string Where() const;
    [[noreturn]] void Fail(const std::string& what) const;
};

struct WriteContext {
    // Copying a live object: how to write a reference to an object (path inside the copy, or a handle).
    std::function<Json(const GameObject* target)> writeRef;
};

template <class T>
concept HasCodec = requires { JsonCodec<T>::Read; };

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class V>
struct IsStringMap<std::map<std::string, V>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class V>
struct IsOptional<std::optional<V>> : std::true_type {};

const char* JsonKindName(const Json& j);
// Float to JSON by its shortest float text, so 0.1f is written "0.1".
Json FloatToJson(float f);

template <class T>
void ReadValue(const Json& j, T& v, ReadContext& c);
template <class T>
Json WriteValue(const T& v, WriteContext& c);

// The leaf work of the binding, compiled once in Json.cpp: the templates below only pick which to call,
// so a file that binds fields does not instantiate the JSON library's accessors, errors and printer again.
bool ReadBool(const Json& j, ReadContext& c);
// Range-checked against the field's type; a whole float is accepted.
std::int64_t ReadSigned(const Json& j, ReadContext& c, std::int64_t min, std::int64_t max);
std::uint64_t ReadUnsigned(const Json& j, ReadContext& c, std::uint64_t max);
double ReadNumber(const Json& j, ReadContext& c);
void ReadString(const Json& j, std::string& v, ReadContext& c);
// An enum field: its name (returned) or its number (in `number`, nullptr returned).
const std::string* ReadEnumText(const Json& j, ReadContext& c, std::int64_t& number);
[[noreturn]] void FailUnknownEnum(const std::string& name, ReadContext& c);
// An array field's size; null is an empty array.
std::size_t ReadArraySize(const Json& j, ReadContext& c);
const Json& ArrayElement(const Json& j, std::size_t i);
std::string ArrayIndexName(std::size_t i);
// Fails naming the first member of `j` that is not in `names`.
void CheckUnknownFields(const Json& j, const std::vector<std::string_view>& names, ReadContext& c);
Json JsonFromBool(bool v);
Json JsonFromSigned(std::int64_t v);
Json JsonFromUnsigned(std::uint64_t v);
Json JsonFromDouble(double v);
Json JsonFromText(std::string_view v);
Json JsonArray();
void JsonAppend(Json& array, Json&& element);

struct FieldReader {
    const Json& j;
    ReadContext& c;
    std::size_t matched = 0;
    template <class T>
    void operator()(const char* name, T& field) {
        if (const Json* value = Enter(name)) {
            ReadValue(*value, field, c);
            c.path.pop_back();
        }
    }
    // The member of that name (entered in the path), or nullptr.
    const Json* Enter(const char* name);
};

struct FieldWriter {
    Json& out;
    WriteContext& c;
    template <class T>
    void operator()(const char* name, T& field) {
        Put(name, WriteValue(field, c));
    }
    void Put(const char* name, Json&& value);
};

struct FieldNames {
    std::vector<std::string_view> names;
    template <class T>
    void operator()(const char* name, T&) { names.emplace_back(name); }
};

// A JSON object of the record's fields; null leaves the record as it is.
bool BeginRecord(const Json& j, ReadContext& c);
std::size_t JsonSize(const Json& j);
Json JsonObject();

template <class T>
void ReadRecord(const Json& j, T& v, ReadContext& c) {
    if (!BeginRecord(j, c)) return;
    FieldReader r{j, c};
    v.VisitFields(r);
    if (c.strictUnknown && r.matched != JsonSize(j)) {
        FieldNames names;
        v.VisitFields(names);
        CheckUnknownFields(j, names.names, c);
    }
}

template <class T>
Json WriteRecord(const T& v, WriteContext& c) {
    Json out = JsonObject();
    FieldWriter w{out, c};
    const_cast<T&>(v).VisitFields(w);
    return out;
}

template <class T>
void ReadValue(const Json& j, T& v, ReadContext& c) {
    if constexpr (HasCodec<T>) {
        JsonCodec<T>::Read(j, v, c);
    } else if constexpr (std::is_same_v<T, bool>) {
        v = ReadBool(j, c);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        v = static_cast<T>(ReadSigned(j, c, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    } else if constexpr (std::is_integral_v<T>) {
        v = static_cast<T>(ReadUnsigned(j, c, std::numeric_limits<T>::max()));
    } else if constexpr (std::is_floating_point_v<T>) {
        v = static_cast<T>(ReadNumber(j, c));
    } else if constexpr (std::is_same_v<T, std::string>) {
        ReadString(j, v, c);
    } else if constexpr (NamedEnum<T>) {
        std::int64_t number = 0;
        if (const std::string* name = ReadEnumText(j, c, number)) {
            auto e = EnumParse<T>(*name);
            if (!e) FailUnknownEnum(*name, c);
            v = *e;
        } else {
            v = static_cast<T>(number);
        }
    } else if constexpr (IsVector<T>::value) {
        const std::size_t n = ReadArraySize(j, c);
        v.clear();
        v.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            c.path.push_back(ArrayIndexName(i));
            if constexpr (std::is_same_v<typename T::value_type, bool>) {
                bool b{};
                ReadValue(ArrayElement(j, i), b, c);
                v[i] = b;
            } else {
                ReadValue(ArrayElement(j, i), v[i], c);
            }
            c.path.pop_back();
        }
    } else if constexpr (IsStringMap<T>::value) {
        if (j.is_null()) { v.clear(); return; }
        if (!j.is_object()) c.Fail(std::string("expected an object, got ") + JsonKindName(j));
        v.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            c.path.push_back(it.key());
            ReadValue(*it, v[it.key()], c);
            c.path.pop_back();
        }
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) { v.reset(); return; }
        typename T::value_type inner{};
        ReadValue(j, inner, c);
        v = std::move(inner);
    } else if constexpr (std::is_same_v<T, Json>) {
        v = j;
    } else if constexpr (HasFields<T>) {
        ReadRecord(j, v, c);
    } else {
        static_assert(sizeof(T) == 0, "no JSON binding for this field type");
    }
}

template <class T>
Json WriteValue(const T& v, WriteContext& c) {
    if constexpr (HasCodec<T>) {
        return JsonCodec<T>::Write(v, c);
    } else if constexpr (std::is_same_v<T, bool>) {
        return JsonFromBool(v);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return JsonFromSigned(v);
    } else if constexpr (std::is_integral_v<T>) {
        return JsonFromUnsigned(v);
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatToJson(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        return JsonFromDouble(static_cast<double>(v));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return JsonFromText(v);
    } else if constexpr (NamedEnum<T>) {
        // A value outside the table is written as its number, which reads back.
        if (!EnumIsDefined(v)) return JsonFromSigned(static_cast<std::int64_t>(ToUnderlying(v)));
        return JsonFromText(EnumName(v));
    } else if constexpr (IsVector<T>::value) {
        Json out = JsonArray();
        for (const auto& e : v) {
            if constexpr (std::is_same_v<typename T::value_type, bool>) JsonAppend(out, JsonFromBool(e));
            else JsonAppend(out, WriteValue(e, c));
        }
        return out;
    } else if constexpr (IsStringMap<T>::value) {
        Json out = Json::object();
        for (const auto& [k, e] : v) out[k] = WriteValue(e, c);
        return out;
    } else if constexpr (IsOptional<T>::value) {
        return v ? WriteValue(*v, c) : Json(nullptr);
    } else if constexpr (std::is_same_v<T, Json>) {
        return v;
    } else if constexpr (HasFields<T>) {
        return WriteRecord(v, c);
    } else {
        static_assert(sizeof(T) == 0, "no JSON binding for this field type");
    }
}

// Vectors and colours read as [x, y(, z)] or {"x":..,"y":..}; they are written as objects, as the editor does.
template <>
struct JsonCodec<Vector2> {
    static void Read(const Json& j, Vector2& v, ReadContext& c);
    static Json Write(const Vector2& v, WriteContext& c);
};
template <>
struct JsonCodec<Vector3> {
    static void Read(const Json& j, Vector3& v, ReadContext& c);
    static Json Write(const Vector3& v, WriteContext& c);
};
template <>
struct JsonCodec<Color> {
    static void Read(const Json& j, Color& v, ReadContext& c);
    static Json Write(const Color& v, WriteContext& c);
};

// Entry points for records.
struct ReadOptions {
    std::string asset;
    bool strictUnknown = false;
};

// An exception of the JSON library met while reading, as a FieldError naming the asset and the field.
[[noreturn]] void MapLibraryError(const std::exception& e, const ReadContext& c);

// Every failure is a FieldError naming the asset and the field; no exception of the JSON library leaves.
template <class T>
void FromJson(const Json& j, T& out, const ReadOptions& opt = {}) {
    ReadContext c;
    c.asset = opt.asset;
    c.strictUnknown = opt.strictUnknown;
    try {
        ReadValue(j, out, c);
    } catch (const Json::exception& e) {
        MapLibraryError(e, c);
    }
}

// How deep outside JSON may nest (arrays and objects); deeper texts are refused before anything reads them.
inline constexpr std::size_t kDefaultJsonMaxDepth = 128;
// 0 restores the default. Reset with the engine.
void SetJsonMaxDepth(std::size_t depth);
std::size_t JsonMaxDepth();

// Parses a text; one that is no JSON, nests deeper than JsonMaxDepth or holds a number out of range is a
// FieldError naming the asset. No exception of the JSON library leaves.
Json ParseJson(std::string_view text, const std::string& asset);
// The same, with the error as text for callers that go on without the value.
std::optional<Json> TryParseJson(std::string_view text, const std::string& asset, std::string* error = nullptr);

template <class T>
T FromJsonText(std::string_view text, const ReadOptions& opt = {}) {
    T out{};
    FromJson(ParseJson(text, opt.asset), out, opt);
    return out;
}

template <class T>
Json ToJson(const T& v) {
    WriteContext c;
    return WriteValue(v, c);
}

template <class T>
std::string ToJsonText(const T& v, int indent = -1) {
    return ToJson(v).dump(indent);
}

}  // namespace Engine
