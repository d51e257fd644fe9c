#include "retention/AvatarSaga.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/animation/AnimationGraphicController.h"

void AvatarSaga::Initialize() {
    ++initializeCount;
    UpdateAvatar();
}

// The pictures arrive with the avatar choice; until then the template's own picture stays.
void AvatarSaga::UpdateAvatar() {}

ENGINE_COMPONENT(AvatarSaga)
