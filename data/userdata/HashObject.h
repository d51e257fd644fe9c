#pragma once
#include <string>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

// The cloud copy's save hash, next to the document: which local player wrote it and its hash text.
struct HashObject {
    std::string localId;
    std::string hash;

    bool operator==(const HashObject&) const = default;
    ENGINE_FIELDS(HashObject, localId, hash)
};
