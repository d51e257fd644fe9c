#pragma once
// A scene component that must exist once and survive scene changes. A later duplicate removes its own
// component at wake and leaves the first instance in place.
#include "engine/base/StaticReset.h"
#include "engine/core/GameObject.h"

namespace VeloraModule::Singleton {

template <class T>
class Singleton : public Engine::Component {
public:
    // The kept instance; when there is none (or it was destroyed) the first active T in the loaded scenes.
    // Never creates one and never fails.
    static T* Instance() {
        (void)&reset_;
        if (T* t = instance_.Get(); t && !t->IsDestroyed()) return t;
        instance_ = Engine::FindObjectOfType<T>();
        return instance_.Get();
    }

    bool CheckInstance() {
        if (Instance() == static_cast<T*>(this)) return true;
        Engine::Destroy(this);
        return false;
    }

    void Awake() override {
        if (CheckInstance()) Engine::DontDestroyOnLoad(&gameObject());
    }

private:
    static inline Engine::Ref<T> instance_;
    static inline Engine::StaticReset reset_{[] { instance_ = nullptr; }};
};

// Creates a persistent audio listener at its first frame when the loaded scenes have none.
class SingletonAudioListener : public Engine::Component {
public:
    void Start() override;
};

// Creates a persistent event system with its input module at its first frame when there is none.
class SingletonEventSystem : public Engine::Component {
public:
    void Start() override;
};

}  // namespace VeloraModule::Singleton
