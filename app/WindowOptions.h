#pragma once
// The executable's window and scripting options, kept apart from the rest of the command line:
//   --window              draw in a window (SDL2); without it the game runs headless
//   --window-size WxH     the window's size in pixels (default 540x960, half the portrait screen)
//   --fixed-step          one nominal 1/60 s frame per drawn frame (at most 60 a second with a window)
//   --scene NAME          start in a scene asset ("scenes/NAME") or a scene or kitchen-layout file
//   --screenshot FILE     write a PNG of the window when --until's event is first logged, or at the last
//                         of --frames at the latest (needs --window)
//   --until EVENT         the play-log event that takes the screenshot
//   --show-picture-names  draws each picture's name over it
// A bad value is one line of error and exit code 2, before anything is written.
#include <optional>
#include <string>
#include <vector>

namespace Panterra::App {

struct WindowOptions {
    bool window = false;
    int width = 540;
    int height = 960;
    bool fixedStep = false;
    bool showPictureNames = false;
    std::string scene;
    std::string screenshot;
    std::string until;

    // Takes these options out of `args` (the program name first) and returns the rest; on a bad value
    // `error` holds the one line to print.
    static std::vector<std::string> Parse(const std::vector<std::string>& args, WindowOptions& out, std::string& error);
    // The usage lines of these options.
    static const char* Usage();
};

}  // namespace Panterra::App
