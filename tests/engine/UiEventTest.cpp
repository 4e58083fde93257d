// Hit tests, buttons, the event system and the widgets it drives, on a small
// scene loaded from data (1280x720 screen: one canvas unit is one pixel).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PagedScroller.h"
#include "engine/ui/PointerReceiver.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiQuery.h"

namespace {

using eng::GameObject;
using eng::Json;
using eng::Vec2;

// A click target for the scene's button. The total shows how much work the wired calls did, while
// the log keeps the order in which they and the runtime listeners ran.
struct Counter : eng::ComponentT<Counter> {
    static constexpr const char* kTypeName = "TestCounter";
    // Stays null from the moment the loader creates the component until SetUp points it at the
    // fixture's vector, so both methods check it before writing.
    std::vector<std::string>* log = nullptr;
    int total = 0;
    void bump() {
        total += 1;
        if (log) log->push_back("bump");
    }
    void add(int n) {
        total += n;
        if (log) log->push_back("add " + std::to_string(n));
    }
};

// Counts the presses and releases delivered to its object. It sits on Cover, which overlaps the
// button, so a test can tell which of the two received the pointer.
struct Press : eng::PointerReceiverT<Press> {
    static constexpr const char* kTypeName = "TestPress";
    int downs = 0, ups = 0;
    void pointerDown(const eng::PointerEvent&) override { ++downs; }
    void pointerUp(const eng::PointerEvent&) override { ++ups; }
};

// Rectangles as [x, y, w, h] in canvas units from the screen's centre.
Json rect(float x, float y, float w, float h) {
    // Anchors and pivot are left at their defaults, which put the origin at the parent's centre.
    // Canvas y runs up and screen y runs down, so y = -200 lands at 360 + 200 = 560 on screen.
    return {{"type", "RectTransform"}, {"anchoredPosition", {x, y}}, {"sizeDelta", {w, h}}};
}
// Anchors on the parent's two opposite corners with a zero sizeDelta give the element exactly its
// parent's rectangle.
Json stretch() {
    return {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
}

// The RECT_ words stand for whole RectTransform objects, so this text is not valid JSON until
// sceneText has replaced them. Sibling order matters: Cover comes after btn_ok and therefore lies
// on top of it. Shade fills the screen without being a raycast target, and Hidden repeats the
// button's rectangle while inactive, so both would turn up in the hit lists if those flags were
// ignored.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -10], "components": [{"type": "Camera"}]},
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Counter", "components": [{"type": "TestCounter"}]},
  {"name": "Back", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": -1}],
   "children": [{"name": "Wall", "components": [RECT_STRETCH, {"type": "Image"}]}]},
  {"name": "HUD", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}],
   "children": [
     {"name": "Shade", "components": [RECT_STRETCH, {"type": "Image", "raycastTarget": false}]},
     {"name": "btn_ok", "components": [RECT_OK, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "Counter", "method": "TestCounter.bump"},
                                       {"target": "Counter", "method": "TestCounter.add", "arg": 10}]}],
      "children": [{"name": "Text", "components": [RECT_STRETCH, {"type": "Text", "text": "OK"}]}]},
     {"name": "Cover", "components": [RECT_COVER, {"type": "Image"}, {"type": "TestPress"}]},
     {"name": "Hidden", "active": false, "components": [RECT_OK, {"type": "Image"}]},
     {"name": "Pager", "components": [RECT_PAGER, {"type": "RectMask2D"}, {"type": "Image"},
        {"type": "PagedScroller"}],
      "children": [{"name": "Content", "components": [RECT_STRETCH],
        "children": [
          {"name": "Page0", "components": [RECT_PAGE, {"type": "Image"}, {"type": "Button"}]},
          {"name": "Page1", "components": [RECT_PAGE, {"type": "Image"}]},
          {"name": "Page2", "components": [RECT_PAGE, {"type": "Image"}]}]}]},
     {"name": "BGContentInput", "components": [RECT_INPUT, {"type": "Image"}, {"type": "InputField", "characterLimit": 5}],
      "children": [{"name": "Text", "components": [RECT_STRETCH, {"type": "Text"}]},
                   {"name": "Placeholder", "components": [RECT_STRETCH, {"type": "Text", "text": "Name"}]}]}
   ]}
]})";

std::string sceneText() {
    std::string s = kScene;
    auto put = [&s](const std::string& key, const Json& j) {
        // The search restarts from the beginning after each replacement and ends when the key is
        // gone, so the inserted JSON must not contain the key itself.
        for (auto p = s.find(key); p != std::string::npos; p = s.find(key)) s.replace(p, key.size(), j.dump());
    };
    put("RECT_STRETCH", stretch());
    put("RECT_OK", rect(0, 0, 200, 80));         // screen x 540..740, y 320..400
    put("RECT_COVER", rect(90, 0, 40, 40));      // over the button's right end: x 710..750
    // This key has to be replaced before RECT_PAGE, which is a prefix of it. In the other order
    // the shorter key would match inside RECT_PAGER and leave a stray R behind the inserted
    // object.
    put("RECT_PAGER", rect(0, -200, 300, 100));  // screen x 490..790, y 510..610
    // All three pages get the same centred rectangle here; it is the pager that spreads them out
    // sideways, 300 units apart.
    put("RECT_PAGE", rect(0, 0, 300, 100));
    put("RECT_INPUT", rect(0, 200, 300, 60));  // screen y 130..190
    return s;
}

// Loads the scene anew for each test and keeps the objects most tests need. Tests feed raw
// touches, mouse and keys into rt.input() and then step frames by hand, so input reaches the
// widgets at a known moment.
class UiEventTest : public ::testing::Test {
protected:
    // Declared before rt because members are initialised in declaration order and the runtime is
    // built from this clock.
    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt{clock, nullptr, 1};
    std::vector<std::string> log;
    Counter* counter = nullptr;
    eng::Button* ok = nullptr;

    void SetUp() override {
        eng::registerEngineComponents();
        auto& reg = eng::ComponentRegistry::instance();
        reg.add<Counter>();
        reg.add<Press>();
        // The scene text names these two as "TestCounter.bump" and "TestCounter.add", which is the
        // component's kTypeName followed by the name given here. A change to one side has to be
        // made on the other too.
        reg.method<Counter>("bump", &Counter::bump);
        // The int parameter is filled from the "arg" value in the scene, here 10.
        reg.method<Counter, int>("add", &Counter::add);
        eng::SceneLoader loader(rt.resources());
        loader.loadScene(rt.scene(), Json::parse(sceneText()));
        counter = rt.scene().find("Counter")->getComponent<Counter>();
        counter->log = &log;
        ok = rt.scene().find("HUD/btn_ok")->getComponent<eng::Button>();
        // One frame passes before the test body starts, so the tests work on a scene that has
        // already been updated once.
        rt.frame(0.016f);
    }

    GameObject* find(const char* path) { return rt.scene().find(path); }
    // Names of the graphics under a screen point, topmost first. Two objects are called Text, so a
    // name alone does not tell the button's label from the input field's.
    std::vector<std::string> hitNames(Vec2 p) {
        std::vector<std::string> names;
        for (auto* g : eng::ui::raycastAll(p)) names.push_back(g->gameObject()->name());
        return names;
    }
    // Press and release fall in separate frames, so the event system sees a held pointer in
    // between. Two frames have passed when it returns.
    void tap(Vec2 p) {
        rt.input().beginTouch(0, p);
        rt.frame(0.016f);
        rt.input().endTouch(0, p);
        rt.frame(0.016f);
    }
};

using Names = std::vector<std::string>;

// Shade is listed because it is drawn even though it cannot be hit. Hidden is missing because it
// is inactive, and Content because it has no graphic. A parent comes before its children, so a
// label is painted over its button.
TEST_F(UiEventTest, DrawOrderGoesByCanvasOrderThenHierarchy) {
    std::vector<eng::Graphic*> list;
    eng::ui::graphicsInDrawOrder(rt.scene(), list);
    Names names;
    for (auto* g : list) names.push_back(g->gameObject()->name());
    EXPECT_EQ(names, (Names{"Wall", "Shade", "btn_ok", "Text", "Cover", "Pager", "Page0", "Page1", "Page2",
                            "BGContentInput", "Text", "Placeholder"}));
}

TEST_F(UiEventTest, HitTestFindsTopmostFirstAndSkipsWhatCannotBeHit) {
    // Later sibling over earlier; the child over its parent; the non-target shade and
    // the inactive copy of the button never hit; the other canvas lies underneath.
    EXPECT_EQ(hitNames({730, 360}), (Names{"Cover", "Text", "btn_ok", "Wall"}));
    // x = 560 is inside the button (540..740) but left of Cover, which starts at 710.
    EXPECT_EQ(hitNames({560, 360}), (Names{"Text", "btn_ok", "Wall"}));
    EXPECT_EQ(hitNames({100, 100}), (Names{"Wall"}));
    // Pages outside the pager's mask are not hit even where they are laid out.
    EXPECT_EQ(hitNames({640, 560}), (Names{"Page0", "Pager", "Wall"}));
    // Page1 is laid out one page width to the right, centred on 640 + 300 = 940, while the pager's
    // mask ends at 790.
    EXPECT_EQ(hitNames({940, 560}), (Names{"Wall"}));
    // With the label no longer a target and Cover inactive, the same point falls through to the
    // button's own image.
    find("HUD/btn_ok/Text")->getComponent<eng::Text>()->raycastTarget = false;
    find("HUD/Cover")->setActive(false);
    EXPECT_EQ(hitNames({730, 360}), (Names{"btn_ok", "Wall"}));
    // A disabled raycaster takes its whole canvas out of hit tests.
    find("HUD")->getComponent<eng::GraphicRaycaster>()->setEnabled(false);
    // Wall is still hit although its canvas has no GraphicRaycaster at all: a disabled raycaster
    // excludes a canvas, an absent one does not.
    EXPECT_EQ(hitNames({640, 360}), (Names{"Wall"}));
}

TEST_F(UiEventTest, PointerOverTheInterfaceFollowsThePrimaryTouch) {
    // Wall covers the whole screen and is a raycast target, so with Back active no point would
    // count as free of the interface.
    find("Back")->setActive(false);
    // The touch counts as soon as it has begun; the checks below run before any frame.
    rt.input().beginTouch(0, {640, 360});
    EXPECT_TRUE(eng::ui::isPointerOverUI());
    EXPECT_TRUE(eng::ui::isPointerOverUI({640, 360}));
    EXPECT_FALSE(eng::ui::isPointerOverUI({100, 100}));  // only the shade, which is no target
    rt.frame(0.016f);
    rt.input().endTouch(0, {640, 360});
    rt.frame(0.016f);
    // The touch has ended and a frame has passed, so the call without a point now goes by the
    // mouse position.
    rt.input().setMousePosition({100, 100});
    EXPECT_FALSE(eng::ui::isPointerOverUI());
}

TEST_F(UiEventTest, PressRunsPersistentThenRuntimeListenersInOrder) {
    ok->addListener([this] { log.push_back("runtime 1"); });
    ok->addListener([this] { log.push_back("runtime 2"); });
    ok->press();
    EXPECT_EQ(log, (Names{"bump", "add 10", "runtime 1", "runtime 2"}));
    // One press adds 1 from bump and 10 from add. Other tests read 11 as one click and 22 as two.
    EXPECT_EQ(counter->total, 11);

    log.clear();
    ok->removeAllListeners();  // the scene's own wiring stays
    ok->addListener([this] { log.push_back("new"); });
    ok->press();
    EXPECT_EQ(log, (Names{"bump", "add 10", "new"}));
}

TEST_F(UiEventTest, PressDoesNothingWhenNotInteractableOrInactive) {
    ok->addListener([this] { log.push_back("runtime"); });
    ok->interactable = false;
    EXPECT_FALSE(ok->canPress());
    ok->press();
    // Set back to true so that the second refusal can come only from the inactive parent. The
    // button's own object is never deactivated, which shows that the state of its ancestors
    // counts.
    ok->interactable = true;
    find("HUD")->setActive(false);
    EXPECT_FALSE(ok->canPress());
    ok->press();
    // Neither the wired calls nor the runtime listener ran, so press() makes the check itself and
    // callers need not ask canPress() first.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(counter->total, 0);
}

TEST_F(UiEventTest, ListenersMayRewireOrHideTheButtonDuringTheClick) {
    // Without the wired calls the log holds nothing but what the runtime listeners write.
    ok->persistentCalls.clear();
    ok->addListener([this] {
        log.push_back("first");
        // The listener removes itself and "second" while it is running. A click works through the
        // listeners as they stood when it began, so "second" still runs, the one added here waits
        // for the next press, and hiding the button does not cut the click short.
        ok->removeAllListeners();
        ok->addListener([this] { log.push_back("added during the click"); });
        ok->gameObject()->setActive(false);
    });
    ok->addListener([this] { log.push_back("second"); });
    ok->press();
    EXPECT_EQ(log, (Names{"first", "second"}));
    log.clear();
    // press() does nothing on an inactive object, so the button must be shown again before the
    // second click.
    ok->gameObject()->setActive(true);
    ok->press();
    EXPECT_EQ(log, (Names{"added during the click"}));
}

TEST_F(UiEventTest, ACopiedButtonKeepsSceneWiringButNotRuntimeListeners) {
    ok->addListener([this] { log.push_back("runtime"); });
    GameObject* copy = rt.resources().instantiate(*ok->gameObject(), find("HUD"));
    auto* b = copy->getComponent<eng::Button>();
    // The count covers runtime listeners only; the two wired calls came along with the copy and
    // still run below.
    EXPECT_EQ(b->listenerCount(), 0);
    b->press();
    // The copied calls still reach the scene's own Counter, since their entries appear in the log
    // that SetUp attached to it.
    EXPECT_EQ(log, (Names{"bump", "add 10"}));
}

TEST_F(UiEventTest, TouchPressAndReleaseOverTheButtonClicksOnce) {
    Vec2 p{600, 360};
    rt.input().beginTouch(0, p);
    // The same finger arrives twice, as touch 0 and as the mouse. A total of 11 after the release,
    // not 22, shows that the mouse is disregarded while a touch is there.
    rt.input().setMousePosition(p);
    rt.input().pressMouse();  // the back end reports the same press as the mouse too
    rt.frame(0.016f);
    EXPECT_TRUE(ok->isHeld());
    EXPECT_EQ(counter->total, 0);  // a click needs the release
    rt.input().endTouch(0, p);
    rt.input().releaseMouse();
    rt.frame(0.016f);
    EXPECT_EQ(counter->total, 11);
    EXPECT_FALSE(ok->isHeld());
    EXPECT_EQ(ok->gameObject()->localScale(), eng::Vec3::one());
}

TEST_F(UiEventTest, TwoFingersOnOneButtonShrinkItOnce) {
    rt.input().beginTouch(0, {600, 360});
    rt.input().beginTouch(1, {620, 360});
    rt.frame(0.016f);
    // A second finger must not shrink the button again, which would give the square of
    // pressedScale. The scale returns to one when both fingers are up.
    EXPECT_NEAR(ok->gameObject()->localScale().x, ok->pressedScale, 1e-6f);
    rt.input().endTouch(0, {600, 360});
    rt.input().endTouch(1, {620, 360});
    rt.frame(0.016f);
    EXPECT_EQ(ok->gameObject()->localScale(), eng::Vec3::one());
    EXPECT_EQ(counter->total, 22);  // each finger's release over the button is a click
}

TEST_F(UiEventTest, ReleaseElsewhereOrOnAnotherHandlerDoesNotClick) {
    rt.input().beginTouch(0, {600, 360});
    rt.frame(0.016f);
    // The finger went down on the button but comes up over nothing that can be pressed, so no
    // click results.
    rt.input().endTouch(0, {100, 100});
    rt.frame(0.016f);
    EXPECT_EQ(counter->total, 0);
    // A press on the cover goes to its receiver, not to the button beneath.
    tap({730, 360});
    auto* press = find("HUD/Cover")->getComponent<Press>();
    EXPECT_EQ(press->downs, 1);
    EXPECT_EQ(press->ups, 1);
    EXPECT_EQ(counter->total, 0);
}

TEST_F(UiEventTest, MouseClicksWithoutTouchesAndQuickTapsCount) {
    rt.input().setMousePosition({600, 360});
    rt.input().pressMouse();
    rt.frame(0.016f);
    rt.input().releaseMouse();
    rt.frame(0.016f);
    EXPECT_EQ(counter->total, 11);
    // A touch that begins and ends within one frame.
    rt.input().beginTouch(3, {600, 360});
    // No frame runs between begin and end, so the press and the release must both be kept and
    // handled in the next frame. The id 3 shows that a finger need not be number 0 to click.
    rt.input().endTouch(3, {600, 360});
    rt.frame(0.016f);
    EXPECT_EQ(counter->total, 22);
}

TEST_F(UiEventTest, SwipingThePagerChangesPageAndCancelsTheClickBeneath) {
    auto* pager = find("HUD/Pager")->getComponent<eng::PagedScroller>();
    auto* pageButton = find("HUD/Pager/Content/Page0")->getComponent<eng::Button>();
    int clicks = 0;
    pageButton->addListener([&] { ++clicks; });
    std::vector<int> changes;
    pager->onPageChanged = [&](int p) { changes.push_back(p); };
    EXPECT_EQ(pager->pageCount(), 3);
    EXPECT_EQ(pager->currentPage(), 0);

    rt.input().beginTouch(0, {700, 560});
    rt.frame(0.016f);
    EXPECT_TRUE(pageButton->isHeld());
    // Five moves of 20 pixels take the finger from 700 to 600, 100 pixels in all.
    for (float x = 680; x >= 600; x -= 20) {
        rt.input().moveTouch(0, {x, 560});
        rt.frame(0.016f);
    }
    EXPECT_FALSE(pageButton->isHeld());  // the drag took the pointer over
    // Position is measured in pages: 100 pixels over a 300-pixel page is a third. The full
    // distance from the press counts, with nothing lost to the start of the drag.
    EXPECT_NEAR(pager->position(), 100.0f / 300.0f, 1e-3f);
    // At a third of a page Page0 spans 390..690, so the finger lifts while still over its button.
    // The click fails to come because the drag cancelled it, not because the finger had left.
    rt.input().endTouch(0, {600, 560});
    rt.frame(0.016f);
    // 120 frames of 0.016 s give the pager almost two seconds to slide into place.
    for (int i = 0; i < 120; ++i) rt.frame(0.016f);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_TRUE(pager->isSettled());
    EXPECT_EQ(changes, (std::vector<int>{1}));
    EXPECT_EQ(hitNames({640, 560}), (Names{"Page1", "Pager", "Wall"}));

    // A short drag falls back to the page it started on.
    rt.input().beginTouch(0, {640, 560});
    rt.frame(0.016f);
    // 25 pixels are about 0.08 of a page, too little to turn it. No change is reported either, as
    // the final list of changes shows.
    rt.input().moveTouch(0, {615, 560});
    rt.frame(0.016f);
    rt.input().endTouch(0, {615, 560});
    for (int i = 0; i < 120; ++i) rt.frame(0.016f);
    EXPECT_EQ(pager->currentPage(), 1);

    pager->next();
    pager->next();  // clamped at the last page
    EXPECT_EQ(pager->currentPage(), 2);
    // With false the jump happens at once: the position is exactly 0 without a frame in between.
    pager->setPage(0, false);
    EXPECT_EQ(pager->position(), 0.0f);
    // The second next() at the last page reported nothing, so 2 appears once.
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 0}));
}

TEST_F(UiEventTest, InputFieldTakesTypingWhileFocused) {
    auto* field = find("HUD/BGContentInput")->getComponent<eng::InputField>();
    auto* shown = find("HUD/BGContentInput/Text")->getComponent<eng::Text>();
    auto* hint = find("HUD/BGContentInput/Placeholder")->getComponent<eng::Text>();
    std::vector<std::string> ended;
    field->onEndEdit = [&](const std::string& t) { ended.push_back(t); };
    EXPECT_TRUE(hint->enabled());

    // Text typed before the tap is dropped, not saved up for the moment the field gets the focus.
    rt.input().addTypedText("ignored");  // not focused yet
    tap({640, 160});
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(field->text(), "");

    rt.input().addTypedText("Bu\xC3\xA9");  // "Bué": three characters
    rt.frame(0.016f);
    // Three of the five characters are used up, so only "di" fits. The limit counts characters,
    // not bytes: the accented letter takes two bytes in UTF-8 but counts once.
    rt.input().addTypedText("dixyz");
    rt.frame(0.016f);
    // The literal is split because a hex escape takes in all hex digits that follow, and the d of
    // "di" would be read as part of it.
    EXPECT_EQ(field->text(),
              "Bu\xC3\xA9"
              "di");  // cut at five characters
    // Each backspace removes one character, first the i and then the d, and leaves the two-byte
    // letter whole.
    rt.input().pressBackspace();
    rt.frame(0.016f);
    rt.input().pressBackspace();
    rt.frame(0.016f);
    EXPECT_EQ(field->text(), "Bu\xC3\xA9");
    EXPECT_FALSE(hint->enabled());
    // Searching backwards from position 0 is a test for a prefix: a caret may follow the text
    // while the field has the focus.
    EXPECT_EQ(shown->text.rfind("Bu\xC3\xA9", 0), 0u);
    rt.input().pressEnter();
    rt.frame(0.016f);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(shown->text, "Bu\xC3\xA9");  // no caret once the edit ends
    EXPECT_EQ(ended, (std::vector<std::string>{"Bu\xC3\xA9"}));

    // A press elsewhere ends the edit too.
    tap({640, 160});
    EXPECT_TRUE(field->isFocused());
    tap({600, 360});
    EXPECT_FALSE(field->isFocused());
    // The callback fires at the end of this edit as well, although the text did not change.
    EXPECT_EQ(ended.size(), 2u);
    // The tap that took the focus away also clicked the button beneath it; one press does both.
    EXPECT_EQ(counter->total, 11);
}

// A list of ten 50-unit entries in a 200-unit viewport (screen y 260..460).
TEST(UiScrollViewTest, DragScrollsTheListWithinItsEnds) {
    // This test builds its own runtime and scene. With spacing, entry i starts 60 * i units down
    // the content, so unscrolled it begins at screen y 260 + 60 * i.
    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt(clock, nullptr, 1);
    eng::registerEngineComponents();
    Json entries = Json::array();
    for (int i = 0; i < 10; ++i)
        entries.push_back(
            {{"name", "Entry" + std::to_string(i)},
             {"components",
              {{{"type", "RectTransform"}, {"sizeDelta", {280, 50}}}, {{"type", "Image"}}, {{"type", "Button"}}}}});
    // In this JSON library a braced list made up entirely of pairs that begin with a string
    // becomes an object, and other lists become arrays. A list of components or children therefore
    // needs one more level of braces than it seems to.
    Json scene = {{"objects", Json::array({{{"name", "EventSystem"}, {"components", {{{"type", "EventSystem"}}}}},
                                           {{"name", "HUD"},
                                            {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}}},
                                            {"children",
                                             {{{"name", "List"},
                                               {"components",
                                                {{{"type", "RectTransform"}, {"sizeDelta", {300, 200}}},
                                                 {{"type", "RectMask2D"}},
                                                 {{"type", "Image"}},
                                                 {{"type", "ScrollView"}}}},
                                               {"children",
                                                {{{"name", "Content"},
                                                  {"components",
                                                   {{{"type", "RectTransform"}, {"sizeDelta", {300, 0}}},
                                                    {{"type", "VerticalLayout"}, {"spacing", 10}}}},
                                                  {"children", entries}}}}}}}}})}};
    eng::SceneLoader(rt.resources()).loadScene(rt.scene(), scene);
    rt.frame(0.016f);
    auto* list = rt.scene().find("HUD/List")->getComponent<eng::ScrollView>();
    // The scene gives the content a height of 0; VerticalLayout sets it from the ten entries and
    // the nine gaps, 590 in all.
    EXPECT_FLOAT_EQ(rt.scene().find("HUD/List/Content")->rect()->size().y, 10 * 50 + 9 * 10);
    EXPECT_FLOAT_EQ(list->maxScroll().y, 590 - 200);
    auto topName = [](Vec2 p) {
        eng::Graphic* g = eng::ui::raycastTop(p);
        return g ? g->gameObject()->name() : std::string("none");
    };
    EXPECT_EQ(topName({640, 285}), "Entry0");
    EXPECT_EQ(topName({640, 345}), "Entry1");

    // Drag up by 120 pixels, slowly enough not to glide.
    rt.input().beginTouch(0, {640, 400});
    rt.frame(0.016f);
    // Twelve steps of 10 pixels move the finger from 400 to 280, and the content follows it
    // upwards.
    for (int i = 1; i <= 12; ++i) {
        rt.input().moveTouch(0, {640, 400.0f - 10 * i});
        rt.frame(0.016f);
    }
    for (int i = 0; i < 5; ++i) rt.frame(0.016f);  // held still: the speed dies down
    rt.input().endTouch(0, {640, 280});
    rt.frame(0.016f);
    // Screen y 285 is 25 below the viewport's top, so after scrolling by 120 it shows content
    // position 145, inside entry 2.
    EXPECT_NEAR(list->scroll().y, 120, 2.0f);
    EXPECT_EQ(topName({640, 285}), "Entry2");  // entry 2 spans 120..170 of the content

    // A flick glides on after the finger leaves, then stops.
    list->setScroll({0, 0});
    rt.input().beginTouch(0, {640, 420});
    rt.frame(0.016f);
    // 90 pixels in three frames, with the release right after the last move. No still frames come
    // before it, unlike in the slow drag, so the speed is kept for the glide.
    for (int i = 1; i <= 3; ++i) {
        rt.input().moveTouch(0, {640, 420.0f - 30 * i});
        rt.frame(0.016f);
    }
    rt.input().endTouch(0, {640, 330});
    rt.frame(0.016f);
    float released = list->scroll().y;
    for (int i = 0; i < 200; ++i) rt.frame(0.016f);
    EXPECT_GT(list->scroll().y, released + 50);
    float settled = list->scroll().y;
    rt.frame(0.016f);
    // Exact equality: the glide must come to a full stop, not creep on by ever smaller steps.
    EXPECT_EQ(list->scroll().y, settled);

    list->setScroll({0, 10000});
    // Clamped to content minus viewport, 590 - 200. The last entry then covers screen y 410..460.
    EXPECT_FLOAT_EQ(list->scroll().y, 390);
    EXPECT_FLOAT_EQ(list->verticalNormalized(), 1.0f);
    EXPECT_EQ(topName({640, 455}), "Entry9");
    EXPECT_EQ(topName({640, 470}), "none");  // below the viewport: masked
}

}  // namespace
