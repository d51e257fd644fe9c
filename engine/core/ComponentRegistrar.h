#pragma once
// What only the .cpp that registers a component needs: the JSON binding of its fields, of references to
// objects and of prefab keys. Include it there, never in a header.
#include <functional>
#include <string>
#include <type_traits>

#include "engine/base/Json.h"
#include "engine/base/TypeName.h"
#include "engine/core/Component.h"

namespace Engine {

template <class T>
struct ComponentRegistrar {
    ComponentRegistrar() {
        auto& type = const_cast<ComponentType&>(ComponentTypeOf<T>());
        if constexpr (HasFields<T>) {
            type.read = [](Component& c, const Json& j, ReadContext& ctx) { ReadRecord(j, static_cast<T&>(c), ctx); };
            type.write = [](const Component& c, WriteContext& ctx) {
                return WriteRecord(static_cast<const T&>(c), ctx);
            };
        }
        RegisterComponentType(&type);
    }
};

// ---- references in assets -----------------------------------------------------------------------

// The untyped part of reading a reference (compiled once): a handle resolves at once, an object path once
// every object of the asset exists. `take(ref, g)` stores the object found, or the component of the field's
// type on it, and returns false when it has none; an object missing or without that component is a
// FieldError naming the asset, the field and `typeName()`.
void ReadObjectReference(const Json& j, ReadContext& c, void* ref, bool (*take)(void* ref, GameObject* g),
                         std::string (*typeName)());

// A reference field reads an object path ("Kitchen/Fryer") and takes the named component there.
template <class T>
struct JsonCodec<Ref<T>> {
    static void Read(const Json& j, Ref<T>& v, ReadContext& c) {
        if (IsJsonNull(j)) {
            v = nullptr;
            return;
        }
        ReadObjectReference(j, c, &v, &Take, &TypeName<T>);
    }
    static bool Take(void* ref, GameObject* g) {
        auto& v = *static_cast<Ref<T>*>(ref);
        if constexpr (std::is_same_v<T, GameObject>) {
            v = g;
        } else {
            T* comp = g->GetComponent<T>();
            if (!comp) return false;
            if constexpr (std::is_base_of_v<Object, T>) v = comp;
            else v = Ref<T>::FromOwner(comp, dynamic_cast<const Object*>(comp));
        }
        return true;
    }
    static Json Write(const Ref<T>& v, WriteContext& c) {
        T* p = v.Get();
        if (!p || !c.writeRef) return JsonNull();
        const GameObject* g = nullptr;
        if constexpr (std::is_same_v<T, GameObject>) g = p;
        else g = &dynamic_cast<const Component*>(p)->gameObject();
        return c.writeRef(g);
    }
};

}  // namespace Engine

#define ENGINE_PP_CAT_(a, b) a##b
#define ENGINE_PP_CAT(a, b) ENGINE_PP_CAT_(a, b)
// Registers a component type by its simple name for scene and prefab assets (in one .cpp).
#define ENGINE_COMPONENT(Type) \
    static const ::Engine::ComponentRegistrar<Type> ENGINE_PP_CAT(engine_component_registrar_, __COUNTER__){};
