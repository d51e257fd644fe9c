#pragma once
// The tween pass's driver and the record it advances a sequence from: engine-internal, included by the
// sequence's own sources only.
//
// The fast path. A running one-tween sequence whose step has a direct form (see TweenDirect) and nothing to
// call on its frames is "engaged": the pass advances it from its Record in the driver's dense array alone,
// without reaching the sequence. While a sequence is engaged its record owns its position, the loops it
// completed and its step's last value, and holds copies of its time scale, ease, update mode and the loop
// ends it may run; the sequence's own fields for them are stale.
//
// The invariant, kept in two places and nowhere else:
//   - the sequence's code only ever runs settled. Every public mutator enters through Sequence::Change, which
//     settles first (the record hands its state back and stops), and the pass settles a sequence before it
//     runs the sequence itself; so no mutator needs to know about the record, and a new one written through
//     Change is correct by construction;
//   - a sequence is engaged only at the end of a frame it ran itself (RunItself), when CanRunDirect holds.
// A record left engaged writes the same values, in the same order, as the sequence itself would (the
// differential test of the sequence tests holds them side by side).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/CatmullRomPath.h"

namespace Engine {

class Sequence;
class Transform;

namespace SequenceDriver {

// Frame-time sums are not exact (3 x 1/60 is not 0.05 in floats): a loop ends within this of its length.
// The sequence and its record share it, so both see a loop end on the same frame.
constexpr float kEps = 1e-5f;

// A sequence as the pass advances it without reaching the sequence itself: its clock, its settings for the
// pass, and its one step's direct form. Mode::None: the sequence runs itself.
struct alignas(64) Record {
    enum class Mode : std::uint8_t { None, Line, Punch, LocalPath, WorldPath };
    float position = 0;
    float duration = 0;
    float timeScale = 1;
    float last = 0;     // the step's last value written
    int loopsLeft = 0;  // loop ends the record may run before one that the sequence must run itself
    Mode mode = Mode::None;
    bool unscaled = false;
    std::uint8_t ease = 0;
    struct LineForm {
        Vector3* field;
        Vector3 from, delta;  // delta = end - from, as the step computes it
    };
    struct PunchForm {
        Vector3* field;
        Vector3 from, strength;
        int vibrato;
        float elasticity;
    };
    struct PathForm {
        Transform* transform;
        CatmullRomPath::View path;
    };
    union {
        LineForm line;
        PunchForm punch;
        PathForm path;
    };
    Record() : line{} {}
};
static_assert(sizeof(Record) == 64, "a record is one cache line");

struct Driver {
    // In creation order; records[i] belongs to list[i] (the sequence's slot_).
    std::vector<std::shared_ptr<Sequence>> list;
    std::vector<Record> records;
    // Sequences killed since the last sweep: a pass with none leaves the list alone rather than
    // walking every sequence a second time.
    std::size_t killed = 0;
    bool ticking = false;
};
Driver& TheDriver();

}  // namespace SequenceDriver
}  // namespace Engine
