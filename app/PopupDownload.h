#pragma once
// Progress of a country's download: one entry per file, updated by the download code, which closes it.
#include <functional>
#include <vector>

#include "foundation/popup/PopupBase.h"

class PopupDownload : public PopupBase {
public:
    std::vector<float> progress{};  // per file, 0 to 1

    // What the last initialisation gave it.
    int filesCount{};

    virtual void Initialize(int filesCount);
};
