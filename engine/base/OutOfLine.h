#pragma once
// Rare work on a per-frame path, kept out of line so that the common call stays a test and a return.

namespace Engine {

// Clears `container` (typically what a frame retired, freed at the next one).
template <class Container>
[[gnu::noinline, gnu::cold]] void ClearOutOfLine(Container& container) {
    container.clear();
}

}  // namespace Engine
