// A frame visits only the components whose type has an update, a fixed step or
// an interface pass; inherited overrides count.
#include <gtest/gtest.h>

#include "engine/Component.h"

namespace {

struct DataOnly : eng::ComponentT<DataOnly> {
    static constexpr const char* kTypeName = "TestDataOnly";
};
struct Updates : eng::ComponentT<Updates> {
    static constexpr const char* kTypeName = "TestUpdates";
    void update() override {}
};
struct Draws : eng::ComponentT<Draws> {
    static constexpr const char* kTypeName = "TestDraws";
    void onGUI() override {}
    void fixedUpdate() override {}
};
// Gets its update from a base that is not Component itself.
struct UpdatesToo : eng::ComponentT<UpdatesToo, Updates> {
    static constexpr const char* kTypeName = "TestUpdatesToo";
};

TEST(ComponentCallbacks, MaskNamesTheOverriddenCalls) {
    EXPECT_EQ(DataOnly().callbackMask(), 0u);
    EXPECT_EQ(Updates().callbackMask(), unsigned(eng::Component::kUpdate));
    EXPECT_EQ(Draws().callbackMask(), unsigned(eng::Component::kOnGUI | eng::Component::kFixedUpdate));
    EXPECT_EQ(UpdatesToo().callbackMask(), unsigned(eng::Component::kUpdate));
}

}  // namespace
