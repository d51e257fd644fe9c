/*
 * Shows the pans and sets their pictures from the value in MachineUserData. Init does this through
 * ShowPan and PanPicture, which skip a missing pan or an index past the end of a list.
 */
#include "kitchen/machine/PanMachine.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"

void PanMachine::ShowPan(std::size_t index, bool shown) {
    if (index < pan.size())
        if (auto* p = pan[index].Get()) p->SetActive(shown);
}

void PanMachine::PanPicture(std::size_t index, std::size_t picture) {
    if (index >= pan.size() || picture >= levelPanImage.size() || !pan[index]) return;
    if (auto* image = pan[index]->GetComponent<Engine::Image>()) image->sprite = levelPanImage[picture];
}

void PanMachine::Init() {
    Machine::Init();
    const int L = MachineUserData ? MachineUserData->value : 0;
    ShowPan(0, true);
    if (L == 1) {
        ShowPan(1, false);
        ShowPan(2, false);
        PanPicture(0, 0);
    } else if (L == 2) {
        ShowPan(1, true);
        ShowPan(2, false);
        PanPicture(0, 1);
        PanPicture(1, 1);
    } else {
        // Any value other than 1 or 2 lands here, including the 0 used without user data: all
        // three pans are shown with the third picture.
        ShowPan(1, true);
        ShowPan(2, true);
        for (std::size_t i = 0; i < 3; ++i) PanPicture(i, 2);
    }
}

ENGINE_COMPONENT(FrogLegsPan)
ENGINE_COMPONENT(ChangeColorPan)
