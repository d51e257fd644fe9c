#pragma once
// Appends one JSON object per line to a file: the local sink of the analytics and attribution stand-ins.
#include <filesystem>
#include <string>

#include "engine/base/Json.h"

namespace Platform {

// Creates the folder when missing; never writes through a link (a link in the file's place or its
// folders' is refused). A failing write is logged once per file, never thrown.
void AppendJsonLine(const std::filesystem::path& file, const Engine::Json& line);

}  // namespace Platform
