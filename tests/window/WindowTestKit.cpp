/*
 * Runs the game binary as a child process and lets a test watch and drive it from outside. Start
 * spawns it with its output sent to a file, and RunGame wraps that for runs that end by
 * themselves. A live game is followed through the files in its data directory: WaitFor polls
 * Logged or ReadJsonFile until a condition holds. RectOf, CentreOf and At turn a layout path into
 * pointer coordinates for a command run by Sh, and Picture reads the pixels of a screenshot. A
 * Child that has not been reaped is killed by its destructor.
 */
#include "tests/window/WindowTestKit.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <SDL_image.h>

#include <algorithm>
#include <set>

#include "engine/assets/Assets.h"

extern char** environ;

namespace WindowTestKit {
namespace fs = std::filesystem;

Child::~Child() {
    // Wait sets pid to -1 once the process is reaped, so a number the system may have given to
    // another process is not signalled.
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

// Returns the exit code, or 128 plus the signal's number for a killed process, such as 139 for
// SIGSEGV (11). A timeout returns -1 and leaves the process running, with pid still set for the
// destructor.
int Child::Wait(double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (pid > 0) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (std::chrono::steady_clock::now() > until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

Child Start(const std::vector<std::string>& args, const fs::path& output, bool withDisplay) {
    std::vector<std::string> all{PANTERRA_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers refer into the strings of all, so that vector must be complete before this loop
    // and must not change until the spawn. The same holds for envStore and envp.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        // Dropping the variable hides the X server from the child, even when the tests themselves
        // have one.
        if (!withDisplay && v.rfind("DISPLAY=", 0) == 0) continue;
        envStore.push_back(v);
    }
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must come after the open: it makes stderr share the file just put on stdout, so both streams
    // append through one file position.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    Child c;
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) c.pid = pid;
    posix_spawn_file_actions_destroy(&actions);
    return c;
}

int RunGame(const std::vector<std::string>& args, std::string* out, bool withDisplay, double seconds) {
    fs::path file = FreshDir("run-output") / "out.txt";
    Child c = Start(args, file, withDisplay);
    int code = c.Wait(seconds);
    if (out) *out = Engine::Assets::ReadFile(file).value_or("");
    return code;
}

// The condition is tested before the clock, so it runs at least once even with a timeout of zero.
bool WaitFor(const std::function<bool()>& pred, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

int Sh(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<Engine::Json> ReadJsonFile(const fs::path& file) {
    auto text = Engine::Assets::ReadFile(file);
    if (!text) return std::nullopt;
    try {
        // A file caught half written does not parse and gives nullopt, the same as a missing one,
        // so a polling caller simply tries again.
        return Engine::Json::parse(*text);
    } catch (...) {
        return std::nullopt;
    }
}

// The first object with this exact path wins. Its "rect" array is read as x, y, width and height.
std::optional<Engine::Rect> RectOf(const Engine::Json& layout, const std::string& path) {
    for (const auto& o : layout.value("objects", Engine::Json::array()))
        if (o.value("path", "") == path) {
            const auto& r = o["rect"];
            return Engine::Rect{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
        }
    return std::nullopt;
}

Engine::Vector2 CentreOf(Engine::Rect r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// Reads the log afresh on each call and returns the events up to the first line that does not
// parse. A log that does not exist yet gives an empty list.
std::vector<Engine::Json> PlayLogOf(const fs::path& dataDir) {
    std::vector<Engine::Json> out;
    std::ifstream in(dataDir / "play-log.jsonl");
    for (std::string line; std::getline(in, line);) {
        try {
            out.push_back(Engine::Json::parse(line));
        } catch (...) {
            break;  // a line still being written
        }
    }
    return out;
}

// A null objectPath accepts the event from any object; otherwise the event's "object" must equal
// it exactly.
bool Logged(const fs::path& dataDir, const std::string& event, std::string* objectPath) {
    for (const auto& e : PlayLogOf(dataDir))
        if (e.value("event", "") == event && (!objectPath || e.value("object", "") == *objectPath)) return true;
    return false;
}

namespace {
// Searches depth first, the window itself before its children, and gives 0 when no title matches
// exactly.
Window FindByTitle(Display* d, Window w, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        bool match = title == name;
        XFree(name);
        if (match) return w;
    }
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned i = 0; i < n && !found; ++i) found = FindByTitle(d, children[i], title);
        if (children) XFree(children);
    }
    return found;
}
}  // namespace

// Sends the message a window manager sends when the user closes a window. True means that a window
// was found and the request sent, not that it has closed, so callers wait for the exit code
// afterwards.
bool SendCloseRequest(const std::string& title) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    Window w = FindByTitle(d, DefaultRootWindow(d), title);
    if (w) {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = w;
        ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
        ev.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, w, False, NoEventMask, &ev);
        XFlush(d);
    }
    XCloseDisplay(d);
    return w != 0;
}

fs::path FreshDir(const std::string& name) {
    static int counter = 0;
    // The process id separates test runs and the counter separates calls, so one name can be used
    // twice. A leftover from an earlier process with the same id is removed first.
    fs::path p = fs::temp_directory_path() /
                 ("panterra-window-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" + name);
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

Picture::Picture(const fs::path& file) {
    if (SDL_Surface* raw = IMG_Load(file.c_str())) {
        // RGBA32 names the order of the bytes in memory, whatever the host's endianness, which is
        // what lets Rgb read red, green and blue from bytes 0, 1 and 2.
        s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
    }
}

Picture::~Picture() {
    if (s) SDL_FreeSurface(s);
}

std::uint32_t Picture::Rgb(int x, int y) const {
    // Rows are pitch bytes apart, which may be more than four times the width. The point must lie
    // inside the picture.
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
}

std::size_t Picture::Colours(Engine::Rect r) const {
    std::set<std::uint32_t> seen;
    // The rectangle is clipped to the picture, and its right and bottom ends are exclusive: x 10.6
    // with width 5 covers columns 10 to 14. A rectangle wholly outside gives 0.
    for (int y = std::max(0, int(r.y)); y < std::min(s->h, int(r.y + r.height)); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(s->w, int(r.x + r.width)); ++x) seen.insert(Rgb(x, y));
    return seen.size();
}

std::string At(Engine::Vector2 p) {
    return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
}

}  // namespace WindowTestKit
