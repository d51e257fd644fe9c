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
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"
#include "engine/base/Math.h"

namespace Engine {

class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GameObject;

struct ReadContext {
    std::string asset;           // named in every error
    bool strictUnknown = false;  // scenes and prefabs: an unknown field name is an error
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
concept HasCodec = requires {
    JsonCodec<T>::Read;
};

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

// How a field of one type is read and written. Every type's pair is made from the templates below, whose
// code only picks helpers compiled once in Json.cpp and never touches a JSON value itself: a file that
// binds fields (every file registering a component) instantiates none of the JSON library's code.
struct FieldCodec {
    void (*read)(const Json& j, void* field, ReadContext& c);
    Json (*write)(const void* field, WriteContext& c);
};
template <class T>
const FieldCodec& CodecOf();

// Walks a record's fields with one out-of-line operation per field; one instantiation of VisitFields per
// record type serves reading, writing and the unknown-field check alike.
class FieldVisitor {
public:
    template <class T>
    void operator()(const char* name, T& field) {
        Field(name, &field, CodecOf<std::remove_const_t<T>>());
    }

protected:
    ~FieldVisitor() = default;
    virtual void Field(const char* name, void* field, const FieldCodec& codec) = 0;
};
using VisitFieldsFn = void (*)(void* record, FieldVisitor& v);
template <class T>
void VisitFieldsOf(void* record, FieldVisitor& v) {
    static_cast<T*>(record)->VisitFields(v);
}

// The leaf work of the binding, compiled once in Json.cpp.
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
bool IsJsonNull(const Json& j);
// A string-keyed map field: false for null (an empty map); a value of another kind fails.
bool BeginJsonMembers(const Json& j, ReadContext& c);
// Calls `member` for each member in order, its key entered in the path.
void ReadJsonMembers(const Json& j, ReadContext& c, void* map,
                     void (*member)(void* map, const std::string& key, const Json& value, ReadContext& c));
// A JSON object of the record's fields, read in declared order; null leaves the record as it is.
void ReadRecordFields(const Json& j, void* record, VisitFieldsFn visit, ReadContext& c);
Json WriteRecordFields(const void* record, VisitFieldsFn visit, WriteContext& c);
Json JsonNull();
Json JsonFromBool(bool v);
Json JsonFromSigned(std::int64_t v);
Json JsonFromUnsigned(std::uint64_t v);
Json JsonFromDouble(double v);
Json JsonFromText(std::string_view v);
// An array of `n` elements, element `i` written by `element(container, i, c)`.
Json JsonArrayOf(const void* container, std::size_t n,
                 Json (*element)(const void* container, std::size_t i, WriteContext& c), WriteContext& c);
// An object of `n` members in order: each call of `next(walk, key, c)` writes the next member's value and
// names its key.
Json JsonObjectOf(void* walk, std::size_t n, Json (*next)(void* walk, const std::string*& key, WriteContext& c),
                  WriteContext& c);
void AssignJson(Json& to, const Json& from);
Json JsonCopy(const Json& from);
const FieldCodec& BoolVectorCodec();

namespace Detail {

template <class T>
void ReadField(const Json& j, T& v, ReadContext& c) {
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
        const FieldCodec& element = CodecOf<typename T::value_type>();
        const std::size_t n = ReadArraySize(j, c);
        v.clear();
        v.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            c.path.push_back(ArrayIndexName(i));
            element.read(ArrayElement(j, i), &v[i], c);
            c.path.pop_back();
        }
    } else if constexpr (IsStringMap<T>::value) {
        if (!BeginJsonMembers(j, c)) {
            v.clear();
            return;
        }
        v.clear();
        ReadJsonMembers(j, c, &v, [](void* map, const std::string& key, const Json& value, ReadContext& c) {
            CodecOf<typename T::mapped_type>().read(value, &(*static_cast<T*>(map))[key], c);
        });
    } else if constexpr (IsOptional<T>::value) {
        if (IsJsonNull(j)) {
            v.reset();
            return;
        }
        typename T::value_type inner{};
        CodecOf<typename T::value_type>().read(j, &inner, c);
        v = std::move(inner);
    } else if constexpr (std::is_same_v<T, Json>) {
        AssignJson(v, j);
    } else if constexpr (HasFields<T>) {
        ReadRecordFields(j, &v, &VisitFieldsOf<T>, c);
    } else {
        static_assert(sizeof(T) == 0, "no JSON binding for this field type");
    }
}

template <class T>
Json WriteField(const T& v, WriteContext& c) {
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
        return JsonArrayOf(
            &v, v.size(),
            [](const void* vec, std::size_t i, WriteContext& c) {
                return CodecOf<typename T::value_type>().write(&(*static_cast<const T*>(vec))[i], c);
            },
            c);
    } else if constexpr (IsStringMap<T>::value) {
        // The members in the map's order, one step on from the last each time.
        typename T::const_iterator at = v.begin();
        return JsonObjectOf(
            &at, v.size(),
            [](void* walk, const std::string*& key, WriteContext& c) {
                auto& it = *static_cast<typename T::const_iterator*>(walk);
                key = &it->first;
                const auto& value = it->second;
                ++it;
                return CodecOf<typename T::mapped_type>().write(&value, c);
            },
            c);
    } else if constexpr (IsOptional<T>::value) {
        if (!v) return JsonNull();
        return CodecOf<typename T::value_type>().write(&*v, c);
    } else if constexpr (std::is_same_v<T, Json>) {
        return JsonCopy(v);
    } else if constexpr (HasFields<T>) {
        return WriteRecordFields(&v, &VisitFieldsOf<T>, c);
    } else {
        static_assert(sizeof(T) == 0, "no JSON binding for this field type");
    }
}

template <class T>
void ReadErased(const Json& j, void* field, ReadContext& c) {
    ReadField(j, *static_cast<T*>(field), c);
}
template <class T>
Json WriteErased(const void* field, WriteContext& c) {
    return WriteField(*static_cast<const T*>(field), c);
}

}  // namespace Detail

template <class T>
const FieldCodec& CodecOf() {
    if constexpr (std::is_same_v<T, std::vector<bool>>) {
        return BoolVectorCodec();
    } else {
        static constexpr FieldCodec codec{&Detail::ReadErased<T>, &Detail::WriteErased<T>};
        return codec;
    }
}
// The common leaf types' codecs are compiled once, in Json.cpp.
extern template const FieldCodec& CodecOf<bool>();
extern template const FieldCodec& CodecOf<int>();
extern template const FieldCodec& CodecOf<std::int64_t>();
extern template const FieldCodec& CodecOf<float>();
extern template const FieldCodec& CodecOf<double>();
extern template const FieldCodec& CodecOf<std::string>();
extern template const FieldCodec& CodecOf<Json>();
extern template const FieldCodec& CodecOf<std::vector<int>>();
extern template const FieldCodec& CodecOf<std::vector<float>>();
extern template const FieldCodec& CodecOf<std::vector<std::string>>();

template <class T>
void ReadValue(const Json& j, T& v, ReadContext& c) {
    CodecOf<T>().read(j, &v, c);
}

template <class T>
Json WriteValue(const T& v, WriteContext& c) {
    return CodecOf<T>().write(&v, c);
}

template <class T>
void ReadRecord(const Json& j, T& v, ReadContext& c) {
    ReadRecordFields(j, &v, &VisitFieldsOf<T>, c);
}

template <class T>
Json WriteRecord(const T& v, WriteContext& c) {
    return WriteRecordFields(&v, &VisitFieldsOf<T>, c);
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

// Outside texts above these are refused before anything is built: far above any file the game reads (the
// largest shipped asset is a few megabytes), low enough that a hostile one cannot stall the main loop.
inline constexpr std::size_t kMaxJsonTextSize = std::size_t{64} << 20;
inline constexpr std::size_t kMaxJsonMembers = std::size_t{1} << 20;  // object members in one text

// Parses a text; one that is no JSON, nests deeper than JsonMaxDepth, holds a number out of range or is
// above the two limits is a FieldError naming the asset. No exception of the JSON library leaves. Objects
// keep the text's key order; a text of many keys costs about n log n, not n squared.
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

// A document's text, printed once in Json.cpp (so callers do not instantiate the library's printer):
// `indent` as the library's own; invalid UTF-8 fails, or is replaced when `replaceInvalidUtf8`.
std::string JsonText(const Json& j, int indent = -1, bool replaceInvalidUtf8 = false);
// The text of a value written by `codec` (a default WriteContext); the document lives only in Json.cpp.
std::string WrittenJsonText(const void* value, const FieldCodec& codec, int indent, bool replaceInvalidUtf8);

template <class T>
std::string ToJsonText(const T& v, int indent = -1) {
    return WrittenJsonText(&v, CodecOf<T>(), indent, false);
}

}  // namespace Engine
