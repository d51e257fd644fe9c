/*
 * Keeps one progress value per file, shows their average on the bar and in the text, and starts
 * the popup's delayed destruction once the values add up to the file count.
 */
#include "app/PopupDownload.h"

#include <algorithm>
#include <numeric>

#include "engine/base/Format.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void PopupDownload::Initialize(int filesCount) {
    filesDownloadCount = filesCount;
    // A negative count is turned into 0 before it becomes a size; the list is then empty and
    // UpdateSliderValue ignores each index.
    percentDownloadEachFile.assign(static_cast<std::size_t>(filesCount > 0 ? filesCount : 0), 0.0f);
    if (progressSlider) progressSlider->fillAmount = kSliderFloor;
}

void PopupDownload::UpdateSliderValue(int indexFile, float value) {
    if (indexFile < 0 || static_cast<std::size_t>(indexFile) >= percentDownloadEachFile.size() ||
        filesDownloadCount <= 0)
        return;
    percentDownloadEachFile[static_cast<std::size_t>(indexFile)] = value;
    const float sum = std::accumulate(percentDownloadEachFile.begin(), percentDownloadEachFile.end(), 0.0f);
    const float average = sum / static_cast<float>(filesDownloadCount);
    if (progressSlider) progressSlider->fillAmount = std::max(average, kSliderFloor);
    if (txtProgress) txtProgress->SetText(Engine::Format("{0}%", average * 100));
    // Entries run from 0 to 1, so with 4 files the sum reaches 4 when each stands at 1.
    if (sum >= static_cast<float>(filesDownloadCount)) Close();
}

void PopupDownload::Close() {
    // Updates can still arrive during the delay; the flag keeps the rename and the Destroy from
    // being done twice.
    if (closing_) return;
    closing_ = true;
    gameObject().name += " (closing)";
    Engine::Destroy(&gameObject(), kCloseDelay);
}

ENGINE_COMPONENT(PopupDownload)
