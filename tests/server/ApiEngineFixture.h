#pragma once
// A real lintar-server on a fresh storage of the test's engine, without rate
// limits, and a client of it.
#include <gtest/gtest.h>

#include <memory>

#include "ApiTestSupport.h"
#include "ServerProcess.h"
#include "StorageTestSupport.h"

namespace lptest {

class ApiOnEngine : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        LP_FRESH_STORAGE_OR_RETURN(db, GetParam(), temp.dir());
        startServer({});
    }
    void startServer(std::vector<std::string> extra) {
        extra.insert(extra.end(), {"--db", db, "--rate-per-account", "0", "--rate-per-address", "0"});
        client.reset();
        server = std::make_unique<ServerProcess>(extra);
        ASSERT_TRUE(server->running()) << server->errors();
        client = std::make_unique<httplib::Client>(server->host(), server->port());
    }

    TempDirTest temp;
    std::string db;
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<httplib::Client> client;
};

}  // namespace lptest
