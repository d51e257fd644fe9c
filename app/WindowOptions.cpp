/*
 * Splits the command line in one pass: window and scripting options land in a WindowOptions, and
 * the other arguments are handed back in their order. Values are checked as they are met, the
 * rules between options after the loop. Parsing goes on after a problem, so the caller must look
 * at the error before using the result.
 */
#include "app/WindowOptions.h"

#include <charconv>
#include <filesystem>

#include "app/StartScene.h"

namespace Panterra::App {
namespace {

// Splits at the first 'x' and wants a whole number on both sides: "540x960" passes, "540x" and
// "540x960x2" fail. The outputs may already be partly written when it returns false.
bool ParseSize(const std::string& v, int& w, int& h) {
    auto x = v.find('x');
    if (x == std::string::npos) return false;
    auto num = [](std::string_view s, int& out) {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // The number must reach the end of its part, or "960px" would pass as 960.
        return ec == std::errc() && p == s.data() + s.size() && out >= 64 && out <= 8192;
    };
    return num(std::string_view(v).substr(0, x), w) && num(std::string_view(v).substr(x + 1), h);
}

}  // namespace

const char* WindowOptions::Usage() {
    return "  --window              draw in a window (default: headless)\n"
           "  --window-size WxH     window size in pixels (default 540x960)\n"
           "  --fixed-step          one 1/60 s frame per drawn frame, at most 60 a second\n"
           "  --scene NAME          start in a scene asset, or a scene or kitchen-layout file\n"
           "  --screenshot FILE     write a PNG of the window (needs --window)\n"
           "  --until EVENT         take the screenshot when this play-log event is first logged\n"
           "  --show-picture-names  write each picture's name over it (for art reviews)\n";
}

std::vector<std::string> WindowOptions::Parse(const std::vector<std::string>& args, WindowOptions& out,
                                              std::string& error) {
    std::vector<std::string> rest;
    bool headless = false;
    // Keeps the first message only; text already in `error` on entry counts as the first.
    auto fail = [&](std::string line) {
        if (error.empty()) error = std::move(line);
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i past the value it takes. A following "--" argument is not consumed, so in
        // "--scene --window" the scene is reported as lacking a value and the window is still
        // turned on.
        auto value = [&](const char* option) -> std::optional<std::string> {
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
                fail(std::string(option) + " needs a value");
                return std::nullopt;
            }
            return args[++i];
        };
        if (i == 0) {
            rest.push_back(a);
        } else if (a == "--window") {
            out.window = true;
        } else if (a == "--fixed-step") {
            out.fixedStep = true;
        } else if (a == "--show-picture-names") {
            out.showPictureNames = true;
        } else if (a == "--window-size") {
            if (auto v = value("--window-size"); v && !ParseSize(*v, out.width, out.height))
                fail("--window-size needs WIDTHxHEIGHT in pixels (64 to 8192), not '" + *v + "'");
        } else if (a == "--scene") {
            if (auto v = value("--scene")) {
                out.scene = *v;
                std::string why;
                if (!StartScene::Check(*v, why)) fail("--scene: " + why);
            }
        } else if (a == "--screenshot") {
            if (auto v = value("--screenshot")) {
                out.screenshot = *v;
                // A bare "shot.png" has an empty parent path; made absolute, it is checked against
                // the current directory.
                std::filesystem::path folder = std::filesystem::absolute(*v).parent_path();
                std::error_code ec;
                if (!std::filesystem::is_directory(folder, ec))
                    fail("--screenshot: the folder '" + folder.string() + "' does not exist");
            }
        } else if (a == "--until") {
            if (auto v = value("--until")) out.until = *v;
        } else {
            // Noted for the check below, yet still passed on to the caller.
            headless = headless || a == "--headless";
            rest.push_back(a);
        }
    }
    // These wait for the end of the loop because the options may come in any order.
    if (error.empty() && headless && out.window) fail("--headless and --window exclude each other");
    if (error.empty() && !out.screenshot.empty() && !out.window) fail("--screenshot needs --window");
    if (error.empty() && !out.until.empty() && out.screenshot.empty()) fail("--until needs --screenshot");
    return rest;
}

}  // namespace Panterra::App
