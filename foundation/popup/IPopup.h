#pragma once
namespace Engine {
class Canvas;
}

namespace VeloraModule::Popup {

// What the popup stack holds of a popup: its canvas, whose sorting order places it.
template <class TController>
class IPopup {
public:
    virtual ~IPopup() = default;
    virtual Engine::Canvas* CanvasPopup() = 0;
};

}  // namespace VeloraModule::Popup
