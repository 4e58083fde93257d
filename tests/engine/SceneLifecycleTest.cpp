// Component lifecycle, hierarchy queries, deferred destruction and cloning.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace {

using eng::GameObject;

// Null outside a running test body, which turns note() into a no-op. The fixture's log is
// destroyed before its runtime, so components that die with the runtime must not write to it any
// more.
std::vector<std::string>* gLog = nullptr;

// Writes "tag.callback" to the shared log for each lifecycle call, so a test can compare the exact
// order across several components.
struct Recorder : eng::ComponentT<Recorder> {
    static constexpr const char* kTypeName = "Recorder";
    std::string tag = "r";
    explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
    GameObject* buddy = nullptr;
    Recorder* peer = nullptr;
    // Optional hooks, run after the callback has been noted, so whatever a hook triggers appears
    // later in the log than its cause.
    std::function<void()> onUpdate;
    std::function<void()> onDestroyed;

    void note(const char* what) {
        if (gLog) gLog->push_back(tag + "." + what);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override {
        note("update");
        if (onUpdate) onUpdate();
    }
    void fixedUpdate() override { note("fixed"); }
    void onGUI() override { note("gui"); }
    void onDisable() override { note("disable"); }
    void onApplicationQuit() override { note("quit"); }
    void onDestroy() override {
        note("destroy");
        if (onDestroyed) onDestroyed();
    }
    // Cloning relies on this to redirect references that point inside the copied tree; see the
    // clone test for both outcomes.
    void visitRefs(eng::RefVisitor& v) override {
        v(buddy);
        v(peer);
    }
};

class SceneTest : public ::testing::Test {
protected:
    // Declared before rt, which is constructed from it.
    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt{clock, nullptr, 1};
    std::vector<std::string> log;
    void SetUp() override {
        gLog = &log;
        rt.time().fixedDeltaTime = 1000.0f;  // no fixed steps unless a test asks for them
    }
    void TearDown() override { gLog = nullptr; }
    eng::Scene& scene() { return rt.scene(); }
    // Outside a load, and on an active object, awake and enable are already logged when this
    // returns; start waits for a frame.
    Recorder* recorder(GameObject* o, std::string tag) { return o->addComponent<Recorder>(std::move(tag)); }
};

TEST_F(SceneTest, LifecycleRunsInTheDocumentedOrder) {
    // Equal to the frame's length, so exactly one fixed step falls into the frame.
    rt.time().fixedDeltaTime = 1.0f / 60;
    recorder(scene().createObject("A"), "a");
    rt.frame(1.0f / 60);
    // Quit, disable and destroy have all run when this returns; the log is compared while the
    // runtime is still alive.
    rt.quit();
    std::vector<std::string> want = {"a.awake", "a.enable", "a.start",   "a.fixed",  "a.update",
                                     "a.gui",   "a.quit",   "a.disable", "a.destroy"};
    EXPECT_EQ(log, want);
}

TEST_F(SceneTest, LoadingAwakesEverythingInCreationOrderBeforeAnyStart) {
    scene().beginLoad();
    recorder(scene().createObject("Controller"), "c");
    recorder(scene().createObject("Database"), "d");
    EXPECT_TRUE(log.empty()) << "nothing runs while loading";
    scene().endLoad();
    rt.frame(0.01f);
    // Grouped by stage, not by object: d.awake comes before c.enable, so an enable handler can
    // count on the other loaded components being awake.
    std::vector<std::string> want = {"c.awake", "d.awake",  "c.enable", "d.enable", "c.start",
                                     "d.start", "c.update", "d.update", "c.gui",    "d.gui"};
    EXPECT_EQ(log, want);
}

TEST_F(SceneTest, InactiveObjectAwakesOnlyWhenActivated) {
    GameObject* parent = scene().createObject("P");
    parent->setActive(false);
    // The child's own flag stays on; only its parent holds it back.
    GameObject* child = scene().createObject("C", parent);
    recorder(child, "c");
    rt.frame(0.01f);
    EXPECT_TRUE(log.empty());
    parent->setActive(true);
    rt.frame(0.01f);
    // No frame follows: disabling is logged within the call itself.
    parent->setActive(false);
    std::vector<std::string> want = {"c.awake", "c.enable", "c.start", "c.update", "c.gui", "c.disable"};
    EXPECT_EQ(log, want);
}

// Inactive components wait without being looked at every frame; activating another
// object does not start them, their own activation does, and one destroyed while
// waiting is simply gone.
TEST_F(SceneTest, WaitingComponentsStartOnTheirOwnActivationOnly) {
    GameObject* closed = scene().createObject("Closed");
    closed->setActive(false);
    recorder(scene().createObject("C", closed), "c");
    GameObject* doomed = scene().createObject("Doomed");
    doomed->setActive(false);
    recorder(doomed, "d");
    // Carries no component, so any entry logged after its activation would come from a waiting one
    // that was wrongly woken.
    GameObject* other = scene().createObject("Other");
    other->setActive(false);
    for (int i = 0; i < 5; ++i) rt.frame(0.01f);
    scene().destroy(doomed);
    other->setActive(true);
    rt.frame(0.01f);
    // This also shows that a component destroyed before it ever awoke gets no destroy callback:
    // there is no d.destroy.
    EXPECT_TRUE(log.empty());
    closed->setActive(true);
    rt.frame(0.01f);
    std::vector<std::string> want = {"c.awake", "c.enable", "c.start", "c.update", "c.gui"};
    EXPECT_EQ(log, want);
}

TEST_F(SceneTest, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject* a = scene().createObject("A");
    Recorder* r = recorder(a, "a");
    // The hook runs in every frame's update; the flag keeps the second frame from creating another
    // B.
    bool added = false;
    r->onUpdate = [&] {
        if (added) return;
        added = true;
        recorder(scene().createObject("B"), "b");
    };
    rt.frame(0.01f);
    // Drops b.awake and b.enable too, which were logged during the first frame, inside a's update.
    log.clear();
    rt.frame(0.01f);
    // Pending starts run before the frame's updates, hence b.start ahead of a.update although A is
    // older.
    std::vector<std::string> want = {"b.start", "a.update", "b.update", "a.gui", "b.gui"};
    EXPECT_EQ(log, want);
}

TEST_F(SceneTest, DisabledComponentSkipsUpdatesAndStartsWhenEnabled) {
    Recorder* r = recorder(scene().createObject("A"), "a");
    // Comes before the first frame, so awake and enable have run but start has not.
    r->setEnabled(false);
    rt.frame(0.01f);
    std::vector<std::string> want = {"a.awake", "a.enable", "a.disable"};
    EXPECT_EQ(log, want);
    log.clear();
    r->setEnabled(true);
    rt.frame(0.01f);
    // No second awake: enabling again only repeats enable, and the start held back until now
    // follows in the next frame.
    want = {"a.enable", "a.start", "a.update", "a.gui"};
    EXPECT_EQ(log, want);
}

TEST_F(SceneTest, DestructionWaitsForTheSafePoint) {
    GameObject* a = scene().createObject("A");
    recorder(scene().createObject("Child", a), "child");
    // Created after A, so the child has had its update by the time the killer asks for the
    // destruction.
    Recorder* killer = recorder(scene().createObject("K"), "k");
    bool asked = false;
    killer->onUpdate = [&] {
        if (asked) return;
        asked = true;
        scene().destroy(a);
        // Still there for the rest of the frame.
        EXPECT_EQ(scene().find("A/Child"), a->find("Child"));
    };
    rt.frame(0.01f);
    EXPECT_EQ(scene().find("A"), nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "child.destroy"), 1);
    // The child updated in the frame of the request (it came first) and got gui too.
    EXPECT_NE(std::find(log.begin(), log.end(), "child.gui"), log.end());
}

TEST_F(SceneTest, DestroyAfterDelay) {
    GameObject* a = scene().createObject("A");
    scene().destroy(a, 0.5f);
    // Four frames make 0.4 s, short of the 0.5 s delay.
    for (int i = 0; i < 4; ++i) rt.frame(0.1f);
    EXPECT_NE(scene().find("A"), nullptr);
    rt.frame(0.1f);
    // The fifth frame lands right on 0.5 s, where float rounding could leave the sum just short;
    // this small extra frame gets clearly past it.
    rt.frame(0.01f);
    EXPECT_EQ(scene().find("A"), nullptr);
}

TEST_F(SceneTest, DestroyingTwiceAndDestroyingAChildFirstAreHarmless) {
    GameObject* a = scene().createObject("A");
    GameObject* c = scene().createObject("C", a);
    recorder(c, "c");
    // The child is queued on its own and also goes with its parent, which is queued twice. It must
    // still get a single destroy callback.
    scene().destroy(c);
    scene().destroy(a);
    scene().destroy(a);
    rt.frame(0.01f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "c.destroy"), 1);
    EXPECT_TRUE(scene().roots().empty());
}

// Components asked to go twice, or by a handler while their batch is being
// destroyed, go once; none is read after it was freed (ASan checks that).
TEST_F(SceneTest, ComponentDestroyedTwiceOrByASiblingGoesOnce) {
    GameObject* a = scene().createObject("A");
    Recorder* first = recorder(a, "first");
    Recorder* second = recorder(a, "second");
    Recorder* twice = recorder(scene().createObject("B"), "twice");
    // By the time this runs, second is already queued by the test itself, so the handler asks for
    // something that is on its way out.
    first->onDestroyed = [&] { scene().destroy(second); };
    rt.frame(0.01f);
    scene().destroy(twice);
    scene().destroy(twice);
    scene().destroy(first);
    scene().destroy(second);
    rt.frame(0.01f);
    for (const char* what : {"first.destroy", "second.destroy", "twice.destroy"})
        EXPECT_EQ(std::count(log.begin(), log.end(), what), 1) << what;
    // Destroying components detaches them but leaves their object in the scene.
    EXPECT_EQ(a->components().size(), 0u);
    EXPECT_EQ(scene().queuedDestroyCount(), 0u);
}

// Tearing the scene down while handlers still ask for destruction: a component
// queued on an object that goes in the same pass is dropped from the queue
// before it is freed, objects a handler makes go too, and nothing stays queued.
TEST_F(SceneTest, TeardownLeavesNothingQueued) {
    Recorder* a = recorder(scene().createObject("A"), "a");
    Recorder* b = recorder(scene().createObject("B"), "b");
    GameObject* late = nullptr;
    a->onDestroyed = [&] {
        // B's object goes in this teardown anyway, so b is both queued on its own and owned by
        // something being destroyed.
        scene().destroy(b);
        late = scene().createObject("Late");
        recorder(late, "late");
        // The 5 s never pass, as no frame follows: teardown has to take objects with a pending
        // delay as well.
        scene().destroy(late, 5.0f);
    };
    b->onDestroyed = [&] { scene().destroy(scene().createObject("Later"), 2.0f); };
    rt.frame(0.01f);
    // Must finish everything in one call, including Late and Later, which do not exist yet when it
    // begins.
    scene().destroyAll();
    EXPECT_EQ(std::count(log.begin(), log.end(), "b.destroy"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "late.destroy"), 1);
    EXPECT_TRUE(scene().roots().empty());
    EXPECT_EQ(scene().queuedDestroyCount(), 0u);
    EXPECT_EQ(scene().liveComponentCount(), 0u);
}

TEST_F(SceneTest, FindByNameAndPathAndSiblingOrder) {
    GameObject* ui = scene().createObject("PopupUI");
    // This name is a prefix of the next one, so a path lookup has to compare whole segments to
    // reach btn_ok.
    GameObject* p1 = scene().createObject("UIPopupYes", ui);
    GameObject* p2 = scene().createObject("UIPopupYesForce", ui);
    GameObject* ok = scene().createObject("btn_ok", p2);
    EXPECT_EQ(scene().find("PopupUI/UIPopupYesForce/btn_ok"), ok);
    // Relative to ui, so the path leaves out ui's own name, while the scene's lookup starts with
    // the root's.
    EXPECT_EQ(ui->find("UIPopupYesForce/btn_ok"), ok);
    EXPECT_EQ(scene().find("PopupUI/missing"), nullptr);
    EXPECT_EQ(scene().findByName("btn_ok"), ok);
    EXPECT_EQ(ok->path(), "PopupUI/UIPopupYesForce/btn_ok");
    EXPECT_EQ(p1->siblingIndex(), 0);
    // The order goes from p1, p2 to p2, p1; setting index 0 below puts p1 back in front and pushes
    // p2 to 1.
    p1->setAsLastSibling();
    EXPECT_EQ(ui->child(1), p1);
    p1->setSiblingIndex(0);
    EXPECT_EQ(ui->child(0), p1);
    EXPECT_EQ(p2->siblingIndex(), 1);
}

TEST_F(SceneTest, ComponentQueries) {
    GameObject* root = scene().createObject("Root");
    GameObject* off = scene().createObject("Off", root);
    off->setActive(false);
    // Sits under the first child, so a search that ignored the active state would meet it before
    // shown.
    Recorder* hidden = recorder(off, "hidden");
    GameObject* on = scene().createObject("On", root);
    Recorder* shown = recorder(on, "shown");
    // Inactive objects are skipped by default; passing true includes them, and then the earlier
    // child wins.
    EXPECT_EQ(root->getComponentInChildren<Recorder>(), shown);
    EXPECT_EQ(root->getComponentInChildren<Recorder>(true), hidden);
    EXPECT_EQ(scene().findObjectOfType<Recorder>(), shown);
    std::vector<Recorder*> all;
    root->getComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 2u);
}

TEST_F(SceneTest, ActiveInHierarchyFollowsParents) {
    GameObject* a = scene().createObject("A");
    GameObject* b = scene().createObject("B", a);
    a->setActive(false);
    // Deactivating a parent leaves the child's own flag alone, which is why leaving that parent is
    // enough to make b active again.
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(b->activeInHierarchy());
    b->setParent(nullptr);
    EXPECT_TRUE(b->activeInHierarchy());
    EXPECT_EQ(b->parent(), nullptr);
}

TEST_F(SceneTest, WorldTransformAndReparentKeepingWorldPosition) {
    GameObject* a = scene().createObject("A");
    a->setLocalPosition({1, 2, 3});
    a->setLocalScale({2, 2, 2});
    GameObject* b = scene().createObject("B", a);
    b->setLocalPosition({1, 0, 0});
    // Parent position plus scaled local position: 1 + 2 * 1 = 3.
    EXPECT_NEAR(b->position().x, 3.0f, 1e-5f);
    b->setPosition({0, 0, 0});
    // The setter works backwards through the parent: (0 - 1) / 2 = -0.5 for x and (0 - 3) / 2 =
    // -1.5 for z.
    EXPECT_NEAR(b->localPosition().x, -0.5f, 1e-5f);
    EXPECT_NEAR(b->localPosition().z, -1.5f, 1e-5f);
    GameObject* c = scene().createObject("C");
    b->setLocalPosition({1, 0, 0});
    // With true the world transform is kept: C is unscaled at the origin, so b itself has to take
    // over the position 3 and the scale 2 that came from A.
    b->setParent(c, true);
    EXPECT_NEAR(b->position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(b->lossyScale().x, 2.0f, 1e-5f);
}

TEST_F(SceneTest, CloneIsDeepAndRemapsInnerReferences) {
    GameObject* outside = scene().createObject("Outside");
    GameObject* tpl = scene().createObject("Template");
    tpl->setLocalScale({2, 2, 2});
    GameObject* label = scene().createObject("txt_value", tpl);
    GameObject* icon = scene().createObject("img_icon", tpl);
    icon->setActive(false);
    Recorder* r = recorder(tpl, "tpl");
    // The references cover three cases: an object inside the template, a component inside it, and
    // an object outside it.
    r->buddy = label;
    Recorder* inner = recorder(label, "inner");
    r->peer = inner;
    inner->buddy = outside;
    rt.frame(0.01f);  // the original has started: what follows is the copy's own life

    log.clear();
    GameObject* copy = rt.resources().instantiate(*tpl, nullptr);
    ASSERT_NE(copy, tpl);
    EXPECT_EQ(copy->name(), "Template");
    EXPECT_EQ(copy->localScale(), (eng::Vec3{2, 2, 2}));
    ASSERT_EQ(copy->childCount(), 2u);
    EXPECT_EQ(copy->child(0)->name(), "txt_value");
    EXPECT_EQ(copy->child(1)->name(), "img_icon");
    EXPECT_FALSE(copy->child(1)->activeSelf());
    auto* rc = copy->getComponent<Recorder>();
    // Stops the test here, since rc is dereferenced from now on.
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(rc->tag, "tpl");
    EXPECT_EQ(rc->buddy, copy->child(0)) << "inner reference follows into the copy";
    EXPECT_EQ(rc->peer, copy->child(0)->getComponent<Recorder>());
    EXPECT_EQ(rc->peer->buddy, outside) << "outer reference stays";
    // The copy lives its own life: awake now, start next frame.
    EXPECT_EQ(std::count(log.begin(), log.end(), "tpl.awake"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "inner.awake"), 1);
    log.clear();
    rt.frame(0.01f);
    // The original started before the copy was made and the log has been cleared since, so this
    // single start is the copy's.
    EXPECT_EQ(std::count(log.begin(), log.end(), "tpl.start"), 1);
}

}  // namespace
