#include "game/scenes/OpeningStory.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Probe.h"
#include "engine/SceneLoader.h"
#include "game/scenes/MainScriptOpening.h"

namespace game {

void OpeningStory::awake() {
    eng::Probes::instance().add("opening.panel", this, [this] { return std::to_string(current_); });
    // Nothing of the story shows before its first frame decides whether it plays.
    for (auto* list : {&panels, &sets, &dots})
        for (eng::GameObject* o : *list)
            if (o) o->setActive(false);
}

void OpeningStory::onDestroy() { eng::Probes::instance().removeOwner(this); }

void OpeningStory::start() {
    if (opening && !opening->storyPlays()) return;
    show(0);
}

void OpeningStory::show(int i) {
    if (panels.empty()) return;
    current_ = std::clamp(i, 0, static_cast<int>(panels.size()) - 1);
    const auto one = [this](std::vector<eng::GameObject*>& list) {
        for (std::size_t k = 0; k < list.size(); ++k)
            if (list[k]) list[k]->setActive(static_cast<int>(k) == current_);
    };
    one(panels);
    one(sets);
    one(dots);
    const auto at = static_cast<std::size_t>(current_);
    if (camera && at < cameraPositions.size()) camera->setLocalPosition(cameraPositions[at]);
    if (camera && at < cameraEulers.size()) camera->setLocalEuler(cameraEulers[at]);
    const bool last = current_ + 1 == static_cast<int>(panels.size());
    if (nextCaption) nextCaption->setActive(!last);
    if (lastCaption) lastCaption->setActive(last);
}

void OpeningStory::next() {
    if (current_ < 0) return;
    if (current_ + 1 < static_cast<int>(panels.size())) show(current_ + 1);
    else skip();
}

void OpeningStory::skip() {
    if (opening) opening->gotoMainGame();
}

void OpeningStory::load(const nlohmann::json& data, eng::SceneLoader& ld) {
    ld.refList(data, "panels", panels);
    ld.refList(data, "sets", sets);
    ld.refList(data, "dots", dots);
    ld.ref(data, "camera", camera);
    eng::read(data, "cameraPositions", cameraPositions);
    eng::read(data, "cameraEulers", cameraEulers);
    ld.ref(data, "nextCaption", nextCaption);
    ld.ref(data, "lastCaption", lastCaption);
    ld.ref(data, "opening", opening);
}

void OpeningStory::visitRefs(eng::RefVisitor& v) {
    for (auto* list : {&panels, &sets, &dots})
        for (eng::GameObject*& o : *list) v(o);
    v(camera);
    v(nextCaption);
    v(lastCaption);
    v(opening);
}

}  // namespace game
