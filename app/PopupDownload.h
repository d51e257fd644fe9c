#pragma once
// Progress of a country's download: one entry per file, updated by the bundle manager. It shows the
// average (the bar never below 0.184, the text the true value) and closes itself once every file is in.
// It is never on the popup stack.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "foundation/popup/PopupBase.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

class PopupDownload : public PopupBase {
public:
    static constexpr float kSliderFloor = 0.184f;
    static constexpr float kCloseDelay = 0.1f;

    // The bar: its fill amount is the progress shown. The engine has no slider; a filled image is one.
    Engine::Ref<Engine::Image> progressSlider;
    Engine::Ref<Engine::Text> txtProgress;  // may be absent
    ENGINE_FIELDS_BASE(PopupDownload, PopupBase, progressSlider, txtProgress)

    int filesDownloadCount{};
    std::vector<float> percentDownloadEachFile{};  // per file, 0 to 1

    // One zero per file; the bar shows its floor.
    virtual void Initialize(int filesCount);
    // Entry indexFile becomes value (an index out of range is ignored); closes at the full sum.
    void UpdateSliderValue(int indexFile, float value);
    using PopupBase::Close;
    // Destroys the popup 0.1 s later; at once it no longer answers to its template's name, so a new
    // download in the meantime gets a fresh popup.
    void Close();
    bool IsClosing() const { return closing_; }

private:
    bool closing_ = false;
};
