/*
 * Records the cupcake unlock as a stored preference and registers the component.
 */
#include "retention/CupcakeShopButton.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/prefs/PlayerPrefs.h"

void CupcakeShopButton::MarkCupcakeUnlocked() { Engine::PlayerPrefs::SetInt(UnlockCupcakeKey, 1); }

ENGINE_COMPONENT(CupcakeShopButton)
