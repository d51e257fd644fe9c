#pragma once
// Downloads that follow a script instead of the network, behind the same interface as libcurl's: each
// transfer moves its progress on once a frame and then ends as its script says. Without a script for the
// address, a "file://" address is served from the file it names (as the storage stand-in's links are),
// anything else fails. Install() puts one in place for the current test world.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/WebDownload.h"

namespace Engine::Testing {

class ScriptedDownloads : public Net::IDownloader, public std::enable_shared_from_this<ScriptedDownloads> {
public:
    struct Script {
        int frames = 3;            // frames from the start to the end
        std::string error;         // ends with this error instead of a body
        bool neverAnswer = false;  // progress stops at `stallAt` and the transfer never ends
        float stallAt = 0.25f;
    };

    static std::shared_ptr<ScriptedDownloads> Install();

    // Transfers of an address holding `fragment` follow `script` (the last matching one set wins).
    void Set(const std::string& fragment, Script script);
    void Clear() { scripts_.clear(); }

    std::shared_ptr<Net::Download> Start(const std::string& url) override;

    std::vector<std::string> started;  // every address asked for, in order

private:
    Script ScriptFor(const std::string& url) const;
    std::vector<std::pair<std::string, Script>> scripts_;
};

}  // namespace Engine::Testing
