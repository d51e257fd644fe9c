#pragma once
// What every fuzz target shares: one quiet test world for the whole run, and the rule that a reader of
// outside text may refuse it only with Engine::FieldError (or its own documented "none"); anything else
// escaping is a finding, reported by abort so that libFuzzer keeps the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/testing/TestWorld.h"

namespace Fuzz {

inline Engine::TestWorld& World() {
    static Engine::TestWorld* world = [] {
        Engine::LogSink::SetEcho(false, false);
        return new Engine::TestWorld();
    }();
    return *world;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

template <class F>
void Refusing(F&& read) {
    try {
        read();
    } catch (const Engine::FieldError&) {
        // a clear refusal: fine
    } catch (const std::exception& e) {
        std::fprintf(stderr, "a foreign exception escaped the reader: %s\n", e.what());
        std::abort();
    }
    Engine::LogSink::ClearRecords();
}

}  // namespace Fuzz
