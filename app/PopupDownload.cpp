#include "app/PopupDownload.h"
#include "engine/core/ComponentRegistrar.h"

void PopupDownload::Initialize(int filesCount) {
    this->filesCount = filesCount;
    progress.assign(static_cast<std::size_t>(filesCount > 0 ? filesCount : 0), 0.0f);
}

ENGINE_COMPONENT(PopupDownload)
