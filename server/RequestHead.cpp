#include "RequestHead.h"

#include <cctype>
#include <charconv>

namespace lsrv {

std::size_t headEnd(const std::string& buf, std::size_t from) {
    // The request parser ends the head at the first line that is only CRLF, and skips lines
    // that end in a bare LF: "\n\n" ends nothing, and a worker would wait for the rest.
    const std::size_t blank = buf.find("\n\r\n", from);
    return blank == std::string::npos ? blank : blank + 3;
}

std::size_t requestBytes(const std::string& buf, std::size_t end, std::size_t maxBody) {
    std::size_t length = 0;
    bool lengthSeen = false;  // the parser takes the first length field; so does the gate
    std::size_t at = buf.find('\n');
    while (at != std::string::npos && at + 1 < end) {
        const std::size_t next = buf.find('\n', at + 1);
        std::string line = buf.substr(at + 1, (next == std::string::npos ? end : next) - at - 1);
        // The parser skips a line that ends in a bare LF: so does the gate.
        if (line.empty() || line.back() != '\r') {
            at = next;
            continue;
        }
        for (auto& ch : line) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (line.rfind("transfer-encoding:", 0) == 0 || line.rfind("expect:", 0) == 0) return end;
        if (line.rfind("content-length:", 0) == 0 && !lengthSeen) {
            lengthSeen = true;
            const auto value = line.find_first_not_of(" \t", 15);
            if (value == std::string::npos) return end;
            const auto [p, ec] = std::from_chars(line.data() + value, line.data() + line.size(), length);
            if (ec != std::errc()) return end;
        }
        at = next;
    }
    return length <= maxBody ? end + length : end;
}

}  // namespace lsrv
