#pragma once
// The list of a type's serialised fields, in their saved order; light enough for any header. The JSON
// binding that walks the list is in engine/base/Json.h, included only where records are read or written.
//
//   struct LevelData { int level = 0; std::vector<int> foods; ENGINE_FIELDS(LevelData, level, foods) };
//   struct Derived : Base { float speed = 1; ENGINE_FIELDS_BASE(Derived, Base, speed) };
#include "engine/base/Preprocessor.h"

namespace Engine {

template <class T>
concept HasFields = requires(T& t) {
    t.EngineHasFields();
};

}  // namespace Engine

#define ENGINE_FIELD_VISIT_ONE(f) v(#f, f);
// Lists the serialised fields of a record or component, in their saved order.
#define ENGINE_FIELDS(Type, ...)                                \
public:                                                         \
    void EngineHasFields() {}                                   \
    template <class V>                                          \
    void VisitFields(V& v) {                                    \
        ENGINE_PP_FOR_EACH(ENGINE_FIELD_VISIT_ONE, __VA_ARGS__) \
    }
// The same for a type whose base has fields of its own: the base's come first.
#define ENGINE_FIELDS_BASE(Type, Base, ...)                     \
public:                                                         \
    void EngineHasFields() {}                                   \
    template <class V>                                          \
    void VisitFields(V& v) {                                    \
        Base::VisitFields(v);                                   \
        ENGINE_PP_FOR_EACH(ENGINE_FIELD_VISIT_ONE, __VA_ARGS__) \
    }
