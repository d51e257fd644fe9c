// The executable itself, run as a child process: its command line and its quit on a signal.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/testing/TestWorld.h"

namespace {
namespace fs = std::filesystem;

struct Outcome {
    int code = -1;  // exit code, or 128 + the signal that ended it
    std::string out, err;
};

// Runs panterra with these arguments. `meanwhile` (if any) runs once its error output holds `waitFor`.
Outcome RunPanterra(const std::vector<std::string>& args, const std::string& waitFor = {},
                    const std::function<void(pid_t)>& meanwhile = {}) {
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        std::vector<char*> argv{const_cast<char*>(PANTERRA_EXE)};
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(PANTERRA_EXE, argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    Outcome o;
    int fds[2] = {out[0], err[0]};
    bool signalled = waitFor.empty();
    for (;;) {
        if (!signalled && o.err.find(waitFor) != std::string::npos) {
            signalled = true;
            meanwhile(pid);
        }
        pollfd p[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
        if (fds[0] < 0 && fds[1] < 0) break;
        if (::poll(p, 2, 30000) <= 0) {  // a child that hangs is ended, and the test fails on its code
            ::kill(pid, SIGKILL);
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (p[i].fd < 0 || !(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            ssize_t n = ::read(p[i].fd, buf, sizeof buf);
            if (n > 0) {
                (i == 0 ? o.out : o.err).append(buf, static_cast<std::size_t>(n));
            } else {
                ::close(p[i].fd);
                fds[i] = -1;
            }
        }
    }
    for (int fd : fds)
        if (fd >= 0) ::close(fd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return o;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int Lines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}
}  // namespace

TEST(PanterraExecutable, HelpListsEveryOption) {
    Outcome o = RunPanterra({"--help"});
    EXPECT_EQ(o.code, 0);
    for (const char* option : {"--headless", "--frames", "--data-dir", "--cloud-dir", "--help"})
        EXPECT_NE(o.out.find(option), std::string::npos) << option << " in:\n" << o.out;
    EXPECT_EQ(o.err, "");
}

TEST(PanterraExecutable, ABadOptionIsOneLineAndCodeTwoBeforeAnythingIsWritten) {
    Engine::TestWorld world;
    const fs::path file = world.dataDir() / "a-file";
    std::ofstream(file) << "x";
    const std::string fresh = (world.dataDir() / "fresh").string();
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--frames", "abc"}, "--frames: 'abc' is not a whole number"},
        {{"--frames", "12x"}, "--frames: '12x' is not a whole number"},
        {{"--frames", "-3"}, "--frames: '-3' is out of range"},
        {{"--frames", "99999999999"}, "--frames: '99999999999' is out of range"},
        {{"--frames"}, "--frames"},
        {{"--windowed"}, "--windowed"},
        {{"--data-dir", file.string()}, "is a file, not a folder"},
        {{"--cloud-dir", (file / "cloud").string()}, "cannot be made"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        if (c.args[0] != "--data-dir") args.insert(args.begin(), {"--data-dir", fresh});
        SCOPED_TRACE(args.back());
        Outcome o = RunPanterra(args);
        EXPECT_EQ(o.code, 2);
        EXPECT_EQ(o.err.rfind("panterra: ", 0), 0u) << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        EXPECT_EQ(Lines(o.err), 1) << o.err;
        EXPECT_FALSE(fs::exists(fresh)) << "written before the options were checked";
    }
}

TEST(PanterraExecutable, SigtermEndsTheRunCleanlyAfterTheQuitEvent) {
    Engine::TestWorld world;
    const fs::path data = world.dataDir() / "install";
    Outcome o = RunPanterra({"--headless", "--data-dir", data.string(), "--cloud-dir", (world.dataDir() / "cloud").string()},
                            "panterra: running", [](pid_t child) { ::kill(child, SIGTERM); });
    EXPECT_EQ(o.code, 0) << o.err;
    const std::string log = ReadFile(data / "panterra.log");
    EXPECT_NE(log.find("panterra: SIGTERM received; quitting"), std::string::npos) << log;
    EXPECT_LT(log.find("SIGTERM received"), log.find("panterra: the quit event ran")) << log;
    EXPECT_NE(log.find(" frames (headless)"), std::string::npos) << log;

    // A counted run ends by itself the same way.
    Outcome counted = RunPanterra({"--headless", "--frames", "3", "--data-dir", data.string()});
    EXPECT_EQ(counted.code, 0) << counted.err;
    EXPECT_NE(ReadFile(data / "panterra.log").find("panterra: ran 3 frames (headless)"), std::string::npos);
}
