/*
 * Runs a blocking accept loop on its own thread, started by the constructor and joined by the
 * destructor. A test sets responses with Answer and requests them through Url, while Serve handles
 * one connection at a time. The route table is the state both threads touch, and a mutex guards
 * it.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for download tests: each path answers with the raw bytes set for it
// (status line, headers and body as written), then closes the connection. Unknown paths get 404.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace NetTesting {

class LoopbackServer {
public:
    LoopbackServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port; getsockname below reads back which one, for
        // Url.
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(fd_, 16);
        // Started last, when the socket is listening and all members that Serve uses are built.
        thread_ = std::thread([this] { Serve(); });
    }
    // On Linux the shutdown makes a waiting accept fail, which ends Serve. The join keeps the
    // members alive until the thread has stopped using them.
    ~LoopbackServer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Replaces an earlier answer for the same path; requests looked up afterwards get the new one.
    void Answer(const std::string& path, std::string raw) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(raw);
    }
    static std::string Ok(const std::string& body) {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
               body;
    }

private:
    void Serve() {
        while (true) {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            std::string request;
            char buf[4096];
            // One recv may bring only part of the request, so reading goes on to the blank line
            // that ends the headers.
            while (request.find("\r\n\r\n") == std::string::npos) {
                auto n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            std::string path;
            // Takes what lies between the first two spaces: "GET /a HTTP/1.1" gives "/a". A query
            // string stays part of the path and of the key.
            if (auto sp = request.find(' '); sp != std::string::npos)
                path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
            std::string raw;
            {
                // The answer is copied under the lock, so Answer need not wait for a slow send.
                std::lock_guard lock(mutex_);
                auto it = routes_.find(path);
                raw = it != routes_.end() ? it->second
                                          : "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            }
            std::size_t sent = 0;
            while (sent < raw.size()) {
                // May send only part, hence the loop. MSG_NOSIGNAL turns a client that has gone
                // into an error instead of a SIGPIPE that would end the process.
                auto n = ::send(c, raw.data() + sent, raw.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            ::shutdown(c, SHUT_WR);
            // Reads until the client closes, since closing with unread data can reset the
            // connection and lose the end of the answer.
            while (::recv(c, buf, sizeof buf, 0) > 0) {}
            ::close(c);
        }
    }
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, std::string> routes_;
};

}  // namespace NetTesting
