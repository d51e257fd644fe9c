/*
 * Starts the running executable again with posix_spawn, its arguments narrowed to one test, and
 * collects its end through waitpid. The process id is the whole state: 0 means there is no child,
 * a positive value is what Wait waits on.
 */
#include "engine/testing/TestChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Engine {

TestChildProcess TestChildProcess::Spawn(std::string_view test, const std::vector<std::string>& env, bool quiet) {
    std::vector<std::string> args = {"/proc/self/exe", "--gtest_filter=" + std::string(test), "--gtest_brief=1"};
    std::vector<char*> argv;
    // argv and envp hold pointers into args and extra, so neither vector may change until
    // posix_spawn has returned.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> extra = env;
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    for (auto& e : extra) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    TestChildProcess child;
    // Failure comes back as the return value and the pid may then be unspecified, so it is put
    // back to 0 for Started and Wait.
    if (::posix_spawn(&child.pid_, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data()) != 0) child.pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

bool TestChildProcess::Wait(int& status) {
    if (pid_ <= 0) return false;
    return ::waitpid(pid_, &status, 0) == pid_;
}

}  // namespace Engine
