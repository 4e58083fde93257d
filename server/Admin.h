#pragma once
// The operator's commands: roles, coupons, saved games, the leaderboard, straight on the storage.
#include <iosfwd>

#include "Options.h"

namespace lsrv {

class Storage;

// Runs one admin command on an open storage, printing to out and err; the exit code
// (0 done, 1 refused: no such account or code, 2 bad input).
int runAdminCommand(const AdminOptions& options, Storage& storage, std::int64_t now, std::ostream& out,
                    std::ostream& err);

// Export and import: the whole storage of options.db to or from options.file; the exit code.
// Throws StorageError when the engine fails or the file is refused.
int runTransfer(const AdminOptions& options, std::ostream& out, std::ostream& err);

// Opens the storage of options.db and runs the command; the exit code (1 also when the storage fails).
int runAdmin(const AdminOptions& options);

// Checks the arguments of "coupon add" before the storage is opened; empty when they are fine.
std::string checkCouponArguments(const AdminOptions& options);

}  // namespace lsrv
