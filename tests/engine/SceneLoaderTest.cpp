// Building scenes and templates from data.
#include <gtest/gtest.h>

#include <functional>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"

namespace {

using eng::GameObject;
using eng::Json;

// Builds scenes and templates from JSON in a temporary folder and checks the resulting tree, its
// references and the text of errors. Holder is the component the JSON asks for: its load reads
// plain values itself and hands references to the loader, while its awake can record the order in
// which objects come alive. The fixture registers Holder and writes two templates before a test
// body runs. Cases that expect an error get a Runtime of their own, so a half-built scene cannot
// affect the next case.
struct Holder : eng::ComponentT<Holder> {
    static constexpr const char* kTypeName = "TestHolder";
    float speed = 1;
    std::int64_t price = 0;  // prices and rewards pass 32 bits
    eng::Vec3 offset;
    eng::Color tint;
    GameObject* target = nullptr;
    GameObject* prefab = nullptr;
    std::vector<GameObject*> list;
    // Shared by all Holders and null unless a test wants the log. It points to a vector owned by
    // that test, so it must be set back to null before the vector goes.
    static inline std::vector<std::string>* awakeLog = nullptr;

    void awake() override {
        if (awakeLog) awakeLog->push_back(gameObject()->name());
    }
    // Keys may be left out: the HUD object of the first test gives only a type, and its load must
    // still succeed.
    void load(const Json& d, eng::SceneLoader& ld) override {
        eng::read(d, "speed", speed);
        eng::read(d, "price", price);
        eng::read(d, "offset", offset);
        eng::read(d, "tint", tint);
        ld.ref(d, "target", target);
        ld.ref(d, "prefab", prefab);
        ld.refList(d, "list", list);
    }
    void visitRefs(eng::RefVisitor& v) override { v(target); }
};

class SceneLoaderTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    eng::Clock clock = eng::Clock::simulated(0);
    // Declared after clock because members are initialised in declaration order and this
    // constructor takes the clock.
    eng::Runtime rt{clock, nullptr, 1};

    // Registers Holder again for each test although the registry is shared by the process, so
    // adding the same type twice has to be harmless.
    void SetUp() override {
        eng::ComponentRegistry::instance().add<Holder>();
        dir = std::filesystem::temp_directory_path() /
              ("lp-loader-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short skips TearDown; leftover files would turn up in the folder
        // listing that one of the tests counts.
        std::filesystem::remove_all(dir);
        // The folders must exist before write is called, since an ofstream does not create them
        // and write does not report a failed open.
        std::filesystem::create_directories(dir / "Prefabs/Labels");
        // The target here is relative to the template's own root, "txt_value", while scene
        // references start from a root object's name.
        write("Prefabs/Labels/GoldLabel.json", R"({"name": "GoldLabel", "scale": [2, 2, 2],
            "components": [{"type": "TestHolder", "target": "txt_value"}],
            "children": [{"name": "txt_value"}, {"name": "img_icon", "active": false}]})");
        // Written second but first by name, so the folder test can tell name order from creation
        // order.
        write("Prefabs/Labels/AaaFirst.json", R"({"name": "AaaFirst"})");
        rt.resources().setAssetsDir(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next line reads it. Paths here carry ".json"; the ones given to the loader do not.
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
};

TEST_F(SceneLoaderTest, BuildsObjectsFieldsReferencesAndTemplates) {
    std::vector<std::string> awakes;
    Holder::awakeLog = &awakes;
    // The price 7500000000 is above 4294967296, the 32-bit range, so a narrower read would show.
    // The last entry overrides the template's name and position but gives no scale.
    Json scene = Json::parse(R"({"objects": [
        {"name": "Main", "position": [1, 2, 3], "layer": "Clickable Objects", "tag": "GameController",
         "components": [{"type": "TestHolder", "speed": 2.5, "price": 7500000000, "offset": [0, 1, 0], "tint": "#ff8000",
                         "target": "HUD/ui_Duit/img_icon", "prefab": "prefab:Prefabs/Labels/GoldLabel",
                         "list": ["HUD", "HUD/ui_Duit"]}]},
        {"name": "HUD", "components": [{"type": "TestHolder"}],
         "children": [{"name": "ui_Duit", "children": [{"name": "img_icon", "active": false}]}]},
        {"template": "Prefabs/Labels/GoldLabel", "name": "PlacedLabel", "position": [0, 5, 0]}
    ]})");
    eng::SceneLoader loader(rt.resources());
    loader.loadScene(rt.scene(), scene);
    // Detach the log before awakes is destroyed: Holders woken later in the process would
    // otherwise write into a dead vector.
    Holder::awakeLog = nullptr;

    GameObject* main = rt.scene().find("Main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->localPosition(), (eng::Vec3{1, 2, 3}));
    // The scene gives the layer by name; the object keeps its number.
    EXPECT_EQ(main->layer(), 8);
    EXPECT_EQ(main->tag(), "GameController");
    auto* h = main->getComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    EXPECT_EQ(h->price, 7'500'000'000LL);
    EXPECT_EQ(h->offset, (eng::Vec3{0, 1, 0}));
    // The green byte of #ff8000 is 0x80, which is 128, scaled to the range 0 to 1.
    EXPECT_FLOAT_EQ(h->tint.g, 128.0f / 255.0f);
    // Main comes before HUD in the file, so this is a forward reference: it can only be resolved
    // once the later objects exist.
    EXPECT_EQ(h->target, rt.scene().find("HUD/ui_Duit/img_icon"));
    ASSERT_NE(h->prefab, nullptr);
    EXPECT_EQ(h->prefab->name(), "GoldLabel");
    EXPECT_FALSE(h->prefab->activeInHierarchy()) << "templates never run";
    ASSERT_EQ(h->list.size(), 2u);
    EXPECT_EQ(h->list[1], rt.scene().find("HUD/ui_Duit"));

    GameObject* placed = rt.scene().find("PlacedLabel");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->localPosition(), (eng::Vec3{0, 5, 0}));
    // The scale comes from the template, because the placing entry does not set one.
    EXPECT_EQ(placed->localScale(), (eng::Vec3{2, 2, 2}));
    // A copy has to point at its own child, not at the txt_value inside the shared template.
    EXPECT_EQ(placed->getComponent<Holder>()->target, placed->find("txt_value"));
    // Creation order: file order, the template copy last.
    std::vector<std::string> want = {"Main", "HUD", "PlacedLabel"};
    // GoldLabel is absent although it carries a Holder and was loaded for Main's prefab field:
    // only the placed copy wakes.
    EXPECT_EQ(awakes, want);
}

TEST_F(SceneLoaderTest, TemplatesOfAFolderComeInNameOrderAndAreCached) {
    auto all = rt.resources().loadAllTemplates("Prefabs/Labels");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name(), "AaaFirst");
    EXPECT_EQ(all[1]->name(), "GoldLabel");
    // The same pointer as in the folder listing shows that the template was not built a second
    // time.
    EXPECT_EQ(rt.resources().loadTemplate("Prefabs/Labels/GoldLabel"), all[1]);
    // Asking directly for a missing template gives null, whereas a scene that places one fails
    // with an exception.
    EXPECT_EQ(rt.resources().loadTemplate("Prefabs/Labels/Missing"), nullptr);
}

TEST_F(SceneLoaderTest, ErrorsNameWhatIsWrong) {
    eng::SceneLoader loader(rt.resources());
    struct Case {
        const char* json;
        // Looked for anywhere in the message, so the wording is free as long as the culprit is
        // named.
        const char* mustMention;
    } cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})", "NoSuchType"},
        {R"({"objects": [{"name": "A", "components": [{"type": "TestHolder", "target": "Nope/x"}]}]})", "Nope/x"},
        {R"({"objects": [{"template": "Prefabs/Labels/Gone"}]})", "Prefabs/Labels/Gone"},
        {R"({"objects": [{"name": "A", "layer": "Nonsense"}]})", "Nonsense"},
    };
    for (auto& c : cases) {
        eng::Runtime local{clock, nullptr, 1};
        local.resources().setAssetsDir(dir);
        eng::SceneLoader ld(local.resources());
        try {
            ld.loadScene(local.scene(), Json::parse(c.json));
            // Reached only if the load did not throw. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.mustMention), std::string::npos) << e.what();
        }
    }
}

// A broken template is reported by its own file, not by the scene that uses it;
// one used by another template names the inner file, where the fault is.
TEST_F(SceneLoaderTest, ABrokenTemplateIsNamedByItsFile) {
    std::filesystem::create_directories(dir / "Prefabs/Foo");
    std::filesystem::create_directories(dir / "Scenes");
    // Cut off after the key, so this is a parse error and not a build error.
    write("Prefabs/Foo/Bar.json", "{\"name\": ");
    // Main places Outer, which places Bar. The failure is two levels down, and the message must
    // still begin with Bar's file.
    write("Prefabs/Foo/Outer.json", R"({"name": "Outer", "children": [{"template": "Prefabs/Foo/Bar"}]})");
    // Valid JSON that fails only while being built. By name it comes after Bar, so the folder case
    // meets Bar's error first.
    write("Prefabs/Foo/Odd.json", R"({"name": "Odd", "components": [{"type": "NoSuchType"}]})");
    write("Scenes/Main.json", R"({"objects": [{"template": "Prefabs/Foo/Outer"}]})");
    write("Scenes/Broken.json", "{\"objects\": [");
    struct Case {
        const char* what;
        std::function<void(eng::Runtime&)> load;
        const char* startsWith;
    } cases[] = {
        {"a scene using it",
         [](eng::Runtime& r) { eng::SceneLoader(r.resources()).loadSceneFile(r.scene(), "Scenes/Main"); },
         "Prefabs/Foo/Bar.json: parse error at line 1"},
        {"the template itself", [](eng::Runtime& r) { r.resources().loadTemplate("Prefabs/Foo/Bar"); },
         "Prefabs/Foo/Bar.json: parse error at line 1"},
        {"its folder", [](eng::Runtime& r) { r.resources().loadAllTemplates("Prefabs/Foo"); },
         "Prefabs/Foo/Bar.json: parse error at line 1"},
        {"a template that builds wrong", [](eng::Runtime& r) { r.resources().loadTemplate("Prefabs/Foo/Odd"); },
         "Prefabs/Foo/Odd.json: unknown component type \"NoSuchType\""},
        {"a broken scene",
         [](eng::Runtime& r) { eng::SceneLoader(r.resources()).loadSceneFile(r.scene(), "Scenes/Broken"); },
         "Scenes/Broken.json: parse error at line 1"},
    };
    for (const Case& c : cases) {
        eng::Runtime local{clock, nullptr, 1};
        local.resources().setAssetsDir(dir);
        try {
            c.load(local);
            ADD_FAILURE() << "no error for " << c.what;
        } catch (const std::exception& e) {
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a "starts with" test.
            EXPECT_EQ(std::string(e.what()).rfind(c.startsWith, 0), 0u) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
