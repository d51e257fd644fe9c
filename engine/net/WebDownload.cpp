/*
 * Downloads addresses with libcurl, one worker thread per transfer, and hands each result back on
 * the main thread. Start creates the Download and its Transfer, and the worker runs Fetch, which
 * checks every address before requesting it. Meanwhile the curl callbacks update the atomics in
 * Transfer, which CopyProgress turns into visible progress once a frame. The end is posted to the
 * main thread, so the fields of a Download are written only there. A reset raises the epoch,
 * cancels and joins the workers, and thereby makes posts still waiting stale.
 */
#include "engine/net/WebDownload.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/base/StaticReset.h"
#include "engine/core/World.h"
#include "engine/task/MainThread.h"

namespace Engine::Net {
namespace fs = std::filesystem;
namespace {

DownloadLimits& LimitsRef() {
    static DownloadLimits limits;
    return limits;
}
// While this list is empty, every file address is refused.
std::vector<fs::path>& FileRoots() {
    static std::vector<fs::path> roots;
    return roots;
}

// What the worker and the main thread share; the worker writes only the atomics until it posts its end.
struct Transfer {
    // Set from outside the worker and read by the curl progress callback, which then ends the
    // transfer.
    std::atomic<bool> cancelled{false};
    std::atomic<std::uint64_t> received{0};
    // Stays 0 until curl knows the length of the body.
    std::atomic<std::uint64_t> expected{0};
    // Set on the main thread when the posted end arrives, and tells CopyProgress to forget the
    // transfer.
    std::atomic<bool> finished{false};
    // Set by the worker as its last step, so a join after seeing it hardly waits.
    std::atomic<bool> workerDone{false};
};

class CurlDownload : public Download {
public:
    std::shared_ptr<Transfer> transfer = std::make_shared<Transfer>();
    // Only asks for the end. The download is done later, when the worker notices and posts the
    // error "cancelled".
    void Cancel() override { transfer->cancelled = true; }
};

struct Live {
    std::shared_ptr<Transfer> transfer;
    // Weak, so that a download whose caller has let go of it is not kept alive by this list.
    std::weak_ptr<CurlDownload> download;
};

std::mutex& ThreadsMutex() {
    static std::mutex m;
    return m;
}
struct Worker {
    std::thread thread;
    std::shared_ptr<Transfer> transfer;
};
std::vector<Worker>& Threads() {
    static std::vector<Worker> t;
    return t;
}
std::vector<Live>& LiveList() {  // main thread
    static std::vector<Live> l;
    return l;
}
// A post of a world that was reset must not land in the next one.
std::atomic<unsigned>& Epoch() {
    static std::atomic<unsigned> e{0};
    return e;
}
std::shared_ptr<IDownloader>& Installed() {
    static std::shared_ptr<IDownloader> d;
    return d;
}

void JoinAll() {
    std::vector<Worker> threads;
    {
        std::lock_guard lock(ThreadsMutex());
        // Takes the threads out under the lock and joins them after releasing it, so the mutex is
        // not held during a long wait.
        threads.swap(Threads());
    }
    // Every transfer is told to stop before the first join, so they wind down side by side and not
    // one after another.
    for (auto& w : threads) w.transfer->cancelled = true;
    for (auto& w : threads)
        if (w.thread.joinable()) w.thread.join();
    LiveList().clear();
}

StaticReset reset{[] {
    // Must come before the join: ends posted by the workers while they stop then already carry an
    // old epoch and are ignored.
    ++Epoch();
    JoinAll();
    LimitsRef() = DownloadLimits{};
    FileRoots().clear();
    Installed().reset();
}};

// Copies the workers' byte counts into their downloads, once a frame.
void CopyProgress() {
    auto& list = LiveList();
    for (auto& live : list) {
        auto d = live.download.lock();
        if (!d || d->isDone) continue;
        const auto expected = live.transfer->expected.load();
        // Held below 1 because only a successful end sets 1: 500 of 1000 bytes shows 0.5, and 1000
        // of 1000 shows 0.999 until the result arrives. With an unknown length, progress is left
        // as it was.
        if (expected > 0) d->progress = std::min(0.999f, static_cast<float>(live.transfer->received.load()) / expected);
    }
    std::erase_if(list, [](const Live& l) { return l.transfer->finished || l.download.expired(); });
}
FrameSystem progressSystem{FramePhase::Routines, -10, &CopyProgress};

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct Parts {
    std::string scheme, host, path;
};

// Breaks an address up with curl's own parser, so the checks see the same parts as the transfer
// will. A part that is absent stays empty; scheme and host come out in lower case for the
// comparisons that follow.
bool Split(const std::string& url, Parts& out, std::string& error) {
    CURLU* u = curl_url();
    if (!u) {
        error = "out of memory";
        return false;
    }
    bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    auto get = [&](CURLUPart part, std::string& into, unsigned flags) {
        char* v = nullptr;
        // The string belongs to curl and is copied before it is freed; freeing null is allowed.
        if (curl_url_get(u, part, &v, flags) == CURLUE_OK && v) into = v;
        curl_free(v);
    };
    // The path is decoded, so "/a%20b" is checked as "/a b", the name used on disk.
    if (ok) {
        get(CURLUPART_SCHEME, out.scheme, 0);
        get(CURLUPART_HOST, out.host, 0);
        get(CURLUPART_PATH, out.path, CURLU_URLDECODE);
    }
    curl_url_cleanup(u);
    if (!ok) error = "not a web address: \"" + url + "\"";
    out.scheme = Lower(out.scheme);
    out.host = Lower(out.host);
    return ok;
}

bool IsLoopback(const std::string& host) {
    return host == "localhost" || host == "[::1]" || host == "::1" || host.rfind("127.", 0) == 0;
}

bool UnderRoot(const fs::path& file) {
    std::error_code ec;
    // Resolves links and ".." as far as the path exists, so the comparison is between real
    // locations. A path that cannot be resolved is refused.
    const fs::path target = fs::weakly_canonical(file, ec);
    if (ec) return false;
    for (const auto& root : FileRoots()) {
        const fs::path base = fs::weakly_canonical(root, ec);
        if (ec) continue;
        auto rel = target.lexically_relative(base);
        // For the root /data/a, the file /data/a/x gives "x" and passes, /data/b gives "../b" and
        // fails, and the root itself gives "." and fails.
        if (!rel.empty() && *rel.begin() != ".." && rel != ".") return true;
    }
    return false;
}

// Returns an empty string for an accepted address, otherwise the reason for refusing it.
std::string CheckParts(const Parts& p, const std::string& url) {
    if (p.scheme == "https") return p.host.empty() ? "no host in \"" + url + "\"" : "";
    if (p.scheme == "http")
        return IsLoopback(p.host) ? "" : "plain http is refused (only https leaves this machine): \"" + url + "\"";
    if (p.scheme == "file") {
        if (!p.host.empty() && p.host != "localhost") return "a file address names another machine: \"" + url + "\"";
        if (p.path.find('\0') != std::string::npos || !UnderRoot(p.path))
            return "a file address outside the registered folders: \"" + url + "\"";
        return "";
    }
    return "the scheme \"" + p.scheme + "\" is refused: \"" + url + "\"";
}

struct Sink {
    std::string body;
    Transfer* transfer;
    std::size_t cap;
    bool tooLong = false;
};

std::size_t Write(char* data, std::size_t size, std::size_t n, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t bytes = size * n;
    // A chunk that would pass the cap is dropped whole: with a cap of 10 and 8 bytes held, 3 more
    // are refused. The flag lets Fetch report the length instead of curl's general write error.
    if (sink->body.size() + bytes > sink->cap) {
        sink->tooLong = true;
        return 0;  // ends the transfer
    }
    sink->body.append(data, bytes);
    sink->transfer->received = sink->body.size();
    return bytes;
}

int Progress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    if (total > 0) transfer->expected = static_cast<std::uint64_t>(total);
    (void)now;
    // Anything but 0 makes curl abort. It calls this also while no data arrives, so a stalled
    // transfer can be cancelled too.
    return transfer->cancelled ? 1 : 0;
}

struct Outcome {
    std::string body;
    // Empty means success, and then body holds the whole answer.
    std::string error;
};

// One request, following redirects by hand so that each new address passes the same checks and keeps the
// scheme of the first.
Outcome Fetch(std::string url, const DownloadLimits& limits, Transfer& transfer) {
    Parts first;
    std::string error;
    if (!Split(url, first, error)) return {{}, error};
    for (int hop = 0;; ++hop) {
        Parts now;
        if (!Split(url, now, error)) return {{}, error};
        if (now.scheme != first.scheme) return {{}, "a redirect to another scheme is refused: \"" + url + "\""};
        if (auto why = CheckParts(now, url); !why.empty()) return {{}, why};
        CURL* curl = curl_easy_init();
        if (!curl) return {{}, "cannot start a transfer"};
        Sink sink{{}, &transfer, limits.maxBytes};
        // Each hop counts from zero, so bytes of a redirect answer do not show up as progress of
        // the final one.
        transfer.received = 0;
        transfer.expected = 0;
        char errbuf[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, now.scheme.c_str());
        // Curl must not follow redirects itself, or the new address would be requested without
        // going through CheckParts.
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        // Keeps curl from using signals for timeouts, which do not work well with several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
        // Gives up only when less than one byte per second arrives for stallSeconds, so a large
        // download that keeps moving has no overall time limit.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
        // Stops early when the length is announced; Write enforces the same limit when it is not.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        // Curl calls the progress function only with this switched off, and cancelling depends on
        // that call.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
        const CURLcode code = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        std::string next;
        // The address lives in the curl handle and has to be copied before the cleanup.
        if (char* location = nullptr; curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
            next = location;
        curl_easy_cleanup(curl);

        // Cancelling and an overlong body also make curl return an error, so both are examined
        // before the general code to give the true reason.
        if (transfer.cancelled) return {{}, "cancelled"};
        if (sink.tooLong || code == CURLE_FILESIZE_EXCEEDED)
            return {{}, "the body is longer than " + std::to_string(limits.maxBytes) + " bytes"};
        if (code != CURLE_OK)
            return {{}, std::string(curl_easy_strerror(code)) + (errbuf[0] ? std::string(": ") + errbuf : "")};
        if (status >= 300 && status < 400 && first.scheme != "file") {
            if (next.empty()) return {{}, "HTTP " + std::to_string(status) + " without a new address"};
            // With maxRedirects at 2, the redirects at hops 0 and 1 are followed and the one at
            // hop 2 fails.
            if (hop >= limits.maxRedirects) return {{}, "too many redirects"};
            url = next;
            continue;
        }
        // A file transfer has no HTTP status and leaves 0 here, which counts as success.
        if (status >= 400) return {{}, "HTTP " + std::to_string(status)};
        return {std::move(sink.body), {}};
    }
}

class CurlDownloader : public IDownloader {
public:
    std::shared_ptr<Download> Start(const std::string& url) override {
        // Runs once, on the first Start and before any worker exists; later calls reuse the
        // outcome.
        static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        auto download = std::make_shared<CurlDownload>();
        std::shared_ptr<Transfer> transfer = download->transfer;
        LiveList().push_back({transfer, download});
        const unsigned epoch = Epoch();
        std::weak_ptr<CurlDownload> weak = download;
        auto finish = [transfer, weak, epoch](Outcome outcome) {
            MainThread::Post([transfer, weak, epoch, outcome = std::move(outcome)]() mutable {
                // The world was reset after this download started, so its result is discarded.
                if (epoch != Epoch()) return;
                // Comes before the lock on the weak pointer, so the transfer counts as finished
                // even when nobody holds the download any more.
                transfer->finished = true;
                auto d = weak.lock();
                if (!d) return;
                d->isDone = true;
                d->error = std::move(outcome.error);
                d->body = std::move(outcome.body);
                // A failed download keeps the progress it had reached.
                if (d->error.empty()) d->progress = 1;
            });
        };
        if (!ready) {
            // Goes through the same post as a normal end, so callers learn of this failure in the
            // usual way.
            finish({{}, "the web library did not start"});
            return download;
        }
        // A copy for the worker: later changes through Limits affect only downloads started
        // afterwards.
        const DownloadLimits limits = LimitsRef();
        std::lock_guard lock(ThreadsMutex());
        auto& workers = Threads();
        // Workers that have ended are joined here, so the list stays as long as the transfers under way.
        for (auto& w : workers)
            if (w.transfer->workerDone && w.thread.joinable()) w.thread.join();
        std::erase_if(workers, [](const Worker& w) { return !w.thread.joinable(); });
        workers.push_back({std::thread([url, limits, transfer, finish] {
                               finish(Fetch(url, limits, *transfer));
                               // Comes after finish, so a worker marked as done has already posted
                               // its result.
                               transfer->workerDone = true;
                           }),
                           transfer});
        return download;
    }
};

}  // namespace

DownloadLimits& Limits() { return LimitsRef(); }

void RegisterFileRoot(const fs::path& root) {
    auto& roots = FileRoots();
    // Compares the paths as written, so two spellings of one folder are both kept, which does no
    // harm to the check.
    if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
}

// Lets the transfers run to their end, unlike JoinAll, which cancels them. On return their results
// have been posted to the main thread.
void WaitForWorkers() {
    std::vector<Worker> threads;
    {
        std::lock_guard lock(ThreadsMutex());
        threads.swap(Threads());
    }
    for (auto& w : threads)
        if (w.thread.joinable()) w.thread.join();
}

IDownloader& Downloader() {
    if (Installed()) return *Installed();
    static CurlDownloader curl;
    return curl;
}

// Null brings back the built-in curl downloader.
void InstallDownloader(std::shared_ptr<IDownloader> downloader) { Installed() = std::move(downloader); }

// Applies the test Fetch makes at each hop, but without any request; an empty result means the
// address is accepted.
std::string CheckAddress(const std::string& url) {
    Parts p;
    std::string error;
    if (!Split(url, p, error)) return error;
    return CheckParts(p, url);
}

}  // namespace Engine::Net
