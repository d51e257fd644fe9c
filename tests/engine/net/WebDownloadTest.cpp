/*
 * Downloads from a loopback HTTP server and from file addresses, and checks the body, error and
 * progress a finished download holds. Both tests go through one helper that starts the download,
 * waits for the workers and then steps a test world until the download says it is done. One test
 * covers a full success. The other runs a table of failing addresses, where each must end with an
 * error text and an empty body, and then reads one file that must still succeed.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/net/WebDownload.h"
#include "engine/testing/TestWorld.h"
#include "tests/engine/net/LoopbackServer.h"

using namespace Engine;

namespace {

struct NetWorld {
    TestWorld world;
    NetTesting::LoopbackServer server;

    // A download that does not finish in time records a failure with its address but is still
    // returned, so the caller's own checks run on whatever it holds.
    std::shared_ptr<Net::Download> Fetch(const std::string& url) {
        auto d = Net::Downloader().Start(url);
        Net::WaitForWorkers();
        EXPECT_TRUE(world.RunUntil([&] { return d->isDone; }, 1)) << url;
        return d;
    }
};

}  // namespace

TEST(WebDownload, ABodyArrivesWholeWithItsProgressAtOne) {
    NetWorld w;
    const std::string body(200000, 'x');
    w.server.Answer("/bundle", NetTesting::LoopbackServer::Ok(body));
    auto d = w.Fetch(w.server.Url("/bundle"));
    EXPECT_EQ(d->error, "");
    EXPECT_EQ(d->body, body);
    EXPECT_EQ(d->progress, 1.0f);
}

TEST(WebDownload, FailuresAndRefusalsEndWithAnErrorText) {
    NetWorld w;
    auto root = w.world.dataDir() / "storage";
    Assets::WriteFileAtomic(root / "inside.txt", "kept");
    Assets::WriteFileAtomic(w.world.dataDir() / "outside.txt", "secret");
    Net::RegisterFileRoot(root);
    Net::Limits().maxBytes = 1000;
    // Promises 100 bytes, sends 10 and closes, so the transfer ends 90 bytes short.
    w.server.Answer("/cut", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nonly ten b");
    w.server.Answer("/other-scheme", "HTTP/1.1 302 Found\r\nLocation: file://" +
                                         (w.world.dataDir() / "outside.txt").string() +
                                         "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    // Leads to the 5000 bytes of /big, so the limit of 1000 has to hold for a redirect's target
    // too.
    w.server.Answer("/hop", "HTTP/1.1 302 Found\r\nLocation: /big\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    w.server.Answer("/big", NetTesting::LoopbackServer::Ok(std::string(5000, 'y')));
    // Gives no length, so the excess cannot be known from the headers and shows only as the body
    // arrives.
    w.server.Answer("/unsized", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(5000, 'z'));

    struct Case {
        std::string url;
        std::string errorHolds;
    };
    const Case cases[] = {
        {w.server.Url("/missing"), "HTTP 404"},
        {w.server.Url("/cut"), "Transferred a partial file"},
        {w.server.Url("/other-scheme"), "a redirect to another scheme is refused"},
        {w.server.Url("/hop"), "longer than 1000 bytes"},
        {w.server.Url("/unsized"), "longer than 1000 bytes"},
        {"file://" + (w.world.dataDir() / "outside.txt").string(), "outside the registered folders"},
        {"file://" + (root / ".." / "outside.txt").string(), "outside the registered folders"},
        {"http://example.com/x", "plain http is refused"},
        {"ftp://127.0.0.1/x", "the scheme \"ftp\" is refused"},
    };
    for (const auto& c : cases) {
        auto d = w.Fetch(c.url);
        EXPECT_NE(d->error.find(c.errorHolds), std::string::npos) << c.url << " gave \"" << d->error << "\"";
        EXPECT_EQ(d->body, "") << c.url;
    }
    auto inside = w.Fetch("file://" + (root / "inside.txt").string());
    EXPECT_EQ(inside->error, "");
    EXPECT_EQ(inside->body, "kept");
}
