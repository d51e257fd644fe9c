#pragma once
// One test of this same test binary run in a child process, for tests that need a second process (another
// writer of a shared store, a saver killed mid-write). The child is the running executable itself with a
// GoogleTest filter naming the one test, and this process's environment plus the entries given.
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class TestChildProcess {
public:
    // Starts `test` ("Suite.Name"); `env` entries are "NAME=value". With `quiet` the child's standard
    // output goes to /dev/null. Started() is false when the child could not be started.
    static TestChildProcess Spawn(std::string_view test, const std::vector<std::string>& env, bool quiet = false);

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // Waits for the child to end: false when it cannot be waited for; `status` as waitpid gives it.
    bool Wait(int& status);

private:
    pid_t pid_ = 0;
};

}  // namespace Engine
