#pragma once
// A marker component of the start-up scene; it does nothing.
#include "engine/core/GameObject.h"

class StartController : public Engine::Component {};
