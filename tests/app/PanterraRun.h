#pragma once
// The built panterra run as a child process by the executable's tests: its exit code, its output, and
// the files it leaves in its data folder.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Json.h"

namespace PanterraRun {

struct Outcome {
    int code = -1;  // exit code, or 128 + the signal that ended it
    std::string out, err;
};

// Runs panterra with these arguments. `meanwhile` (if any) runs once its error output holds `waitFor`.
// A child that writes nothing for 30 s is killed (the test then fails on its code). `env` changes the
// child's environment: "NAME=value" sets a variable, a bare "NAME" removes it.
Outcome Run(const std::vector<std::string>& args, const std::string& waitFor = {},
            const std::function<void(pid_t)>& meanwhile = {}, const std::vector<std::string>& env = {});

std::string ReadFile(const std::filesystem::path& p);
int Lines(const std::string& text);
// The lines of text that start with `prefix`.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix);
// The events of the data folder's play log, in order.
std::vector<Engine::Json> PlayLogOf(const std::filesystem::path& dataDir);

}  // namespace PanterraRun
