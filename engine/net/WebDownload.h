#pragma once
// Downloads of whole files into memory: HTTPS with certificate checks, "file://" only inside folders the
// platform registered, plain HTTP only to this machine (the tests' loopback server). Each transfer runs on
// a worker thread; its progress is copied into the Download once a frame and its end is posted to the main
// loop, so a Download is read and written on the main thread only. Every transfer ends: with the body,
// an error text, or a time-out (connect and stall limits below).
//
// Downloader() is libcurl unless a test installed another one (scripted downloads, engine/testing).
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace Engine::Net {

struct DownloadLimits {
    std::size_t maxBytes = 64u << 20;  // a longer body is refused
    long connectTimeoutSeconds = 20;
    long stallSeconds = 30;  // no byte for this long ends the transfer
    int maxRedirects = 5;
};
// The settings every new transfer takes. Reset with the engine.
DownloadLimits& Limits();

// A folder whose files (and those below it) "file://" addresses may name. Reset with the engine.
void RegisterFileRoot(const std::filesystem::path& root);

// One transfer as the main thread sees it.
class Download {
public:
    virtual ~Download() = default;
    float progress = 0;  // 0 to 1; 1 once done with a body
    bool isDone = false;
    std::string error;  // empty unless it failed (set when done)
    std::string body;   // the whole body once done without an error
    // Stops the transfer; it then ends with the error "cancelled" (a transfer already done is left so).
    virtual void Cancel() = 0;
};

class IDownloader {
public:
    virtual ~IDownloader() = default;
    // Never null; an address refused at once is a Download that ends with its error on a later frame.
    virtual std::shared_ptr<Download> Start(const std::string& url) = 0;
};

IDownloader& Downloader();
// Tests; null puts libcurl back. Reset with the engine.
void InstallDownloader(std::shared_ptr<IDownloader> downloader);

// Tests: blocks until every transfer under way has ended on its worker; their ends are then posted and
// reach their downloads in the next frame.
void WaitForWorkers();

// Why the address may not be fetched, or empty when it may (the rules above).
std::string CheckAddress(const std::string& url);

}  // namespace Engine::Net
