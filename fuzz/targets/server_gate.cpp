// The connection gate's reading of a request head: where the head ends and how
// many bytes it waits for before a worker takes the request. A request the gate
// holds whole must be whole for the request parser too: the worker that reads it
// never waits for a byte more (a client could otherwise hold workers).
#include <cctype>
#include <string>

#include "../FuzzCheck.h"
#include "../MemoryServer.h"
#include "RequestHead.h"

namespace {

// The gate's limit on a body it waits for itself.
constexpr std::size_t kMaxGateBody = 64 * 1024;

fuzz::MemoryServer* server = nullptr;

bool announcesBody(std::string head) {
    for (auto& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return head.find("content-length") != std::string::npos || head.find("transfer-encoding") != std::string::npos ||
           head.find("expect") != std::string::npos;
}

// The methods whose requests the parser reads a body for, to the end when no length is given.
bool isBodyMethod(std::string line) {
    // The parser splits the request line at spaces and trims blanks off each part.
    line.erase(0, line.find_first_not_of(" \t"));
    const std::string method = line.substr(0, line.find_first_of(" \t"));
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE" || method == "PRI";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    server = new fuzz::MemoryServer;
    const auto ok = [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); };
    server->Get(".*", ok);
    server->Post(".*", ok);
    server->Put(".*", ok);
    server->Delete(".*", ok);
    server->Patch(".*", ok);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string buf(fuzz::text(data, size));
    const std::size_t end = lsrv::headEnd(buf, 0);
    if (end == std::string::npos) return 0;
    FUZZ_CHECK(end <= buf.size());
    const std::size_t wanted = lsrv::requestBytes(buf, end, kMaxGateBody);
    FUZZ_CHECK(wanted >= end && wanted <= end + kMaxGateBody);
    if (buf.size() < wanted) return 0;
    // A body the gate did not wait for is the worker's to read (announced, or a body method's
    // without a length, read to the end): only requests the gate holds whole are compared.
    if (wanted == end && (announcesBody(buf.substr(0, end)) || isBodyMethod(buf.substr(0, buf.find('\n'))))) return 0;
    const auto answer = server->serve(buf.substr(0, wanted));
    FUZZ_CHECK(!answer.readPastEnd);
    return 0;
}
