/*
 * Holds the one installed backend, with a shared headless one answering in its absence, and drives
 * it from two frame systems, one pumping events and one drawing.
 */
#include "engine/render/RenderBackend.h"

#include "engine/base/StaticReset.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/LayoutFile.h"

namespace Engine {
namespace {

std::unique_ptr<RenderBackend>& Installed() {
    static std::unique_ptr<RenderBackend> b;
    return b;
}
HeadlessBackend& Headless() {
    static HeadlessBackend h;
    return h;
}
StaticReset reset{[] { Installed().reset(); }};

void Pump() { RenderBackend::Current().PumpEvents(); }

void DrawFrame() {
    RenderBackend& backend = RenderBackend::Current();
    const bool layout = LayoutFile::Enabled();
    // A headless run still builds the list when the layout file wants it.
    if (!backend.Draws() && !layout) return;
    DrawList list = DrawList::Build();
    // The backend goes first: SdlBackend refits its letterbox in Draw, and the layout text reads
    // that placement.
    if (backend.Draws()) backend.Draw(list);
    if (layout) LayoutFile::Update(list);
}

// Before the input phase takes raw input in.
FrameSystem pumpSystem{FramePhase::Input, -100, &Pump};
FrameSystem drawSystem{FramePhase::Draw, 0, &DrawFrame};

}  // namespace

RenderBackend& RenderBackend::Current() {
    if (auto& b = Installed()) return *b;
    return Headless();
}

void RenderBackend::Install(std::unique_ptr<RenderBackend> backend) { Installed() = std::move(backend); }

bool RenderBackend::IsHeadless() { return !Installed(); }

}  // namespace Engine
