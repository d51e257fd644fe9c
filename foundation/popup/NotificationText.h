#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

// One toast: its text and its own canvas.
class NotificationText : public Engine::Component {
public:
    Engine::Ref<Engine::Text> text;
    Engine::Ref<Engine::Canvas> canvas;
    ENGINE_FIELDS(NotificationText, text, canvas)

    void Initialized(const std::string& value, int order);
};
