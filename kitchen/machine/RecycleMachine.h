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
