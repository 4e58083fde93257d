#pragma once
// Structured access log: one JSON object per request, never a token, a body or
// a query string.
#include <cstdio>
#include <mutex>
#include <string>

namespace lsrv {

struct AccessRecord {
    std::string remote;
    std::string method;
    std::string path;
    int status = 0;
    std::size_t bytes = 0;
    double millis = 0;
    std::string account;  // empty when the request named none
    std::string error;    // the error code of a non-2xx answer
};

class AccessLog {
public:
    // "-" writes to standard output, "" writes nothing, anything else appends to that file.
    explicit AccessLog(const std::string& target);
    ~AccessLog();
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    // Writes one line.
    void write(const AccessRecord& r);
    // A line of the server's own life (start, stop), in the same format.
    void event(const std::string& what, const std::string& detail = {});
    bool opened() const { return out_ != nullptr || off_; }

private:
    std::mutex mutex_;
    std::FILE* out_ = nullptr;
    bool ownsFile_ = false;
    bool off_ = false;
};

}  // namespace lsrv
