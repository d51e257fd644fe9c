/*
 * Starts the game executable with fork and exec and gathers what it prints until both its output
 * pipes close, then reaps it and turns its wait status into one code. Error output is searched as
 * it arrives, so a caller can act on the live child, by a signal or by a nested run, while the
 * loop waits for it. The remaining helpers are independent of that loop: they read files the run
 * left behind and split its text into lines.
 */
#include "tests/app/PanterraRun.h"

#include <csignal>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace PanterraRun {

Outcome Run(const std::vector<std::string>& args, const std::string& waitFor,
            const std::function<void(pid_t)>& meanwhile, const std::vector<std::string>& env) {
    // The child's environment is made here: between fork and exec only async-signal-safe calls.
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) vars.emplace_back(*e);
    for (const std::string& change : env) {
        const std::string name = change.substr(0, change.find('='));
        // Matching up to and including "=" keeps a longer name that merely begins the same. A bare
        // "NAME" has no "=", so it is erased here and not added back.
        std::erase_if(vars, [&](const std::string& v) { return v.compare(0, name.size() + 1, name + "=") == 0; });
        if (change.find('=') != std::string::npos) vars.push_back(change);
    }
    std::vector<char*> envp;
    // These pointers reach into the strings of `vars`, which must not change from here on.
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        std::vector<char*> argv{const_cast<char*>(PANTERRA_EXE)};
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execve(PANTERRA_EXE, argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    Outcome o;
    int fds[2] = {out[0], err[0]};
    // With nothing to wait for, the callback counts as done; it may then be empty, since it is not
    // called.
    bool signalled = waitFor.empty();
    for (;;) {
        if (!signalled && o.err.find(waitFor) != std::string::npos) {
            signalled = true;
            meanwhile(pid);
        }
        pollfd p[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
        if (fds[0] < 0 && fds[1] < 0) break;
        // A child that hangs is ended, and the test fails on its code. A whole level prints nothing while it
        // plays, and under the sanitizers one takes well over half a minute.
        if (::poll(p, 2, 180000) <= 0) {
            ::kill(pid, SIGKILL);
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // A hang-up must be read too: read then returns 0, the pipe is closed and its slot
            // becomes -1, which poll ignores. Two such slots end the loop.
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
    // A child killed for hanging gives 128 + 9 = 137; one whose exec failed gives 127.
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return o;
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int Lines(const std::string& text) {
    // Counts newlines, so a last line without one is not counted.
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

std::vector<Engine::Json> PlayLogOf(const std::filesystem::path& dataDir) {
    std::vector<Engine::Json> events;
    // A missing log reads as "" and gives no events.
    std::istringstream in(ReadFile(dataDir / "play-log.jsonl"));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) events.push_back(Engine::Json::parse(line, nullptr, false));
    return events;
}

}  // namespace PanterraRun
