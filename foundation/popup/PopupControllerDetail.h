/*
 * Makes a live copy of a popup template under the controller's own transform. An empty template, a
 * copy without the wanted component or a std::exception is logged and gives null, so callers must
 * test the result.
 */
#pragma once
// Inside the popup controller's sources only: making a popup from its template.
#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "foundation/popup/PopupController.h"

template <class P>
P* PopupController::Create(const Engine::Prefab& prefab, const char* kind) {
    if (prefab.empty()) {
        Engine::LogError(std::string("popup: no template for the ") + kind);
        return nullptr;
    }
    try {
        Engine::GameObject* copy = Engine::Instantiate(prefab, &transform());
        if (auto* popup = copy->GetComponent<P>()) return popup;
        // The copy already hangs under the controller here, so it is destroyed instead of staying
        // there with nobody holding it.
        Engine::Destroy(copy);
        Engine::LogError(std::string("popup: the template of the ") + kind + " ('" + prefab.key + "') is no " +
                         Engine::TypeName<P>());
    } catch (const std::exception& e) {
        Engine::LogError(std::string("popup: the ") + kind + " cannot be made: " + e.what());
    }
    return nullptr;
}
