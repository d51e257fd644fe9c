#pragma once
// The handle of a hot-chocolate tray: its picture by the owning machine's level.
#include <string>
#include <vector>

#include "engine/ui/Image.h"

class HandleHotChocolateController : public Engine::Component {
public:
    std::vector<std::string> sprites;
    Engine::Ref<Engine::Image> image;
    ENGINE_FIELDS(HandleHotChocolateController, sprites, image)

    // An index outside the pictures is refused and logged.
    void SetImageHandle(int index);
};
