// A stage's decoration: the level rows of its items, the white flash of a
// part just upgraded, and the fever look with its texture cycles.
#include "game/stage/BusScript.h"

#include <algorithm>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/DatabaseScript.h"
#include "game/core/MainScript.h"
#include "game/progression/UpgradeGOManager.h"

namespace game {

namespace {

using eng::GameObject;
using eng::MeshRenderer;

// Depth first over `what` and its shown descendants (the part itself counts
// even while hidden: a hidden part keeps its look for when it shows again).
void eachRenderer(GameObject* what, const std::function<void(MeshRenderer*)>& f, bool hiddenToo = false) {
    if (!what) return;
    for (auto& c : what->components())
        if (auto* m = dynamic_cast<MeshRenderer*>(c.get())) f(m);
    for (auto& ch : what->children())
        if ((hiddenToo || ch->activeSelf()) && !ch->isDestroyed()) eachRenderer(ch.get(), f, hiddenToo);
}

MeshRenderer* firstRenderer(GameObject* what) {
    MeshRenderer* first = nullptr;
    eachRenderer(what, [&](MeshRenderer* m) {
        if (!first) first = m;
    });
    return first;
}

void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// Child k shown exactly at level k + 1 (all hidden at level 0).
void childPerLevel(GameObject* part, int level) {
    if (!part) return;
    for (std::size_t k = 0; k < part->childCount(); ++k)
        part->child(k)->setActive(static_cast<int>(k) + 1 == level);
}

// Children 0..level-1 shown: the decorations pile up.
void childrenUpToLevel(GameObject* part, int level) {
    if (!part) return;
    for (std::size_t k = 0; k < part->childCount(); ++k) part->child(k)->setActive(static_cast<int>(k) < level);
}

template <std::size_t N>
void textureOfLevel(GameObject* part, const std::array<std::string, N>& family, int level, int maxLevel) {
    if (level >= 1 && level <= maxLevel && level <= static_cast<int>(N))
        BusScript::changeTexture(part, family[static_cast<std::size_t>(level - 1)]);
}

// Position 0, 1 or 2 of a three-step cycle.
template <std::size_t N>
const std::string& step(const std::array<std::string, N>& family, int c) {
    return family[static_cast<std::size_t>(std::clamp(c, 0, 2))];
}

template <std::size_t N>
void readFamily(const eng::Json& d, const char* prefix, std::array<std::string, N>& family) {
    for (std::size_t i = 0; i < N; ++i) eng::read(d, (prefix + std::to_string(i + 1)).c_str(), family[i]);
}

}  // namespace

const std::shared_ptr<eng::Material>& BusScript::whiteMaterial() {
    static const std::shared_ptr<eng::Material> white = [] {
        auto m = std::make_shared<eng::Material>();
        m->color = {1, 1, 1, 0};
        m->unlit = true;
        return m;
    }();
    return white;
}

MainScript* BusScript::controller() const { return mainScript ? mainScript : MainScript::instance; }

bool BusScript::feverOn() const {
    const MainScript* ms = controller();
    return ms && ms->feverMode;
}

int BusScript::itemLevel(std::size_t i) const {
    const MainScript* ms = controller();
    if (!ms || !ms->Database) return -1;
    const auto& items = ms->Database->arrayGOUpgStage;
    return i < items.size() && items[i] ? items[i]->level : -1;
}

bool BusScript::justUpgraded(std::size_t i) const {
    const MainScript* ms = controller();
    if (!ms || !ms->Database) return false;
    const auto& items = ms->Database->arrayGOUpgStage;
    return i < items.size() && items[i] && items[i]->justUpgraded;
}

void BusScript::flashIf(std::size_t item, std::initializer_list<GameObject*> parts) {
    if (!justUpgraded(item)) return;
    for (GameObject* p : parts)
        if (p) fadeWhiteTexture(p);
}

void BusScript::awake() {
    palette_.clear();
    for (const std::string& c : feverColors) palette_.push_back(eng::parseColor(c));
    for (GameObject* o : feverObjects) show(o, false);
    // The look each textured part was built with: its level-0 look, which a
    // fever texture must not outlast.
    baseTextures_.clear();
    for (GameObject* p : {GOKursi, GOKorden, GOKorden2, GOLantaiA, GOLantaiB, GOIntAWall, GOIntBRoof, GOIntCWindow,
                          GOIntDDoorStair, GODekorC, GODekorD, GOTanah})
        if (MeshRenderer* r = firstRenderer(p)) baseTextures_.emplace_back(p, r->material.mainTexture);
}

void BusScript::changeTexture(GameObject* what, const std::string& texture) {
    if (texture.empty()) return;
    setWholeTexture(what, texture);
}

void BusScript::setWholeTexture(GameObject* what, const std::string& texture) {
    MeshRenderer* first = firstRenderer(what);
    if (!first) return;
    // A part built of several pieces in one material changes as a whole.
    const std::string old = first->material.mainTexture;
    eachRenderer(what, [&](MeshRenderer* m) {
        if (m == first || (!old.empty() && m->material.mainTexture == old)) m->material.mainTexture = texture;
    });
}

void BusScript::checkTVAvailable() {
    if (!GOTV) return;
    auto& rt = eng::Runtime::get();
    GOTV->setActive(rt.hasPrefs() && rt.prefs().getInt("LintParDataTV", 0) > 0);
}

void BusScript::restoreBaseTextures() {
    // A part built plain goes back to plain.
    for (auto& [part, tex] : baseTextures_) setWholeTexture(part, tex);
}

void BusScript::updateTextureLevel() {
    checkTVAvailable();
    cycle_ = Cycle::None;
    // The party extras and colours of the fever go; the level look returns.
    for (GameObject* o : feverObjects) show(o, false);
    if (feverLook_ && normalColors_.size() == feverRenderers.size())
        for (std::size_t i = 0; i < feverRenderers.size(); ++i)
            if (feverRenderers[i]) feverRenderers[i]->material.color = normalColors_[i];
    feverLook_ = false;
    restoreBaseTextures();
    applyLevelRows();
    if (MainScript* ms = controller(); ms && ms->Database)
        for (UpgradeGOManager* u : ms->Database->arrayGOUpgStage)
            if (u) u->justUpgraded = false;
}

void BusScript::applyLevelRows() {
    auto L = [this](std::size_t i) { return itemLevel(i); };
    switch (myID) {
    case 0: {
        show(frontWindow, true);
        if (int l = L(0); l >= 0) {
            textureOfLevel(GOKursi, TKursiLv, l, 5);
            flashIf(0, {GOKursi});
        }
        if (int l = L(1); l >= 0) {
            if (l < 1) {
                show(GOKorden, false);
                show(GOKorden2, false);
            } else if (l <= 3) {
                show(GOKorden, true);
                textureOfLevel(GOKorden, TKordenLv, l, 3);
                show(GOKorden2, false);
            } else {
                show(GOKorden, false);
                show(GOKorden2, true);
                textureOfLevel(GOKorden2, TKordenLv, l, 5);
            }
            flashIf(1, {GOKorden, GOKorden2});
        }
        if (int l = L(2); l >= 0) {
            textureOfLevel(GOLantaiA, TLantaiALv, l, 5);
            textureOfLevel(GOLantaiB, TLantaiBLv, l, 5);
            flashIf(2, {GOLantaiA, GOLantaiB});
        }
        if (int l = L(3); l >= 0) {
            textureOfLevel(GOIntAWall, TIntAWallLv, l, 5);
            textureOfLevel(GOIntBRoof, TIntBRoofLv, l, 5);
            textureOfLevel(GOIntCWindow, TIntCWindowLv, l, 5);
            textureOfLevel(GOIntDDoorStair, TIntDDoorStairLv, l, 5);
            flashIf(3, {GOIntAWall, GOIntBRoof, GOIntCWindow, GOIntDDoorStair});
        }
        std::size_t i = 4;
        for (GameObject* part : {GOPendingin, GOLampu, GODekor}) {
            if (int l = L(i); l >= 0) {
                show(part, l >= 1);
                childPerLevel(part, l);
                flashIf(i, {part});
            }
            ++i;
        }
        break;
    }
    case 1: {
        show(frontWindow, false);
        std::size_t i = 0;
        for (GameObject* part : {GOKursi, GOMeja, GODekorB}) {
            if (int l = L(i); l >= 0) {
                childPerLevel(part, l);
                flashIf(i, {part});
            }
            ++i;
        }
        if (int l = L(3); l >= 0) {
            textureOfLevel(GOIntBRoof, TIntBRoofLv, l, 3);
            flashIf(3, {GOIntBRoof});
        }
        if (int l = L(4); l >= 0) {
            show(GOKorden2, l >= 1);
            childPerLevel(GOKorden2, l);
            flashIf(4, {GOKorden2});
        }
        if (int l = L(5); l >= 0) {
            show(GODekor, l >= 1);
            childrenUpToLevel(GODekor, l);
            flashIf(5, {GODekor});
        }
        if (int l = L(6); l >= 0) {
            textureOfLevel(GOIntAWall, TIntAWallLv, l, 3);
            textureOfLevel(GOIntDDoorStair, TIntAWallLv, l, 3);
            flashIf(6, {GOIntAWall, GOIntDDoorStair});
        }
        if (int l = L(7); l >= 0) {
            childPerLevel(GOLampu, l);
            flashIf(7, {GOLampu});
        }
        if (int l = L(8); l >= 0) {
            textureOfLevel(GOLantaiA, TLantaiALv, l, 3);
            textureOfLevel(GOLantaiB, TLantaiBLv, l, 3);
            flashIf(8, {GOLantaiA, GOLantaiB});
        }
        break;
    }
    case 2: {
        if (int l = L(0); l >= 0) {
            textureOfLevel(GOLantaiA, TLantaiALv, l, 3);
            textureOfLevel(GOTanah, TTanahLv, l, 3);
            flashIf(0, {GOLantaiA, GOTanah});
        }
        if (int l = L(1); l >= 0) {
            textureOfLevel(GOKorden, TKordenLv, l, 3);
            textureOfLevel(GOIntCWindow, TIntCWindowLv, l, 3);
            flashIf(1, {GOKorden, GOIntCWindow});
        }
        if (int l = L(2); l >= 0) {
            childPerLevel(GOKursi, l);
            flashIf(2, {GOKursi});
        }
        if (int l = L(3); l >= 0) {
            childPerLevel(GOLampu, l);
            flashIf(3, {GOLampu});
        }
        if (int l = L(4); l >= 0) {
            textureOfLevel(GOLantaiB, TLantaiBLv, l, 3);
            flashIf(4, {GOLantaiB});
        }
        if (int l = L(5); l >= 0) {
            childPerLevel(GOKorden2, l);
            textureOfLevel(GOKorden2, TDekorDLv, l, 3);
            flashIf(5, {GOKorden2});
        }
        if (int l = L(6); l >= 0) {
            childPerLevel(GODekor, l);
            show(GODekorD, true);
            if (l == 3) {
                changeTexture(GODekorC, TDekorLv[2]);
                show(GODekorD, false);
            } else if (l == 2 || l == 1) {
                changeTexture(GODekorC, TDekorLv[static_cast<std::size_t>(l - 1)]);
                changeTexture(GODekorD, TDekorLv[static_cast<std::size_t>(l - 1)]);
            }
            flashIf(6, {GODekor, GODekorC, GODekorD});
        }
        if (int l = L(7); l >= 0) {
            textureOfLevel(GOIntAWall, TIntAWallLv, l, 3);
            textureOfLevel(GOIntDDoorStair, TIntDDoorStairLv, l, 3);
            flashIf(7, {GOIntAWall, GOIntDDoorStair});
        }
        if (int l = L(8); l >= 0) {
            textureOfLevel(GOIntBRoof, TIntBRoofLv, l, 3);
            flashIf(8, {GOIntBRoof});
        }
        break;
    }
    case 3: {
        show(GODekorD, false);
        std::size_t i = 0;
        for (GameObject* part : {GOIntBRoof, GOLantaiA, GODekorB, GOLampu, GOKursi, GODekor, GOMeja, GOIntAWall}) {
            if (int l = L(i); l >= 0) {
                show(part, l >= 1);
                childPerLevel(part, l);
                flashIf(i, {part});
            }
            ++i;
        }
        break;
    }
    default:
        break;
    }
}

void BusScript::fadeWhiteTexture(GameObject* what) {
    if (feverOn() || !what) return;
    if (std::find(objectToFade.begin(), objectToFade.end(), what) == objectToFade.end()) objectToFade.push_back(what);
    const std::shared_ptr<eng::Material>& white = whiteMaterial();
    white->color = {1, 1, 1, 1};
    bool any = false;
    eachRenderer(what, [&](MeshRenderer* m) {
        any = true;
        if (!m->overlay) m->overlay = white;
    });
    if (!any) return;
    loopTime += 2;
    FadeOut(1);
    restoreIn_ = kFlashSeconds;
}

void BusScript::FadeOut(float timer) {
    fadeTimer_ = std::max(timer, 1e-3f);
    fadeAlpha_ = 1;
    ++fadeRunners_;
    whiteMaterial()->color = {1, 1, 1, 1};
}

void BusScript::stepFadeOut(float dt) {
    if (fadeTimer_ <= 0) return;
    fadeAlpha_ -= dt / fadeTimer_;
    if (fadeAlpha_ < 0.1f && loopTime > 0) {
        fadeAlpha_ = 1;
        // Flashes started together pulse together: each took two pulses.
        loopTime = std::max(0, loopTime - std::max(1, fadeRunners_));
    }
    if (fadeAlpha_ <= 0) {
        fadeAlpha_ = 0;
        fadeTimer_ = 0;
        fadeRunners_ = 0;
    }
    whiteMaterial()->color = {1, 1, 1, fadeAlpha_};
}

void BusScript::updateTextureFeverMode() {
    if (!feverLook_) {
        normalColors_.clear();
        for (MeshRenderer* r : feverRenderers) normalColors_.push_back(r ? r->material.color : eng::Color{});
    }
    feverLook_ = true;
    colorTime_ = 0;
    colorIndex_ = 0;
    for (GameObject* o : feverObjects) show(o, true);
    applyFeverColor();

    cycle_ = Cycle::None;
    switch (myID) {
    case 0:
        show(frontWindow, false);
        changeTexture(GOKursi, TKursiFever);
        show(GOKorden, true);
        show(GOKorden2, false);
        changeTexture(GOKorden, TKordenFever);
        changeTexture(GOLantaiB, TLantaiBFever);
        changeTexture(GOIntAWall, TIntAWallFever);
        changeTexture(GOIntBRoof, TIntBRoofFever);
        changeTexture(GOIntCWindow, TIntCWindowFever);
        changeTexture(GOIntDDoorStair, TIntDDoorStairFever);
        changeTextureFeverLantai();
        break;
    case 1:
        show(frontWindow, true);
        changeTexture(GOLantaiA, TLantaiBFever);
        changeTexture(GOLantaiB, TLantaiBFever);
        changeTexture(GOIntBRoof, TIntBRoofFever);
        changeTextureFeverLantai();
        break;
    case 2:
        changeTexture(GOLantaiB, TLantaiBFever);
        changeTexture(GOIntAWall, TIntAWallFever);
        changeTexture(GOIntDDoorStair, TIntDDoorStairFever);
        changeTexture(GOIntBRoof, TIntBRoofFever);
        changeTexture(GOIntCWindow, TIntCWindowFever);
        changeTextureFeverTaman();
        break;
    case 3:
        for (GameObject* p : {GOLantaiA, GOIntBRoof, GOIntAWall, GOMeja}) show(p, false);
        show(GODekorD, true);
        break;
    default:
        break;
    }
}

void BusScript::changeTextureFeverLantai() {
    if (!feverOn()) {
        cycle_ = Cycle::None;
        return;
    }
    const std::string& t = step(TLantaiAFever, tempTextureID);
    if (myID == 1) {
        changeTexture(GOIntAWall, t);
        changeTexture(GOIntDDoorStair, t);
    } else if (myID == 0) {
        changeTexture(GOLantaiA, t);
    }
    tempTextureID = tempTextureID >= 2 ? 0 : tempTextureID + 1;
    cycle_ = Cycle::Floor;
    cycleTime_ = 0;
}

void BusScript::changeTextureFeverTaman() {
    if (!feverOn()) {
        cycle_ = Cycle::None;
        return;
    }
    const int c = tempTextureID;
    changeTexture(GOKorden, step(TPanggungFever, c));
    changeTexture(GOLantaiA, step(TLantaiAFever, c));
    changeTexture(GODekorC, step(TDekorFever, c));
    changeTexture(GODekorD, step(TDekorDFever, c));
    changeTexture(GOKorden2, step(TBushFever, c));
    changeTexture(GOTanah, step(TTanahFever, c));
    tempTextureID = tempTextureID >= 2 ? 0 : tempTextureID + 1;
    cycle_ = Cycle::Garden;
    cycleTime_ = 0;
}

void BusScript::applyFeverColor() {
    if (palette_.empty()) return;
    const eng::Color c = palette_[static_cast<std::size_t>(colorIndex_) % palette_.size()];
    for (MeshRenderer* r : feverRenderers)
        if (r) r->material.color = {c.r, c.g, c.b, r->material.color.a};
}

void BusScript::update() {
    const float dt = eng::Runtime::get().time().deltaTime;
    stepFadeOut(dt);
    if (restoreIn_ >= 0) {
        restoreIn_ -= dt;
        if (restoreIn_ < 0) {
            // Every part keeps only its own material again, pieces hidden since included.
            for (GameObject* o : objectToFade)
                eachRenderer(
                    o,
                    [](MeshRenderer* m) {
                        if (m->overlay == whiteMaterial()) m->overlay.reset();
                    },
                    true);
            objectToFade.clear();
        }
    }
    if (cycle_ != Cycle::None) {
        cycleTime_ += dt;
        if (cycleTime_ + 1e-4f >= kCycleSeconds) {  // frame steps add up with a little drift
            if (cycle_ == Cycle::Floor)
                changeTextureFeverLantai();
            else
                changeTextureFeverTaman();
        }
    }
    if (!feverLook_ || palette_.empty() || feverCycleSeconds <= 0) return;
    // The colour cycle stops by itself once the fever is over.
    if (!feverOn() && controller()) return;
    colorTime_ += dt;
    bool stepped = false;
    while (colorTime_ >= feverCycleSeconds) {
        colorTime_ -= feverCycleSeconds;
        colorIndex_ = (colorIndex_ + 1) % static_cast<int>(palette_.size());
        stepped = true;
    }
    if (stepped) applyFeverColor();
}

void BusScript::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    eng::read(d, "isPrize", isPrize);
    eng::read(d, "isStarsPrize", isStarsPrize);
    eng::read(d, "showPromoPrice", showPromoPrice);
    eng::read(d, "price", price);
    eng::read(d, "isUnlocked", isUnlocked);
    eng::read(d, "myID", myID);
    loader.ref(d, "posChar", posChar);
    loader.ref(d, "posSupir", posSupir);
    loader.ref(d, "posKucing", posKucing);
    loader.ref(d, "posKucingEvent", posKucingEvent);
    loader.ref(d, "posTukangKendang", posTukangKendang);
    loader.ref(d, "posBoxArisan", posBoxArisan);
    eng::read(d, "posZoomPlayer", posZoomPlayer);
    const std::pair<const char*, GameObject**> parts[] = {
        {"GOTV", &GOTV},
        {"frontWindow", &frontWindow},
        {"GOKursi", &GOKursi},
        {"GOKorden", &GOKorden},
        {"GOKorden2", &GOKorden2},
        {"GOLantaiA", &GOLantaiA},
        {"GOLantaiB", &GOLantaiB},
        {"GOIntAWall", &GOIntAWall},
        {"GOIntBRoof", &GOIntBRoof},
        {"GOIntCWindow", &GOIntCWindow},
        {"GOIntDDoorStair", &GOIntDDoorStair},
        {"GOPendingin", &GOPendingin},
        {"GOLampu", &GOLampu},
        {"GODekor", &GODekor},
        {"GODekorB", &GODekorB},
        {"GODekorC", &GODekorC},
        {"GODekorD", &GODekorD},
        {"GOMeja", &GOMeja},
        {"GOTanah", &GOTanah}};
    for (auto& [key, slot] : parts) loader.ref(d, key, *slot);
    readFamily(d, "TKursiLv", TKursiLv);
    readFamily(d, "TKordenLv", TKordenLv);
    readFamily(d, "TDekorLv", TDekorLv);
    readFamily(d, "TDekorBLv", TDekorBLv);
    readFamily(d, "TDekorCLv", TDekorCLv);
    readFamily(d, "TDekorDLv", TDekorDLv);
    readFamily(d, "TLantaiALv", TLantaiALv);
    readFamily(d, "TLantaiBLv", TLantaiBLv);
    readFamily(d, "TIntAWallLv", TIntAWallLv);
    readFamily(d, "TIntBRoofLv", TIntBRoofLv);
    readFamily(d, "TIntCWindowLv", TIntCWindowLv);
    readFamily(d, "TIntDDoorStairLv", TIntDDoorStairLv);
    readFamily(d, "TTanahLv", TTanahLv);
    eng::read(d, "TKursiFever", TKursiFever);
    eng::read(d, "TKordenFever", TKordenFever);
    eng::read(d, "TLantaiBFever", TLantaiBFever);
    eng::read(d, "TIntAWallFever", TIntAWallFever);
    eng::read(d, "TIntBRoofFever", TIntBRoofFever);
    eng::read(d, "TIntCWindowFever", TIntCWindowFever);
    eng::read(d, "TIntDDoorStairFever", TIntDDoorStairFever);
    readFamily(d, "TLantaiAFever", TLantaiAFever);
    readFamily(d, "TPanggungFever", TPanggungFever);
    readFamily(d, "TDekorFever", TDekorFever);
    readFamily(d, "TDekorDFever", TDekorDFever);
    readFamily(d, "TBushFever", TBushFever);
    readFamily(d, "TTanahFever", TTanahFever);
    loader.ref(d, "mainScript", mainScript);
    loader.refList(d, "feverObjects", feverObjects);
    loader.refList(d, "feverRenderers", feverRenderers);
    eng::read(d, "feverColors", feverColors);
    eng::read(d, "feverCycleSeconds", feverCycleSeconds);
}

void BusScript::visitRefs(eng::RefVisitor& v) {
    v(posChar);
    v(posSupir);
    v(posKucing);
    v(posKucingEvent);
    v(posTukangKendang);
    v(posBoxArisan);
    for (GameObject** p : {&GOTV, &frontWindow, &GOKursi, &GOKorden, &GOKorden2, &GOLantaiA, &GOLantaiB, &GOIntAWall,
                           &GOIntBRoof, &GOIntCWindow, &GOIntDDoorStair, &GOPendingin, &GOLampu, &GODekor, &GODekorB,
                           &GODekorC, &GODekorD, &GOMeja, &GOTanah})
        v(*p);
    v(mainScript);
    for (auto*& o : objectToFade) v(o);
    for (auto*& o : feverObjects) v(o);
    for (auto*& r : feverRenderers) v(r);
}

}  // namespace game
