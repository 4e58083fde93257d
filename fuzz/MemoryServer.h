/*
 * Each call to serve wraps one request in a fresh stream, and httplib parses, routes and answers
 * it before the call returns. The status and body are then cut out of the raw bytes the server
 * wrote. Routes have to be registered on the server beforehand, as on any httplib server.
 */
#pragma once
// httplib's server fed whole requests from memory: no socket, no thread.
#include <algorithm>
#include <string>

#include <httplib.h>

namespace fuzz {

// One request's bytes in, the answer's bytes out.
class MemoryStream final : public httplib::Stream {
public:
    explicit MemoryStream(std::string in) : in_(std::move(in)) {}
    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override {
        // Set only when a read starts at the end: with 10 bytes held, read(16) returns 10 and
        // leaves it false, and the next read returns 0 and sets it.
        if (pos_ == in_.size()) readPastEnd_ = true;
        const std::size_t n = std::min(size, in_.size() - pos_);
        in_.copy(ptr, n, pos_);
        pos_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        out_.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    // Every request shows the same peer, so code keyed by remote address sees one client.
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 40000;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 8480;
    }
    socket_t socket() const override { return INVALID_SOCKET; }
    const std::string& out() const { return out_; }
    // The server asked for more bytes than the request held.
    bool readPastEnd() const { return readPastEnd_; }

private:
    std::string in_;
    std::size_t pos_ = 0;
    std::string out_;
    bool readPastEnd_ = false;
};

class MemoryServer : public httplib::Server {
public:
    struct Answer {
        int status = 0;  // 0: nothing written
        std::string body;
        bool readPastEnd = false;
    };
    Answer serve(std::string request) {
        MemoryStream s(std::move(request));
        bool closed = false;
        process_request(s, true, closed, [](httplib::Request&) {});
        Answer a;
        a.readPastEnd = s.readPastEnd();
        const std::string& out = s.out();
        // The prefix takes 9 characters and the code 3, so "HTTP/1.1 201 Created" gives 201;
        // anything shorter or different keeps status 0.
        if (out.rfind("HTTP/1.1 ", 0) != 0 || out.size() < 12) return a;
        a.status = std::stoi(out.substr(9, 3));
        // The body is kept as sent, with any transfer or content encoding still on it.
        if (const auto end = out.find("\r\n\r\n"); end != std::string::npos) a.body = out.substr(end + 4);
        return a;
    }
};

}  // namespace fuzz
