#pragma once
// How much of a request has arrived: the end of its head, and the bytes the
// connection gate waits for before a worker reads the request.
#include <cstddef>
#include <string>

namespace lsrv {

// Where the head of the request in buf ends (past its line that is only CRLF), or npos while it goes on.
std::size_t headEnd(const std::string& buf, std::size_t from);

// The bytes of the request whose head ends at `end` that the gate waits for before a worker
// takes it: the head and, when it announces a small body by its length, that body too. A
// larger, chunked or expected body is read by the worker.
std::size_t requestBytes(const std::string& buf, std::size_t end, std::size_t maxBody);

}  // namespace lsrv
