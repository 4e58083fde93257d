// Entry of the server's tests: the PostgreSQL cluster some of them start is
// stopped when the run ends.
#include <gtest/gtest.h>

#include "PgCluster.h"

namespace {

class PgClusterEnvironment : public ::testing::Environment {
public:
    void TearDown() override { lptest::PgCluster::shutdown(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new PgClusterEnvironment);
    return RUN_ALL_TESTS();
}
