#pragma once
// The pan machines: one to three pans shown by the machine's level; the frog-legs and colour-changing pans
// differ only by their scene data.
#include <cstddef>
#include <string>
#include <vector>

#include "kitchen/machine/Machine.h"

// A machine that draws one to three pans by its level.
class PanMachine : public Brasswick::Panterra::Core::Machine::Machine {
public:
    std::vector<Engine::Ref<Engine::GameObject>> pan;  // the three pans
    std::vector<std::string> levelPanImage;            // three pictures
    ENGINE_FIELDS_BASE(PanMachine, Machine, pan, levelPanImage)

    void Init() override;

private:
    void ShowPan(std::size_t index, bool shown);
    void PanPicture(std::size_t index, std::size_t picture);
};

class FrogLegsPan : public PanMachine {};
class ChangeColorPan : public PanMachine {};
