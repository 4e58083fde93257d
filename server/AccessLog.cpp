/*
 * Writes the server's log as JSON lines, to standard output, to a file or nowhere. The constructor
 * settles the destination once, and both kinds of entry then build a JSON object, turn it into a
 * single line and write it under a shared mutex. Without an open destination both return before
 * doing any work.
 */
#include "AccessLog.h"

#include <chrono>

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace lsrv {

namespace {

std::string timestamp() {
    using namespace std::chrono;
    const auto now = time_point_cast<milliseconds>(system_clock::now());
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}Z", now);
}

// Line breaks inside values are escaped by the dump, so a record stays on one line. Invalid UTF-8,
// which a request path may carry, becomes the replacement character; the default handler would
// throw.
std::string dumpLine(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

AccessLog::AccessLog(const std::string& target) {
    if (target.empty()) {
        off_ = true;
    } else if (target == "-") {
        out_ = stdout;
    } else {
        // A failed open leaves out_ null with off_ false, which is how opened() tells it from
        // logging switched off.
        out_ = std::fopen(target.c_str(), "ae");
        ownsFile_ = out_ != nullptr;
    }
}

AccessLog::~AccessLog() {
    if (ownsFile_) std::fclose(out_);
}

void AccessLog::write(const AccessRecord& r) {
    if (!out_) return;
    nlohmann::json j = {{"ts", timestamp()},
                        {"remote", r.remote},
                        {"method", r.method},
                        {"path", r.path},
                        {"status", r.status},
                        {"bytes", r.bytes},
                        {"ms", std::round(r.millis * 1000) / 1000}};
    if (!r.account.empty()) j["account"] = r.account;
    if (!r.error.empty()) j["error"] = r.error;
    const std::string line = dumpLine(j);
    // The line is already complete here, so the lock covers only output and lines of parallel
    // requests cannot mix.
    std::lock_guard lock(mutex_);
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fflush(out_);
}

void AccessLog::event(const std::string& what, const std::string& detail) {
    if (!out_) return;
    nlohmann::json j = {{"ts", timestamp()}, {"event", what}};
    if (!detail.empty()) j["detail"] = detail;
    const std::string line = dumpLine(j);
    std::lock_guard lock(mutex_);
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fflush(out_);
}

}  // namespace lsrv
