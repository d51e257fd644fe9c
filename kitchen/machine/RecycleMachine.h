#pragma once
// The recycle bin: its lid opens with a punch when a food is thrown in and closes a second later.
#include "kitchen/machine/Machine.h"

class RecycleMachine : public Brasswick::Panterra::Core::Machine::Machine {
public:
    std::string OpenLid;
    std::string CloseLid;
    Engine::Ref<Engine::Image> recycleImg;
    ENGINE_FIELDS_BASE(RecycleMachine, Machine, OpenLid, CloseLid, recycleImg)

    void Animation(bool isOpen);
    void SetImage(bool isOpen);
};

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
