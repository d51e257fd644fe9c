#pragma once
// The scene `--scene NAME` starts in: a scene asset ("scenes/NAME"), a scene file, or a kitchen-layout
// file. A kitchen is played as a level of its own: a player who owns every machine and food of the layout
// at level 1, the level's services awake, and machine records with one tray count per machine and cook
// and burn times of 3 s and 5 s, which the layout's optional "level" block changes:
//   "level": { "machines": { "BurgerFryer": { "cook": 1, "burn": 1.5 } } }
// A bare layout gets what a pointer needs to play it beside the touch areas its scene has: an event system,
// and a main camera at the screen's centre when it has none.
#include <string>

namespace Panterra::App {

class StartScene {
public:
    // Whether NAME can be loaded; `why` holds the reason when not.
    static bool Check(const std::string& name, std::string& why);
    // Loads it at once; throws (a FieldError naming the file) when it breaks.
    static void Load(const std::string& name);
};

}  // namespace Panterra::App
