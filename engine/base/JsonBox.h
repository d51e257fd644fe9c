#pragma once
// A JSON document kept behind a pointer and copied by value, so that a header can hold one without
// parsing the JSON library (only the .cpp that reads the document needs it).
#include <memory>

#include "engine/base/JsonFwd.h"

namespace Engine {

class JsonBox {
public:
    JsonBox();  // null
    JsonBox(Json value);
    JsonBox(const JsonBox& other);
    JsonBox(JsonBox&& other) noexcept;
    JsonBox& operator=(const JsonBox& other);
    JsonBox& operator=(JsonBox&& other) noexcept;
    ~JsonBox();

    // Never empty: a moved-from box reads as null again.
    Json& operator*() { return *value_; }
    const Json& operator*() const { return *value_; }
    Json* operator->() { return value_.get(); }
    const Json* operator->() const { return value_.get(); }

private:
    std::unique_ptr<Json> value_;
};

}  // namespace Engine
