/*
 * Checks how JSON text fills structs and is written back, and how enum names convert. Local types
 * list their members through the field macros; FromJsonText fills them and ToJsonText writes them
 * out. ParseJson and TryParseJson are tested beneath that layer for depth, size, member count and
 * key order: the first throws FieldError, the second returns an empty optional and fills in a
 * reason. The depth limit outlasts the call that sets it, so a test that moves it has to put it
 * back.
 */
#include <gtest/gtest.h>

#include "engine/base/Json.h"

using namespace Engine;

namespace {
// Patty is 7 rather than 2, so code that confused a name's position with its value would fail
// here.
ENGINE_ENUM(EKind, int, (None, 0), (Bun, 1), (Patty, 7))

struct Inner {
    int count = 0;
    ENGINE_FIELDS(Inner, count)
};
// Several initializers are not zero, which lets a test tell a field that was left alone from one
// that was cleared.
struct Record {
    std::string name = "x";
    int level = 1;
    long long ticks = 0;
    float speed = 0.5f;
    bool on = false;
    EKind kind = EKind::None;
    std::vector<int> values;
    std::vector<Inner> inners;
    Inner one;
    ENGINE_FIELDS(Record, name, level, ticks, speed, on, kind, values, inners, one)
};
struct Derived : Record {
    int extra = 5;
    ENGINE_FIELDS_BASE(Derived, Record, extra)
};
}  // namespace

TEST(Json, ReadsTolerantlyAndKeepsDefaults) {
    // 3.0 fits an int because it has no fraction, and a whole 2 fits a float. The unknown key is
    // skipped, and the absent name keeps its initializer.
    auto r = FromJsonText<Record>(R"({"level": 3.0, "speed": 2, "kind": "Patty", "values": [1, 2.0],
                                      "inners": [{"count": 4}], "unknown": true, "ticks": 639080424000000000})");
    EXPECT_EQ(r.name, "x");
    EXPECT_EQ(r.level, 3);
    EXPECT_FLOAT_EQ(r.speed, 2);
    EXPECT_EQ(r.kind, EKind::Patty);
    EXPECT_EQ(r.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(r.inners.at(0).count, 4);
    EXPECT_EQ(r.ticks, 639080424000000000LL);
}

TEST(Json, WrongKindsAreErrorsNamingTheField) {
    struct Case {
        const char* text;
        const char* expect;
    };
    // The expected text is only part of the message. 99999999999 is valid JSON but does not fit
    // the int field, while 1e309 is beyond the largest double (about 1.8e308) and is refused as
    // JSON instead of becoming infinity.
    const Case cases[] = {
        {R"({"level": "3"})", "field 'level': expected a number, got a string"},
        {R"({"level": 1.5})", "field 'level': expected a whole number"},
        {R"({"on": 1})", "field 'on': expected a bool"},
        {R"({"kind": "Cheese"})", "field 'kind': unknown enum name 'Cheese'"},
        {R"({"inners": [{"count": []}]})", "field 'inners[0].count'"},
        {R"({"level": 99999999999})", "integer out of range"},
        {R"([1])", "expected an object"},
        {R"({"level": )", "not valid JSON"},
        {R"({"level": 1e309})", "not valid JSON"},
        {R"({"level": -1e309})", "not valid JSON"},
    };
    for (auto& c : cases) {
        try {
            FromJsonText<Record>(c.text, {.asset = "records/r"});
            // Reached only when nothing was thrown; without it, a bad text that was accepted would
            // pass unnoticed.
            ADD_FAILURE() << c.text;
        } catch (const FieldError& e) {
            std::string m = e.what();
            EXPECT_NE(m.find("records/r"), std::string::npos) << m;
            EXPECT_NE(m.find(c.expect), std::string::npos) << m;
        }
    }
}

TEST(Json, OutsideTextNestedTooDeepIsRefusedBeforeAnythingReadsIt) {
    // Both texts are balanced, so their depth is the only ground for refusing them.
    const std::string deepArray = std::string(200000, '[') + std::string(200000, ']');
    std::string deepObject;  // filled below
    for (int i = 0; i < 20000; ++i) deepObject += R"({"a":)";
    deepObject += "1" + std::string(20000, '}');
    // The cast gives both pointers the same type; the braced list could not deduce one from a
    // const and a non-const pointer.
    for (const std::string* text : {&deepArray, static_cast<const std::string*>(&deepObject)}) {
        try {
            ParseJson(*text, "cloud record");
            ADD_FAILURE() << "a deep text was read";
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find("cloud record: not read: nested deeper than 128 levels"),
                      std::string::npos)
                << e.what();
        }
    }
    // The limit itself reads; one more level does not; the setting moves it.
    EXPECT_NO_THROW(ParseJson(std::string(128, '[') + std::string(128, ']'), "x"));
    EXPECT_THROW(ParseJson(std::string(129, '[') + std::string(129, ']'), "x"), FieldError);
    SetJsonMaxDepth(200);
    EXPECT_NO_THROW(ParseJson(std::string(200, '[') + std::string(200, ']'), "x"));
    // Zero brings back the default, so the limit of 200 does not leak into later tests.
    SetJsonMaxDepth(0);
    EXPECT_EQ(JsonMaxDepth(), kDefaultJsonMaxDepth);
    std::string why;
    EXPECT_FALSE(TryParseJson(deepArray, "row", &why).has_value());
    EXPECT_NE(why.find("row: not read"), std::string::npos);
}

TEST(Json, WritesInDeclaredOrderWithBaseFieldsFirst) {
    Derived d;
    d.kind = EKind::Bun;
    // Written as a double, 0.1f would come out as 0.10000000149011612; the expected 0.1 is the
    // short form that still reads back as the same float.
    d.speed = 0.1f;
    EXPECT_EQ(ToJsonText(d),
              R"({"name":"x","level":1,"ticks":0,"speed":0.1,"on":false,"kind":"Bun","values":[],"inners":[],)"
              R"("one":{"count":0},"extra":5})");
    auto back = FromJsonText<Derived>(ToJsonText(d));
    EXPECT_EQ(back.kind, EKind::Bun);
    EXPECT_EQ(back.extra, 5);
}

TEST(Enum, NamesBothWaysAndCaseRules) {
    // The count is of names, not of the value range. A value without a name prints as its number,
    // but EnumParse refuses digits; only EnumParseNameOrNumber takes them, spaces around them
    // included.
    EXPECT_EQ(EnumCount<EKind>(), 3u);
    EXPECT_EQ(EnumName(EKind::Patty), "Patty");
    EXPECT_EQ(EnumName(static_cast<EKind>(99)), "99");
    EXPECT_EQ(EnumParse<EKind>("patty"), std::nullopt);
    EXPECT_EQ(EnumParse<EKind>("patty", true), EKind::Patty);
    EXPECT_EQ(EnumParse<EKind>("7"), std::nullopt);
    EXPECT_EQ(EnumParseNameOrNumber<EKind>(" 7 "), EKind::Patty);
}

TEST(Json, ParsedObjectsKeepTheTextsOrderAndTakeARepeatedKeysLaterValueInItsFirstPlace) {
    // Small objects are searched, large ones indexed: both sides of the switch, and repeats across it.
    std::string wide = "{";
    // Keys run down from k39 to k0, so sorting them would show. The repeats of k3 and k39 below
    // must keep their early places and take the new values, while z goes last.
    for (int i = 0; i < 40; ++i) wide += "\"k" + std::to_string(39 - i) + "\":" + std::to_string(i) + ",";
    wide += R"("k3":"again","k39":[1,{"b":2,"a":1,"b":3}],"z":null})";
    const char* texts[] = {
        R"({"b":1,"a":2,"b":3})",
        R"([{"x":1},{"y":[true,false,null]},"s",1.5,-2,18446744073709551615])",
        R"({"a":{"a":{"a":{}}},"":[],"\u00e9":"\ud83d\ude00"})",
        R"("plain")",
        R"(7)",
        wide.c_str(),
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const Json ours = ParseJson(text, "x");
        const Json library = Json::parse(text);
        EXPECT_EQ(ours.dump(), library.dump()) << "same values in the same order";
    }
}

TEST(Json, TextsAboveTheSizeOrMemberLimitAreRefusedNamingTheLimit) {
    std::string many = "{";
    // The loop runs through the limit itself and so writes one member too many; the last comma
    // then becomes the closing brace.
    for (std::size_t i = 0; i <= kMaxJsonMembers; ++i) many += "\"" + std::to_string(i) + "\":0,";
    many.back() = '}';
    std::string why;
    EXPECT_FALSE(TryParseJson(many, "remote configuration", &why).has_value());
    EXPECT_NE(why.find("remote configuration: not read: more than 1048576 object members"), std::string::npos) << why;
    // The last comma followed by a quote starts the final member, so cutting there drops that
    // member and the brace together.
    many.resize(many.rfind(",\""));  // one member fewer: the limit itself reads
    many += "}";
    const Json read = ParseJson(many, "x");
    EXPECT_EQ(read.size(), kMaxJsonMembers);
    EXPECT_EQ(read.back(), 0);

    // The two quotes put this text two bytes over the size limit.
    const std::string huge = "\"" + std::string(kMaxJsonTextSize, 'a') + "\"";
    EXPECT_FALSE(TryParseJson(huge, "remote configuration", &why).has_value());
    EXPECT_NE(why.find("bytes, above the limit of"), std::string::npos) << why;
}
