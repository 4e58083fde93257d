// Entry of the server's tests: the PostgreSQL cluster some of them start is
// stopped when the run ends.
#include <gtest/gtest.h>
#include <signal.h>

#include "PgCluster.h"

namespace {

class PgClusterEnvironment : public ::testing::Environment {
public:
    void TearDown() override { lptest::PgCluster::shutdown(); }
};

}  // namespace

int main(int argc, char** argv) {
    // A server may close a connection while a test still writes a refused body to it.
    ::signal(SIGPIPE, SIG_IGN);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new PgClusterEnvironment);
    return RUN_ALL_TESTS();
}
