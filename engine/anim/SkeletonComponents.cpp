/*
 * Registers both skeleton components and the animator through ENGINE_COMPONENT, one line per type.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/ComponentRegistrar.h"

ENGINE_COMPONENT(Engine::SkeletonAnimation)
ENGINE_COMPONENT(Engine::SkeletonGraphic)
ENGINE_COMPONENT(Engine::Animator)
