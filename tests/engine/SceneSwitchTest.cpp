// Switching scenes: one at a time, at the top of a frame; the background load and its progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/SceneSwitch.h"

namespace {

// Switches a running Runtime from one scene to another, at once or in the background, and checks
// when the old scene goes and the new one wakes. Tracer writes its awake, start and destroy calls
// into this shared log, which gives the order across both scenes; its update only counts, which
// shows whether the old scene still runs. The log outlives a test, so SetUp clears it, and tests
// clear it again once the first scene is up.
std::vector<std::string> g_log;

struct Tracer : eng::ComponentT<Tracer> {
    static constexpr const char* kTypeName = "TestSceneTracer";
    int updates = 0;
    void awake() override { g_log.push_back("awake " + gameObject()->name()); }
    void start() override { g_log.push_back("start " + gameObject()->name()); }
    void update() override { ++updates; }
    void onDestroy() override { g_log.push_back("destroy " + gameObject()->name()); }
};

class SceneSwitchTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt{clock, nullptr, 1};

    void SetUp() override {
        eng::ComponentRegistry::instance().add<Tracer>();
        g_log.clear();
        dir = std::filesystem::temp_directory_path() /
              ("lp-switch-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Scenes");
        std::filesystem::create_directories(dir / "Prefabs/Cards");
        rt.resources().setAssetsDir(dir);
        write("Scenes/First.json", R"({"objects": [{"name": "Title", "components": [{"type": "TestSceneTracer"}]}]})");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    // Loads through SceneLoader rather than the switch under test, so the scene name has to be set
    // by hand. The frame lets the first scene start before a switch is asked for. The returned
    // pointer is valid only until that scene is destroyed.
    Tracer* startFirst() {
        eng::SceneLoader(rt.resources()).loadSceneFile(rt.scene(), "Scenes/First");
        rt.setSceneName("First");
        rt.frame(1.0f / 60);
        return rt.scene().find("Title")->getComponent<Tracer>();
    }
    // A scene of many objects, so that its build spans several frames.
    void writeBigScene(int roots, int childrenEach) {
        // The JSON is pieced together around the numbers: r = 0 gives a root "R0" with children
        // "k0", "k1" and so on. A comma goes before each element except the first. Only roots
        // carry a Tracer, so children leave no trace in the log.
        std::string objs;
        for (int r = 0; r < roots; ++r) {
            std::string kids;
            for (int c = 0; c < childrenEach; ++c)
                kids += std::string(c ? "," : "") + R"({"name": "k)" + std::to_string(c) + "\"}";
            objs += std::string(r ? "," : "") + R"({"name": "R)" + std::to_string(r) +
                    R"(", "components": [{"type": "TestSceneTracer"}], "children": [)" + kids + "]}";
        }
        write("Scenes/Big.json", "{\"objects\": [" + objs + "]}");
    }
};

TEST_F(SceneSwitchTest, AnImmediateLoadSwitchesAtTheTopOfTheNextFrame) {
    write("Scenes/Second.json", R"({"objects": [{"name": "A", "components": [{"type": "TestSceneTracer"}]},
                                    {"name": "B", "components": [{"type": "TestSceneTracer"}]}]})");
    startFirst();
    write("Prefabs/Cards/Kept.json", R"({"name": "Kept"})");
    ASSERT_NE(rt.resources().loadTemplate("Prefabs/Cards/Kept"), nullptr);
    // Drops the awake and start of Title, so that the comparison below covers the switch alone.
    g_log.clear();

    rt.loadScene("Second");
    EXPECT_EQ(rt.sceneName(), "First");
    EXPECT_NE(rt.scene().find("Title"), nullptr) << "the running scene stays until the next frame";
    rt.frame(1.0f / 60);

    EXPECT_EQ(rt.sceneName(), "Second");
    EXPECT_EQ(rt.scene().find("Title"), nullptr);
    // The old scene is destroyed before anything new wakes, and both objects are awake before
    // either one starts.
    const std::vector<std::string> expected{"destroy Title", "awake A", "awake B", "start A", "start B"};
    EXPECT_EQ(g_log, expected);
    EXPECT_TRUE(rt.resources().hasTemplate("Prefabs/Cards/Kept")) << "the resources outlive the scene";
    EXPECT_EQ(rt.pendingSceneLoad(), nullptr);
}

TEST_F(SceneSwitchTest, ABackgroundLoadReportsRealProgressWhileTheOldSceneRuns) {
    writeBigScene(40, 30);  // 1240 objects: several frames of building
    // No object in Big uses these templates, yet the background load must bring them in as well.
    for (int i = 0; i < 60; ++i)
        write("Prefabs/Cards/Card" + std::to_string(100 + i) + ".json",
              R"({"name": "Card", "children": [{"name": "Face"}]})");
    Tracer* title = startFirst();
    g_log.clear();

    auto op = rt.loadSceneAsync("Big");
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    // One sample for each frame that ends in the old scene. With the budgets given below, 61 files
    // take 3 frames, 60 templates 3 and 1240 objects 4, about ten in all, so asking for five
    // samples leaves room.
    std::vector<float> seen;
    int updatesBefore = title->updates;
    int frames = 0;
    // The limit turns a load that never finishes into a failed assertion instead of a hang.
    while (rt.sceneName() == "First" && frames < 1000) {
        rt.frame(1.0f / 60);
        ++frames;
        // In the frame that switches, title is destroyed, so it must not be read after that.
        if (rt.sceneName() == "First") {
            seen.push_back(op->progress());
            EXPECT_EQ(title->updates, updatesBefore + frames) << "the old scene keeps running";
        }
    }
    ASSERT_EQ(rt.sceneName(), "Big");
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    // Parsing 61 files at 24 a frame, 60 templates at 24 a frame, 1240 objects at 400 a frame.
    ASSERT_GE(seen.size(), 5u);
    // Progress may stand still between frames but must not go back, even where one stage hands
    // over to the next.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_GT(seen.front(), 0.0f);
    EXPECT_LT(seen.back(), 1.0f);
    int midway = 0;
    // Each comparison adds 0 or 1, so this counts the samples strictly between 0.1 and 0.9.
    for (float p : seen) midway += p > 0.1f && p < 0.9f;
    EXPECT_GE(midway, 3) << "the bar moves through the middle, not in one jump";
    for (int i = 0; i < 60; ++i)
        EXPECT_TRUE(rt.resources().hasTemplate("Prefabs/Cards/Card" + std::to_string(100 + i)));
    // Awake in file order, after the old scene went.
    ASSERT_GE(g_log.size(), 3u);
    EXPECT_EQ(g_log[0], "destroy Title");
    EXPECT_EQ(g_log[1], "awake R0");
    // Entry 0 is the destroy, so root r wakes at entry r + 1.
    EXPECT_EQ(g_log[40], "awake R39");
    // The last child of the last root: the build reached the end of the file.
    EXPECT_EQ(rt.scene().find("R39/k29") != nullptr, true);
}

TEST_F(SceneSwitchTest, ALoadThatFailsKeepsTheRunningScene) {
    // Stops in the middle of an object, so the file is found but cannot be parsed; "Missing" has
    // no file at all.
    write("Scenes/Broken.json", R"({"objects": [{"name": "X")");
    Tracer* title = startFirst();
    for (const char* name : {"Missing", "Broken"}) {
        for (bool async : {false, true}) {
            // The comma expression runs the immediate load and yields null, so op is set only for
            // background loads, which have an error to ask for.
            auto op = async ? rt.loadSceneAsync(name) : (rt.loadScene(name), nullptr);
            // Enough frames for the background load to meet its error as well.
            for (int i = 0; i < 20; ++i) rt.frame(1.0f / 60);
            EXPECT_EQ(rt.sceneName(), "First") << name;
            // The same component pointer shows that the scene was left alone, not torn down and
            // built again.
            EXPECT_EQ(rt.scene().find("Title")->getComponent<Tracer>(), title);
            if (op) {
                EXPECT_TRUE(op->failed());
                EXPECT_NE(op->error().find(std::string(name) == "Broken" ? "Scenes/Broken.json" : "not found"),
                          std::string::npos)
                    << op->error();
            }
        }
    }
}

}  // namespace
