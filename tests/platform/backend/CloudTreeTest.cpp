/*
 * Tests the tree of JSON values kept in a database file: values are written at a path and can be
 * read at that path, above it or below it. The cases cover merging into stored values, replacing
 * whole branches, dropping empty objects, refusing bad keys and the version number that lets
 * another connection notice a write. Results are compared as exact text, so member order is part
 * of what is checked.
 */
#include <gtest/gtest.h>

#include "engine/db/Database.h"
#include "engine/testing/TestWorld.h"
#include "platform/backend/CloudTree.h"

using namespace Platform::Backend;
using Engine::Json;

namespace {

class CloudTreeTest : public ::testing::Test {
protected:
    Engine::TestWorld world;
    Engine::Db::Database db{world.dataDir() / "cloud.db"};
    CloudTree tree{db};

    // Dereferences the parse result unchecked, so it is for valid paths only.
    static BackendPath P(const char* s) { return *BackendPath::Parse(s); }
    // The marker keeps a missing node apart from stored values, whose text is always JSON.
    std::string Raw(const char* path) { return tree.ReadRaw(P(path)).value_or("<none>"); }
};

TEST_F(CloudTreeTest, ReadsAtAboveAndBelowAStoredNode) {
    tree.Write(P("NEW/DATA/u1"), Json::parse(R"({"ID":"vx_1","UserData":"{\"id\":5}","Version":2})"));
    tree.Write(P("NEW/HASH/u1"), Json::parse(R"({"localId":"vx_1","hash":"d~vx_1~5~false"})"));
    // The written text comes back as written, member order included.
    EXPECT_EQ(Raw("NEW/DATA/u1"), R"({"ID":"vx_1","UserData":"{\"id\":5}","Version":2})");
    EXPECT_EQ(Raw("NEW/DATA/u1/Version"), "2");
    EXPECT_EQ(Raw("NEW/HASH/u1/hash"), R"("d~vx_1~5~false")");
    // Two separately written nodes are put together under their common parent, DATA before HASH as
    // they were written.
    EXPECT_EQ(Raw("NEW"), R"({"DATA":{"u1":{"ID":"vx_1","UserData":"{\"id\":5}","Version":2}},)"
                          R"("HASH":{"u1":{"localId":"vx_1","hash":"d~vx_1~5~false"}}})");
    EXPECT_EQ(Raw("NEW/DATA/u2"), "<none>");
    EXPECT_EQ(Raw("NEW/DATA/u1/Missing/deeper"), "<none>");
    // ID holds a text, so nothing can lie below it: the read finds no node and does not fail.
    EXPECT_EQ(Raw("NEW/DATA/u1/ID/inside_a_text"), "<none>");
}

// These keys sort right around "a/b/", so a range over the children of a/b that is off by one byte
// would read or delete a neighbour.
TEST_F(CloudTreeTest, SiblingsThatShareAPrefixStayApart) {
    tree.Write(P("a/b"), 1);
    tree.Write(P("a/b-c"), 2);  // '-' sorts before '/'
    tree.Write(P("a/b0"), 3);   // '0' is the byte after '/'
    tree.Write(P("a/bz"), 4);
    tree.Write(P("a/b/x"), 5);  // replaces the number at a/b with an object
    EXPECT_EQ(Raw("a/b"), R"({"x":5})");
    tree.Remove(P("a/b"));
    // Removing a/b took x with it and left the three neighbours alone.
    EXPECT_EQ(Raw("a"), R"({"b-c":2,"b0":3,"bz":4})");
}

TEST_F(CloudTreeTest, WritesInsideAStoredNodeKeepTheRest) {
    tree.Write(P("users/42"), Json::parse(R"({"asset":{"gem":5,"lives":3},"temp":{}})"));
    EXPECT_EQ(Raw("users/42"), R"({"asset":{"gem":5,"lives":3}})");  // empty objects are not kept
    tree.Write(P("users/42/asset/gem"), 7);
    tree.Write(P("users/42/progress/level"), 3);
    EXPECT_EQ(Raw("users/42"), R"({"asset":{"gem":7,"lives":3},"progress":{"level":3}})");
    tree.Remove(P("users/42/asset/lives"));
    tree.Remove(P("users/42/asset/gem"));  // leaves "asset" empty: it goes too
    EXPECT_EQ(Raw("users/42"), R"({"progress":{"level":3}})");
    tree.Remove(P("users/42/progress/level/nothing/here"));
    EXPECT_EQ(Raw("users/42"), R"({"progress":{"level":3}})");
    // Writing null removes progress, the last member, so users/42 and then the root vanish too.
    tree.Write(P("users/42/progress"), nullptr);
    EXPECT_EQ(Raw("users/42"), "<none>");
    EXPECT_EQ(Raw(""), "<none>");
}

TEST_F(CloudTreeTest, AWriteAboveStoredNodesReplacesThem) {
    tree.Write(P("ask/fb1/r1"), Json::parse(R"({"t":1})"));
    tree.Write(P("ask/fb1/r2"), Json::parse(R"({"t":2})"));
    tree.Write(P("ask/fb2/r1"), Json::parse(R"({"t":3})"));
    tree.Write(P("ask/fb1"), Json::parse(R"({"r3":{"t":4}})"));
    // fb1 was written last and now follows fb2; r1 and r2 are gone, as a write replaces the whole
    // branch and does not merge.
    EXPECT_EQ(Raw("ask"), R"({"fb2":{"r1":{"t":3}},"fb1":{"r3":{"t":4}}})");
    tree.Write(P(""), Json::parse(R"({"only":true})"));
    EXPECT_EQ(Raw(""), R"({"only":true})");
    EXPECT_EQ(Raw("ask"), "<none>");
}

TEST_F(CloudTreeTest, NullAndEmptyObjectRemoveTheNode) {
    tree.Write(P("x/y"), "text");
    tree.Write(P("x/y"), Json::object());
    EXPECT_EQ(Raw("x"), "<none>");
    // Nulls are dropped first, which empties b, then the outer object, so nothing remains to
    // store.
    tree.Write(P("x/y"), Json::parse(R"({"a":null,"b":{"c":null}})"));
    EXPECT_EQ(Raw("x"), "<none>");
    tree.Write(P("x/list"), Json::parse("[1,null,{}]"));  // arrays are values as they are
    EXPECT_EQ(Raw("x/list"), "[1,null,{}]");
}

// Each key would have to work as a path segment. The bad one may sit deeper in the value, and a
// refused write stores nothing.
TEST_F(CloudTreeTest, KeysInsideAValueMustBeAddressable) {
    for (const char* bad : {R"({"a.b":1})", R"({"ok":{"x/y":1}})", R"({"$k":1})", R"({"":1})"}) {
        EXPECT_THROW(tree.Write(P("n"), Json::parse(bad)), std::invalid_argument) << bad;
    }
    EXPECT_EQ(Raw("n"), "<none>");
}

TEST_F(CloudTreeTest, EveryWriteBumpsTheVersionAndAnotherConnectionSeesIt) {
    Engine::Db::Database other{world.dataDir() / "cloud.db"};
    CloudTree second{other};
    auto v0 = second.Version();
    tree.Write(P("a"), 1);
    tree.Remove(P("nothing"));
    // Two calls, two steps: removing a node that was not there counts as well.
    EXPECT_EQ(second.Version(), v0 + 2);
    EXPECT_EQ(second.ReadRaw(P("a")), "1");
}

}  // namespace
