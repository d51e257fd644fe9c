/*
 * Moves data between JSON text, the Json tree and typed values. Text is parsed by a bounded
 * builder that limits size, nesting and member count, and failures come out as FieldError. Typed
 * reads go through codecs and field visitors, which push each field name or array index onto the
 * context's path before going down and pop it afterwards, so that a failure names the exact place.
 * Writing runs the same visitors the other way, building a tree that is then dumped as text. The
 * nesting limit is shared by all parses, and JsonBox at the end owns a Json on the heap.
 */
#include "engine/base/Json.h"
#include "engine/base/JsonBox.h"

#include <array>
#include <atomic>
#include <cctype>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/StaticReset.h"

namespace Engine {

std::string ReadContext::Where() const {
    std::string out;
    // Index parts carry their own brackets and take no dot: "items", "[2]", "name" become
    // items[2].name.
    for (auto& p : path) {
        if (!out.empty() && !p.empty() && p[0] != '[') out += '.';
        out += p;
    }
    return out;
}

// Throws on every path, so callers use it as the end of a branch and return nothing after it. The
// message is built from the path as it stands, before unwinding.
void ReadContext::Fail(const std::string& what) const {
    std::string msg = asset.empty() ? std::string("json") : asset;
    if (!path.empty()) msg += ": field '" + Where() + "'";
    msg += ": " + what;
    throw FieldError(msg);
}

const char* JsonKindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::string: return "a string";
        case Json::value_t::boolean: return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::binary: return "binary";
        case Json::value_t::discarded: return "discarded";
    }
    return "?";
}

bool ReadBool(const Json& j, ReadContext& c) {
    if (!j.is_boolean()) c.Fail(std::string("expected a bool, got ") + JsonKindName(j));
    return j.get<bool>();
}

namespace {
// A float where an integer is declared: whole and inside [min, max], or a FieldError.
double ReadWholeFloat(const Json& j, ReadContext& c, double min, double max) {
    double d = j.get<double>();
    // NaN also fails here, because it differs from its own floor. 3.0 is accepted as 3, while 3.5
    // is refused.
    if (std::floor(d) != d) c.Fail("expected a whole number, got " + j.dump());
    if (d < min || d > max) c.Fail("integer out of range");
    return d;
}
}  // namespace

std::int64_t ReadSigned(const Json& j, ReadContext& c, std::int64_t min, std::int64_t max) {
    if (j.is_number_integer()) {
        // The library counts unsigned values as integers too, so they are split off first.
        // Comparing as unsigned keeps a value of 2^63 or more from turning negative before the
        // range check.
        if (j.is_number_unsigned()) {
            auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(max)) c.Fail("integer out of range");
            return static_cast<std::int64_t>(u);
        }
        auto s = j.get<std::int64_t>();
        if (s < min || s > max) c.Fail("integer out of range");
        return s;
    }
    if (j.is_number_float())
        return static_cast<std::int64_t>(ReadWholeFloat(j, c, static_cast<double>(min), static_cast<double>(max)));
    c.Fail(std::string("expected a number, got ") + JsonKindName(j));
}

std::uint64_t ReadUnsigned(const Json& j, ReadContext& c, std::uint64_t max) {
    if (j.is_number_integer()) {
        if (j.is_number_unsigned()) {
            auto u = j.get<std::uint64_t>();
            if (u > max) c.Fail("integer out of range");
            return u;
        }
        auto s = j.get<std::int64_t>();
        // The negative test comes before the cast, which would turn -1 into a huge unsigned
        // number.
        if (s < 0 || (s > 0 && static_cast<std::uint64_t>(s) > max)) c.Fail("integer out of range");
        return static_cast<std::uint64_t>(s);
    }
    if (j.is_number_float()) return static_cast<std::uint64_t>(ReadWholeFloat(j, c, 0, static_cast<double>(max)));
    c.Fail(std::string("expected a number, got ") + JsonKindName(j));
}

double ReadNumber(const Json& j, ReadContext& c) {
    if (!j.is_number()) c.Fail(std::string("expected a number, got ") + JsonKindName(j));
    return j.get<double>();
}

void ReadString(const Json& j, std::string& v, ReadContext& c) {
    // Null reads as an empty string, replacing whatever the field held.
    if (j.is_null()) {
        v.clear();
        return;
    }
    if (!j.is_string()) c.Fail(std::string("expected a string, got ") + JsonKindName(j));
    v = j.get_ref<const std::string&>();
}

// Has two results: a pointer to the name when the value is a string, or nullptr with `number` set
// when it is an integer. The pointer refers to the text inside `j` and lives no longer than that
// value.
const std::string* ReadEnumText(const Json& j, ReadContext& c, std::int64_t& number) {
    if (j.is_string()) return &j.get_ref<const std::string&>();
    if (j.is_number_integer()) {
        number = j.get<std::int64_t>();
        return nullptr;
    }
    c.Fail(std::string("expected an enum name, got ") + JsonKindName(j));
}

void FailUnknownEnum(const std::string& name, ReadContext& c) { c.Fail("unknown enum name '" + name + "'"); }

std::size_t ReadArraySize(const Json& j, ReadContext& c) {
    // Null counts as an empty array, so a caller that sizes its container from this needs no case
    // of its own.
    if (j.is_null()) return 0;
    if (!j.is_array()) c.Fail(std::string("expected an array, got ") + JsonKindName(j));
    return j.size();
}

const Json& ArrayElement(const Json& j, std::size_t i) { return j[i]; }

std::string ArrayIndexName(std::size_t i) { return "[" + std::to_string(i) + "]"; }

bool IsJsonNull(const Json& j) { return j.is_null(); }

bool BeginJsonMembers(const Json& j, ReadContext& c) {
    // False means null, with nothing to read; anything else that is not an object fails.
    if (j.is_null()) return false;
    if (!j.is_object()) c.Fail(std::string("expected an object, got ") + JsonKindName(j));
    return true;
}

// Walks an object for a container whose type is hidden behind `map`; the callback knows the real
// type and stores the value. The path holds the key while the callback runs, so its failures name
// the member.
void ReadJsonMembers(const Json& j, ReadContext& c, void* map,
                     void (*member)(void* map, const std::string& key, const Json& value, ReadContext& c)) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        c.path.push_back(it.key());
        member(map, it.key(), *it, c);
        c.path.pop_back();
    }
}

namespace {

// Reads the record's fields by looking each one up in the object, so the order of members in the
// text does not matter.
struct FieldReader final : FieldVisitor {
    FieldReader(const Json& j, ReadContext& c) : j(j), c(c) {}
    const Json& j;
    ReadContext& c;
    std::size_t matched = 0;
    void Field(const char* name, void* field, const FieldCodec& codec) override {
        auto it = j.find(name);
        // A missing member leaves the field as it was, so defaults set before the read survive.
        if (it == j.end()) return;
        // Counted so that ReadRecordFields can tell, without comparing names, whether the object
        // had members nobody asked for.
        ++matched;
        c.path.emplace_back(name);
        codec.read(*it, field, c);
        c.path.pop_back();
    }
};

struct FieldWriter final : FieldVisitor {
    FieldWriter(Json& out, WriteContext& c) : out(out), c(c) {}
    Json& out;
    WriteContext& c;
    void Field(const char* name, void* field, const FieldCodec& codec) override { out[name] = codec.write(field, c); }
};

// Collects names without touching the fields. It stores views, so the name texts must outlive the
// list.
struct FieldNames final : FieldVisitor {
    std::vector<std::string_view> names;
    void Field(const char* name, void*, const FieldCodec&) override { names.emplace_back(name); }
};

// Fails naming the first member of `j` that is not in `names`.
void CheckUnknownFields(const Json& j, const std::vector<std::string_view>& names, ReadContext& c) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (auto n : names) known = known || n == it.key();
        if (!known) {
            // The path is not popped because Fail throws.
            c.path.push_back(it.key());
            c.Fail("unknown field");
        }
    }
}

}  // namespace

void ReadRecordFields(const Json& j, void* record, VisitFieldsFn visit, ReadContext& c) {
    // A null leaves the whole record unchanged.
    if (j.is_null()) return;
    if (!j.is_object()) c.Fail(std::string("expected an object, got ") + JsonKindName(j));
    FieldReader r{j, c};
    visit(record, r);
    // Keys in an object are unique, so when each field is visited once, equal counts mean that
    // every member was known. Only on a mismatch is the record visited again, this time for its
    // names, to find the member to blame.
    if (c.strictUnknown && r.matched != j.size()) {
        FieldNames names;
        visit(record, names);
        CheckUnknownFields(j, names.names, c);
    }
}

Json WriteRecordFields(const void* record, VisitFieldsFn visit, WriteContext& c) {
    Json out = Json::object();
    FieldWriter w{out, c};
    // The visitor signature serves reading as well, so it takes a mutable record. FieldWriter only
    // passes the field to codec.write, which takes it as const.
    visit(const_cast<void*>(record), w);
    return out;
}

// A negative indent puts everything on one line. In strict mode the library throws on invalid
// UTF-8; in replace mode it writes the Unicode replacement character instead.
std::string JsonText(const Json& j, int indent, bool replaceInvalidUtf8) {
    return j.dump(indent, ' ', false,
                  replaceInvalidUtf8 ? Json::error_handler_t::replace : Json::error_handler_t::strict);
}

std::string WrittenJsonText(const void* value, const FieldCodec& codec, int indent, bool replaceInvalidUtf8) {
    WriteContext c;
    return JsonText(codec.write(value, c), indent, replaceInvalidUtf8);
}

// Round brackets matter in these makers: with braces the library can pick its initializer-list
// constructor and wrap the value in an array.
Json JsonNull() { return Json(nullptr); }
Json JsonFromBool(bool v) { return Json(v); }
Json JsonFromSigned(std::int64_t v) { return Json(v); }
Json JsonFromUnsigned(std::uint64_t v) { return Json(v); }
Json JsonFromDouble(double v) { return Json(v); }
Json JsonFromText(std::string_view v) { return Json(std::string(v)); }
void AssignJson(Json& to, const Json& from) { to = from; }
Json JsonCopy(const Json& from) { return from; }

Json JsonArrayOf(const void* container, std::size_t n,
                 Json (*element)(const void* container, std::size_t i, WriteContext& c), WriteContext& c) {
    // Starts as an array rather than null, so an empty container is written as [].
    Json out = Json::array();
    for (std::size_t i = 0; i < n; ++i) out.push_back(element(container, i, c));
    return out;
}

// `walk` is the caller's iteration state, which `next` advances by one entry per call. Each call
// must point `key` at a string that stays alive until the value is stored, since it is
// dereferenced right after the call.
Json JsonObjectOf(void* walk, std::size_t n, Json (*next)(void* walk, const std::string*& key, WriteContext& c),
                  WriteContext& c) {
    Json out = Json::object();
    for (std::size_t i = 0; i < n; ++i) {
        const std::string* key = nullptr;
        Json value = next(walk, key, c);
        out[*key] = std::move(value);
    }
    return out;
}

// Elements of a bool vector are no addressable bools: read and written one by one.
const FieldCodec& BoolVectorCodec() {
    static constexpr FieldCodec codec{[](const Json& j, void* field, ReadContext& c) {
                                          auto& v = *static_cast<std::vector<bool>*>(field);
                                          const std::size_t n = ReadArraySize(j, c);
                                          v.clear();
                                          // Every element starts as false, and the size is fixed
                                          // before reading so that v[i] can be assigned through
                                          // the vector's proxy.
                                          v.resize(n);
                                          for (std::size_t i = 0; i < n; ++i) {
                                              c.path.push_back(ArrayIndexName(i));
                                              v[i] = ReadBool(j[i], c);
                                              c.path.pop_back();
                                          }
                                      },
                                      [](const void* field, WriteContext&) {
                                          Json out = Json::array();
                                          for (bool e : *static_cast<const std::vector<bool>*>(field))
                                              out.push_back(Json(e));
                                          return out;
                                      }};
    return codec;
}

// Explicit instantiations, so the code of these codecs is generated in this unit.
template const FieldCodec& CodecOf<bool>();
template const FieldCodec& CodecOf<int>();
template const FieldCodec& CodecOf<std::int64_t>();
template const FieldCodec& CodecOf<float>();
template const FieldCodec& CodecOf<double>();
template const FieldCodec& CodecOf<std::string>();
template const FieldCodec& CodecOf<Json>();
template const FieldCodec& CodecOf<std::vector<int>>();
template const FieldCodec& CodecOf<std::vector<float>>();
template const FieldCodec& CodecOf<std::vector<std::string>>();

Json FloatToJson(float f) {
    // to_chars would write "inf" or "nan" here, so such values skip the text step; the library
    // dumps them as null.
    if (!std::isfinite(f)) return Json(static_cast<double>(f));
    std::array<char, 32> buf{};
    // Widening 0.1f directly gives 0.10000000149011612. Going through the shortest float text
    // "0.1" and reading that as a double stores 0.1, so the output keeps the short form.
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), f);
    double d = 0;
    std::from_chars(buf.data(), res.ptr, d);
    return Json(d);
}

namespace {
// Atomic because the limit can be changed while another thread parses.
std::atomic<std::size_t> g_maxDepth{kDefaultJsonMaxDepth};
StaticReset depthReset{[] { g_maxDepth = kDefaultJsonMaxDepth; }};

// The tree builder of outside text. It refuses a value nested deeper than the limit before it is built
// (every reader of a value recurses, and a deep enough text would overflow the stack) and a text of more
// object members than kMaxJsonMembers. The library's own builder looks each key up in its object by a
// linear search, so an object of n keys costs n squared; here an object past a few keys gets a hash index
// of its keys while it is built. Keys keep the text's order; a repeated key takes the later value in the
// first one's place, as the library does.
class BoundedBuilder {
public:
    BoundedBuilder(Json& out, std::size_t limit) : limit(limit), root_(out) {}
    // A copy taken when parsing starts, so the limit enforced and the one named in the error agree
    // even if the global changes meanwhile.
    std::size_t limit;
    std::size_t depth = 0;
    // A handler that returns false stops the parser, which then reports plain failure. This flag
    // and the next tell ParseJson which limit was the cause.
    bool tooDeep = false;
    bool tooManyMembers = false;
    std::string error;

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(Json::number_integer_t v) { return Put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(v); }
    bool string(Json::string_t& v) { return Put(std::move(v)); }
    bool binary(Json::binary_t& v) { return Put(Json::binary(std::move(v))); }
    bool key(Json::string_t& k) {
        // Counts over the whole text, not per object, and counts repeated keys too.
        if (++members_ > kMaxJsonMembers) {
            tooManyMembers = true;
            return false;
        }
        Open& top = open_.back();
        auto& entries = top.value->get_ref<Json::object_t&>();
        // The object type is a vector of pairs whose own insertion searches for the key first.
        // Appending through the base class skips that search, which makes the duplicate check
        // below this method's duty.
        auto& base = static_cast<std::vector<std::pair<const std::string, Json>>&>(entries);
        // The index is built once, when the 17th key arrives, from the 16 entries already stored.
        // It maps a key to its position rather than to a pointer, because the vector moves its
        // entries as it grows.
        if (!top.index && entries.size() >= kIndexFrom) {
            top.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
            top.index->reserve(entries.size() * 2);
            for (std::size_t i = 0; i < base.size(); ++i) top.index->emplace(base[i].first, i);
        }
        if (top.index) {
            // The position recorded is the one the new entry will take, so this must run before
            // the append below. The index copies the key here, which leaves `k` free to be moved
            // there.
            auto [it, added] = top.index->emplace(k, entries.size());
            if (!added) {
                // A repeated key: the slot points at the first entry, and the value that follows
                // overwrites it.
                slot_ = &base[it->second].second;
                return true;
            }
        } else {
            for (auto& e : base)
                if (e.first == k) {
                    slot_ = &e.second;
                    return true;
                }
        }
        // The null is a placeholder until the value arrives through Place.
        base.emplace_back(std::move(k), nullptr);
        // Must be taken after the append, which may move the entries. It is used for the very next
        // value, before this object can grow again.
        slot_ = &base.back().second;
        return true;
    }
    bool start_object(std::size_t) {
        // Checked before anything is created, so a container beyond the limit never enters the
        // tree.
        if (!Deeper()) return false;
        Json* made = Place(Json::object());
        open_.push_back({made, nullptr});
        return true;
    }
    bool end_object() {
        --depth;
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        if (!Deeper()) return false;
        Json* made = Place(Json::array());
        open_.push_back({made, nullptr});
        return true;
    }
    bool end_array() {
        --depth;
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        // The library quotes what it last read, which can be the whole text: a log line keeps its start.
        error = e.what();
        if (error.size() > 240) error = error.substr(0, 240) + "...";
        return false;
    }

private:
    // Objects below this many keys are searched; a hash index costs more than it saves there.
    static constexpr std::size_t kIndexFrom = 16;
    // A container still being filled. The pointer stays valid because its parent cannot gain
    // another element or member until this one is closed and popped.
    struct Open {
        Json* value;
        // Stays null for arrays and for objects with few keys.
        std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;
    };

    bool Deeper() {
        // The limit itself is allowed: with limit 2, [[1]] passes and [[[1]]] stops at the third
        // bracket. Scalars add no depth.
        if (++depth <= limit) return true;
        tooDeep = true;
        return false;
    }
    // Where the next value goes: the root, the open array's end, or the open object's member slot.
    Json* Place(Json&& v) {
        // Nothing is open, so this is the top-level value, which may also be a plain scalar.
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& top = *open_.back().value;
        if (top.is_array()) {
            auto& items = top.get_ref<Json::array_t&>();
            // Appending may move the earlier items, which is harmless because none of them is
            // still open.
            items.push_back(std::move(v));
            return &items.back();
        }
        *slot_ = std::move(v);
        return slot_;
    }
    template <class V>
    bool Put(V&& v) {
        Place(Json(std::forward<V>(v)));
        return true;
    }

    Json& root_;
    std::vector<Open> open_;
    // The member waiting for its value, set by key(). Nested objects overwrite it, but by then the
    // outer value is already placed, and the outer object's next key sets it again.
    Json* slot_ = nullptr;
    std::size_t members_ = 0;
};
}  // namespace

// Zero restores the default and does not mean "no limit". Parses already running keep the limit
// they started with.
void SetJsonMaxDepth(std::size_t depth) { g_maxDepth = depth == 0 ? kDefaultJsonMaxDepth : depth; }
std::size_t JsonMaxDepth() { return g_maxDepth; }

Json ParseJson(std::string_view text, const std::string& asset) {
    const std::string name = asset.empty() ? std::string("json") : asset;
    // Checked before parsing, so an oversized text costs no more than this comparison.
    if (text.size() > kMaxJsonTextSize)
        throw FieldError(name + ": not read: " + std::to_string(text.size()) + " bytes, above the limit of " +
                         std::to_string(kMaxJsonTextSize));
    Json out;
    BoundedBuilder builder(out, g_maxDepth);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::bad_alloc&) {
        // Running out of memory says nothing about the text, so it is passed on and not reported
        // as invalid JSON.
        throw;
    } catch (const std::exception& e) {
        throw FieldError(name + ": not valid JSON: " + e.what());
    }
    // The limit flags come before the test of `ok`, because a parse stopped by a limit also
    // returns false and would otherwise be called invalid JSON.
    if (builder.tooDeep)
        throw FieldError(name + ": not read: nested deeper than " + std::to_string(builder.limit) + " levels");
    if (builder.tooManyMembers)
        throw FieldError(name + ": not read: more than " + std::to_string(kMaxJsonMembers) + " object members");
    if (!ok)
        throw FieldError(name +
                         ": not valid JSON: " + (builder.error.empty() ? std::string("parse error") : builder.error));
    return out;
}

std::optional<Json> TryParseJson(std::string_view text, const std::string& asset, std::string* error) {
    try {
        return ParseJson(text, asset);
    } catch (const FieldError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// Rethrows a library exception as a FieldError with the asset and path. A throw skips the pops in
// the readers, so the path can still name the field being read.
void MapLibraryError(const std::exception& e, const ReadContext& c) { c.Fail(e.what()); }

namespace {
// Finds one component by position in an array or by key in an object. Elements past the ones asked
// for are ignored. A component that is present but not a number, null included, fails even when it
// is optional.
float ReadComponent(const Json& j, const char* key, std::size_t index, bool required, ReadContext& c, float dflt) {
    const Json* e = nullptr;
    if (j.is_array()) {
        if (index < j.size()) e = &j[index];
    } else {
        auto it = j.find(key);
        if (it != j.end()) e = &*it;
    }
    if (!e) {
        if (required) c.Fail(std::string("missing component '") + key + "'");
        return dflt;
    }
    if (!e->is_number()) c.Fail(std::string("expected a number for '") + key + "', got " + JsonKindName(*e));
    return static_cast<float>(e->get<double>());
}
// Runs before the components are read, so that a scalar is reported as the wrong kind of value and
// not as a missing component.
void RequireShape(const Json& j, ReadContext& c) {
    if (!j.is_array() && !j.is_object()) c.Fail(std::string("expected an array or object, got ") + JsonKindName(j));
}
}  // namespace

// Accepts [1, 2] as well as {"x": 1, "y": 2}; Write produces the object form.
void JsonCodec<Vector2>::Read(const Json& j, Vector2& v, ReadContext& c) {
    RequireShape(j, c);
    v.x = ReadComponent(j, "x", 0, true, c, 0);
    v.y = ReadComponent(j, "y", 1, true, c, 0);
}
Json JsonCodec<Vector2>::Write(const Vector2& v, WriteContext&) {
    Json o = Json::object();
    o["x"] = FloatToJson(v.x);
    o["y"] = FloatToJson(v.y);
    return o;
}
void JsonCodec<Vector3>::Read(const Json& j, Vector3& v, ReadContext& c) {
    RequireShape(j, c);
    v.x = ReadComponent(j, "x", 0, true, c, 0);
    v.y = ReadComponent(j, "y", 1, true, c, 0);
    // The third component is optional, so a two-element array reads as a point with z = 0.
    v.z = ReadComponent(j, "z", 2, false, c, 0);
}
Json JsonCodec<Vector3>::Write(const Vector3& v, WriteContext&) {
    Json o = Json::object();
    o["x"] = FloatToJson(v.x);
    o["y"] = FloatToJson(v.y);
    o["z"] = FloatToJson(v.z);
    return o;
}
void JsonCodec<Color>::Read(const Json& j, Color& v, ReadContext& c) {
    RequireShape(j, c);
    v.r = ReadComponent(j, "r", 0, true, c, 1);
    v.g = ReadComponent(j, "g", 1, true, c, 1);
    v.b = ReadComponent(j, "b", 2, true, c, 1);
    // Alpha may be left out and then becomes 1. The other three are required, so their default of
    // 1 is not used.
    v.a = ReadComponent(j, "a", 3, false, c, 1);
}
Json JsonCodec<Color>::Write(const Color& v, WriteContext&) {
    Json o = Json::object();
    o["r"] = FloatToJson(v.r);
    o["g"] = FloatToJson(v.g);
    o["b"] = FloatToJson(v.b);
    o["a"] = FloatToJson(v.a);
    return o;
}

bool EnumNameEquals(std::string_view a, std::string_view b, bool ignoreCase) {
    if (a.size() != b.size()) return false;
    if (!ignoreCase) return a == b;
    // Compares byte by byte. The cast to unsigned char is needed because tolower is undefined for
    // negative char values.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The whole text must be one number apart from surrounding spaces: " 12 " gives 12, while "12x",
// blank text and values too big for long long return false. Use `out` only when the result is
// true, since "12x" still stores 12 before the leftover is noticed.
bool ParseEnumNumber(std::string_view text, long long& out) {
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    if (b == e) return false;
    auto s = text.substr(b, e - b);
    // from_chars does not accept a leading plus. A lone "+" leaves nothing to parse and returns
    // false.
    if (s[0] == '+') s.remove_prefix(1);
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

}  // namespace Engine

namespace Engine {

// A box holds a Json at all times, null by default, and the copy operations rely on this when they
// dereference the pointer without a check.
JsonBox::JsonBox() : value_(std::make_unique<Json>()) {}
JsonBox::JsonBox(Json value) : value_(std::make_unique<Json>(std::move(value))) {}
JsonBox::JsonBox(const JsonBox& other) : value_(std::make_unique<Json>(*other.value_)) {}
JsonBox::JsonBox(JsonBox&& other) noexcept : value_(std::move(other.value_)) {
    // The moved-from box gets a fresh null value, so it can still be copied or assigned.
    other.value_ = std::make_unique<Json>();
}
JsonBox& JsonBox::operator=(const JsonBox& other) {
    // Assigns into the existing Json and keeps its allocation, so the held value stays at the same
    // address.
    if (this != &other) *value_ = *other.value_;
    return *this;
}
JsonBox& JsonBox::operator=(JsonBox&& other) noexcept {
    // Swapping allocates nothing and leaves both boxes filled; the source ends up with this box's
    // old value.
    if (this != &other) value_.swap(other.value_);
    return *this;
}
// Defaulted here, where Json is a complete type, as the deleter of unique_ptr requires.
JsonBox::~JsonBox() = default;

}  // namespace Engine
