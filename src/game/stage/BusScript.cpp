// A stage's decoration: the level rows of its items, the white flash of a
// part just upgraded, and the fever look with its texture cycles.
#include "game/persistence/StoreKeys.h"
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
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/progression/UpgradeGOManager.h"
#include "game/stage/LevelRows.h"

namespace game {

// What an item's level does to a stage (one row of a stage's table).
enum class StageDecor {
    Seats5,              // seat texture, levels 1..5
    Curtains,            // first curtain textured at 1..3, the second instead from 4 on
    Floors5,             // both floor textures, levels 1..5
    Floors3,             // both floor textures, levels 1..3
    Interior5,           // wall, roof, window and door textures, levels 1..5
    ChildPerLevel,       // child L-1 shown alone
    ShownChildPerLevel,  // as ChildPerLevel, the part hidden at level 0
    ShownPileUp,         // children 0..L-1 shown, the part hidden at level 0
    Roof3,               // roof texture, levels 1..3
    WallAndDoorAsWall3,  // wall and door wear the wall's textures, levels 1..3
    WallAndDoor3,        // wall and door textures, levels 1..3
    FloorAndGround3,     // floor and ground textures, levels 1..3
    CurtainAndWindow3,   // curtain and window textures, levels 1..3
    FloorB3,             // second floor texture, levels 1..3
    Bushes3,             // child L-1 shown alone, with the bush texture of levels 1..3
    GardenDecor,         // child L-1 shown alone; decorations C and D share the level texture, D hidden at 3
};

namespace {

using eng::GameObject;
using eng::MeshRenderer;

// Depth first over `what` and its shown descendants (the part itself counts
// even while hidden: a hidden part keeps its look for when it shows again).
void eachRenderer(GameObject* what, const std::function<void(MeshRenderer*)>& f, bool hiddenToo = false) {
    if (!what) return;
    for (auto& c : what->components())
        if (auto* m = dynamic_cast<MeshRenderer*>(c.get())) f(m);
    // A hidden child cuts off its whole subtree unless hiddenToo is set, so renderers deeper down
    // are not reached even if their own objects are active.
    for (auto& ch : what->children())
        if ((hiddenToo || ch->activeSelf()) && !ch->isDestroyed()) eachRenderer(ch.get(), f, hiddenToo);
}

// The part's own renderer comes before those of its children, and hidden children are not looked
// at. Null when the part is null or has no renderer within reach.
MeshRenderer* firstRenderer(GameObject* what) {
    MeshRenderer* first = nullptr;
    eachRenderer(what, [&](MeshRenderer* m) {
        if (!first) first = m;
    });
    return first;
}

using levelrows::show;
using DecorRow = LevelRow<BusScript, StageDecor>;

// The rows of each stage, in the order of its item list.
const LevelTable<BusScript, StageDecor>& rowsOf(int stage) {
    using B = BusScript;
    using D = StageDecor;
    // The order of parts inside a row matters as much as the order of rows: decorate reads them as
    // p[0], p[1] and so on. Swapping GOIntAWall and GOIntBRoof in the Interior5 row would put the
    // wall textures on the roof.
    static const LevelTable<BusScript, StageDecor> rows[4] = {
        {{D::Seats5, {&B::GOKursi}},
         {D::Curtains, {&B::GOKorden, &B::GOKorden2}},
         {D::Floors5, {&B::GOLantaiA, &B::GOLantaiB}},
         {D::Interior5, {&B::GOIntAWall, &B::GOIntBRoof, &B::GOIntCWindow, &B::GOIntDDoorStair}},
         {D::ShownChildPerLevel, {&B::GOPendingin}},
         {D::ShownChildPerLevel, {&B::GOLampu}},
         {D::ShownChildPerLevel, {&B::GODekor}}},
        {{D::ChildPerLevel, {&B::GOKursi}},
         {D::ChildPerLevel, {&B::GOMeja}},
         {D::ChildPerLevel, {&B::GODekorB}},
         {D::Roof3, {&B::GOIntBRoof}},
         {D::ShownChildPerLevel, {&B::GOKorden2}},
         {D::ShownPileUp, {&B::GODekor}},
         {D::WallAndDoorAsWall3, {&B::GOIntAWall, &B::GOIntDDoorStair}},
         {D::ChildPerLevel, {&B::GOLampu}},
         {D::Floors3, {&B::GOLantaiA, &B::GOLantaiB}}},
        {{D::FloorAndGround3, {&B::GOLantaiA, &B::GOTanah}},
         {D::CurtainAndWindow3, {&B::GOKorden, &B::GOIntCWindow}},
         {D::ChildPerLevel, {&B::GOKursi}},
         {D::ChildPerLevel, {&B::GOLampu}},
         {D::FloorB3, {&B::GOLantaiB}},
         {D::Bushes3, {&B::GOKorden2}},
         {D::GardenDecor, {&B::GODekor, &B::GODekorC, &B::GODekorD}},
         {D::WallAndDoor3, {&B::GOIntAWall, &B::GOIntDDoorStair}},
         {D::Roof3, {&B::GOIntBRoof}}},
        {{D::ShownChildPerLevel, {&B::GOIntBRoof}},
         {D::ShownChildPerLevel, {&B::GOLantaiA}},
         {D::ShownChildPerLevel, {&B::GODekorB}},
         {D::ShownChildPerLevel, {&B::GOLampu}},
         {D::ShownChildPerLevel, {&B::GOKursi}},
         {D::ShownChildPerLevel, {&B::GODekor}},
         {D::ShownChildPerLevel, {&B::GOMeja}},
         {D::ShownChildPerLevel, {&B::GOIntAWall}}},
    };
    static const LevelTable<BusScript, StageDecor> none;
    // A stage number outside 0 to 3 gets the empty table instead of reading past the array.
    return stage >= 0 && stage < 4 ? rows[stage] : none;
}

// Position 0, 1 or 2 of a three-step cycle.
template <std::size_t N>
const std::string& step(const std::array<std::string, N>& family, int c) {
    // Clamping keeps the index usable for any position, so 5 reads entry 2 and -1 reads entry 0.
    // The family itself must have at least three entries.
    return family[static_cast<std::size_t>(std::clamp(c, 0, 2))];
}

template <std::size_t N>
void readFamily(const eng::Json& d, const char* prefix, std::array<std::string, N>& family) {
    // Keys count from 1 and the array from 0: with the prefix "TKursiLv", entry 0 comes from
    // "TKursiLv1".
    for (std::size_t i = 0; i < N; ++i) eng::read(d, (prefix + std::to_string(i + 1)).c_str(), family[i]);
}

}  // namespace

// One material shared by all stages and created on first use. Changing its alpha once therefore
// pulses each renderer that wears it, and its address is how update later recognises the flash
// overlay.
const std::shared_ptr<eng::Material>& BusScript::whiteMaterial() {
    static const std::shared_ptr<eng::Material> white = [] {
        auto m = std::make_shared<eng::Material>();
        m->color = {1, 1, 1, 0};
        m->unlit = true;
        return m;
    }();
    return white;
}

// Asks the game whether the fever is running. feverLook_ is a separate matter: it says whether
// this stage is dressed for it, and the two can differ between the end of the fever and the next
// updateTextureLevel.
bool BusScript::feverOn() const { return GameScene::get().hub.feverMode; }

void BusScript::awake() {
    palette_.clear();
    // Parsed once here, so the colour cycle works on ready colours. feverColors must already be
    // loaded by now.
    for (const std::string& c : feverColors) palette_.push_back(eng::parseColor(c));
    for (GameObject* o : feverObjects) show(o, false);
    // The look each textured part was built with: its level-0 look, which a
    // fever texture must not outlast.
    baseTextures_.clear();
    // These are the parts that decorate or the fever methods retexture. A part newly given
    // textures there has to be added here too, or its fever texture would survive
    // restoreBaseTextures.
    for (GameObject* p : {GOKursi, GOKorden, GOKorden2, GOLantaiA, GOLantaiB, GOIntAWall, GOIntBRoof, GOIntCWindow,
                          GOIntDDoorStair, GODekorC, GODekorD, GOTanah})
        if (MeshRenderer* r = firstRenderer(p)) baseTextures_.emplace_back(p, r->material.mainTexture);
}

// An empty name means that no texture is configured, and the part keeps its look.
// restoreBaseTextures goes straight to setWholeTexture instead, because there an empty name is a
// real look to return to.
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
        // The first renderer changes in any case, the others only if they wore the same named
        // texture: pieces wearing a, a, b become c, c, b. The comparison needs the copy in old,
        // since the first renderer has already changed when the later ones are visited.
        if (m == first || (!old.empty() && m->material.mainTexture == old)) m->material.mainTexture = texture;
    });
}

void BusScript::checkTVAvailable() {
    if (!GOTV) return;
    auto& rt = eng::Runtime::get();
    // Hidden as well when there is no preference store to ask.
    GOTV->setActive(rt.hasPrefs() && rt.prefs().getInt(keys::kTelevision, 0) > 0);
}

void BusScript::restoreBaseTextures() {
    // A part built plain goes back to plain.
    for (auto& [part, tex] : baseTextures_) setWholeTexture(part, tex);
}

// Returns the stage from any look to the one its item levels call for. It can be called without a
// fever before it, for instance after an upgrade; the colour step is then skipped.
void BusScript::updateTextureLevel() {
    checkTVAvailable();
    cycle_ = Cycle::None;
    // The party extras and colours of the fever go; the level look returns.
    for (GameObject* o : feverObjects) show(o, false);
    // Colours are matched by index, so they are put back only if the fever look was on and the
    // saved list still has one entry per renderer.
    if (feverLook_ && normalColors_.size() == feverRenderers.size())
        for (std::size_t i = 0; i < feverRenderers.size(); ++i)
            if (feverRenderers[i]) feverRenderers[i]->material.color = normalColors_[i];
    feverLook_ = false;
    // Has to come before the level rows. They replace the base texture where a level has one of
    // its own; in the other order the base would overwrite the level textures.
    restoreBaseTextures();
    applyLevelRows();
    // Cleared after applyLevelRows, which reads the marks to start the flashes. Left set, they
    // would make the same parts flash again at the next refresh.
    for (UpgradeGOManager* u : GameScene::get().db.arrayGOUpgStage)
        if (u) u->justUpgraded = false;
}

void BusScript::applyLevelRows() {
    // What every level look of the stage starts from.
    switch (myID) {
        // These cases undo what updateTextureFeverMode shows or hides outside the rows:
        // frontWindow on stages 0 and 1, GODekorD on stage 3. The fever of stage 2 changes no
        // visibility, so it needs no case.
        case 0: show(frontWindow, true); break;
        case 1: show(frontWindow, false); break;
        case 3: show(GODekorD, false); break;
        default: break;
    }
    game::applyLevelRows(*this, rowsOf(myID), GameScene::get().db.arrayGOUpgStage,
                         [this](const DecorRow& row, const RowParts& parts, const UpgradeGOManager& item) {
                             // Runs before the flash because eachRenderer passes over hidden
                             // children: the child that the new level reveals must be showing to
                             // receive the white overlay.
                             decorate(row.effect, parts, item.level);
                             if (item.justUpgraded)
                                 for (GameObject* p : parts)
                                     if (p) fadeWhiteTexture(p);
                         });
}

// Applies one row at item level l. The parts in p follow the order given in rowsOf, so each case
// relies on its row naming enough parts.
void BusScript::decorate(StageDecor effect, const RowParts& p, int l) {
    // Does nothing when textureAt finds no texture for the level or the name found is empty; the
    // part then keeps the base texture restored earlier.
    auto tex = [](GameObject* part, const auto& family, int level, int range) {
        if (const std::string* t = levelrows::textureAt(family, level, range)) changeTexture(part, *t);
    };
    switch (effect) {
        case StageDecor::Seats5: tex(p[0], TKursiLv, l, 5); break;
        case StageDecor::Curtains:
            // Without a level there is no curtain at all. Level 2 shows the first one with a level
            // texture, and level 4 hides it and dresses the second. Both are set in each branch,
            // which also undoes the fever's choice of curtain.
            if (l < 1) {
                show(p[0], false);
                show(p[1], false);
            } else if (l <= 3) {
                show(p[0], true);
                tex(p[0], TKordenLv, l, 3);
                show(p[1], false);
            } else {
                show(p[0], false);
                show(p[1], true);
                tex(p[1], TKordenLv, l, 5);
            }
            break;
        case StageDecor::Floors5:
        case StageDecor::Floors3: {
            // The two effects differ only in the highest level that has textures.
            const int range = effect == StageDecor::Floors5 ? 5 : 3;
            tex(p[0], TLantaiALv, l, range);
            tex(p[1], TLantaiBLv, l, range);
            break;
        }
        case StageDecor::Interior5:
            tex(p[0], TIntAWallLv, l, 5);
            tex(p[1], TIntBRoofLv, l, 5);
            tex(p[2], TIntCWindowLv, l, 5);
            tex(p[3], TIntDDoorStairLv, l, 5);
            break;
        case StageDecor::ChildPerLevel: levelrows::childPerLevel(p[0], l); break;
        case StageDecor::ShownChildPerLevel:
            // The part itself is switched back on here too, which brings back the parts of stage 3
            // that the fever hides.
            show(p[0], l >= 1);
            levelrows::childPerLevel(p[0], l);
            break;
        case StageDecor::ShownPileUp:
            show(p[0], l >= 1);
            levelrows::childrenUpToLevel(p[0], l);
            break;
        case StageDecor::Roof3: tex(p[0], TIntBRoofLv, l, 3); break;
        case StageDecor::WallAndDoorAsWall3:
            tex(p[0], TIntAWallLv, l, 3);
            tex(p[1], TIntAWallLv, l, 3);
            break;
        case StageDecor::WallAndDoor3:
            tex(p[0], TIntAWallLv, l, 3);
            tex(p[1], TIntDDoorStairLv, l, 3);
            break;
        case StageDecor::FloorAndGround3:
            tex(p[0], TLantaiALv, l, 3);
            tex(p[1], TTanahLv, l, 3);
            break;
        case StageDecor::CurtainAndWindow3:
            tex(p[0], TKordenLv, l, 3);
            tex(p[1], TIntCWindowLv, l, 3);
            break;
        case StageDecor::FloorB3: tex(p[0], TLantaiBLv, l, 3); break;
        case StageDecor::Bushes3:
            // The child is chosen before the texture is set, since the texture goes to the first
            // renderer among the shown children.
            levelrows::childPerLevel(p[0], l);
            tex(p[0], TDekorDLv, l, 3);
            break;
        case StageDecor::GardenDecor:
            levelrows::childPerLevel(p[0], l);
            // Shown on each pass, and only level 3 hides it again below. At level 0 neither branch
            // runs, so both decorations keep their base texture.
            show(p[2], true);
            if (l == 3) {
                changeTexture(p[1], TDekorLv[2]);
                show(p[2], false);
            } else if (l == 2 || l == 1) {
                changeTexture(p[1], TDekorLv[static_cast<std::size_t>(l - 1)]);
                changeTexture(p[2], TDekorLv[static_cast<std::size_t>(l - 1)]);
            }
            break;
    }
}

// Lays the shared white material over the part's shown renderers and starts the pulses. It does
// nothing during a fever. stepFadeOut then moves the alpha, and update takes the overlays off when
// restoreIn_ runs out.
void BusScript::fadeWhiteTexture(GameObject* what) {
    if (feverOn() || !what) return;
    // Listed once even if it flashes again before the overlays are removed.
    if (std::find(objectToFade.begin(), objectToFade.end(), what) == objectToFade.end()) objectToFade.push_back(what);
    const std::shared_ptr<eng::Material>& white = whiteMaterial();
    white->color = {1, 1, 1, 1};
    bool any = false;
    eachRenderer(what, [&](MeshRenderer* m) {
        any = true;
        // An overlay already there is kept: either it is the same white from an earlier flash, or
        // it belongs to something else and must not be lost.
        if (!m->overlay) m->overlay = white;
    });
    if (!any) return;
    // Two more pulses for this flash. FadeOut below counts it as one runner, and stepFadeOut needs
    // both numbers to keep simultaneous flashes in step.
    loopTime += 2;
    FadeOut(1);
    // The countdown is shared, so a new flash also puts off the clean-up of parts already
    // flashing.
    restoreIn_ = kFlashSeconds;
}

void BusScript::FadeOut(float timer) {
    // Kept above zero because stepFadeOut divides by it and takes zero or less to mean that no
    // fade is running.
    fadeTimer_ = std::max(timer, 1e-3f);
    fadeAlpha_ = 1;
    ++fadeRunners_;
    whiteMaterial()->color = {1, 1, 1, 1};
}

// Lowers the shared alpha from 1 to 0 over fadeTimer_ seconds, jumping back to 1 while pulses are
// left in loopTime.
void BusScript::stepFadeOut(float dt) {
    if (fadeTimer_ <= 0) return;
    fadeAlpha_ -= dt / fadeTimer_;
    // With loopTime starting at 0, one flash makes it 2 with one runner, so it goes 2, 1, 0: two
    // restarts and then a last fall to zero. Three flashes at once make it 6 with three runners
    // and 6, 3, 0, which is again two restarts.
    if (fadeAlpha_ < 0.1f && loopTime > 0) {
        fadeAlpha_ = 1;
        // Flashes started together pulse together: each took two pulses.
        loopTime = std::max(0, loopTime - std::max(1, fadeRunners_));
    }
    if (fadeAlpha_ <= 0) {
        fadeAlpha_ = 0;
        fadeTimer_ = 0;
        // Reset with the fade, so that the next flash counts only its own group.
        fadeRunners_ = 0;
    }
    whiteMaterial()->color = {1, 1, 1, fadeAlpha_};
}

// Dresses the stage for the fever. The game's fever mode must already be on, because the floor and
// garden cycles started here check feverOn and would stop at once.
void BusScript::updateTextureFeverMode() {
    // Normal colours are saved only on the way in. A second call during the look would otherwise
    // save fever colours as the normal ones. A null renderer still gets an entry, so that the
    // indexes match feverRenderers.
    if (!feverLook_) {
        normalColors_.clear();
        for (MeshRenderer* r : feverRenderers) normalColors_.push_back(r ? r->material.color : eng::Color{});
    }
    feverLook_ = true;
    colorTime_ = 0;
    colorIndex_ = 0;
    for (GameObject* o : feverObjects) show(o, true);
    applyFeverColor();

    // Stage 3 has no texture cycle and must not inherit an old one; stages 0 to 2 start theirs
    // through the calls below.
    cycle_ = Cycle::None;
    switch (myID) {
        case 0:
            show(frontWindow, false);
            changeTexture(GOKursi, TKursiFever);
            // The first curtain is used whatever the item's level; the Curtains row sorts out the
            // pair again after the fever.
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
            // Both floors take the same fixed texture here, because on this stage the
            // TLantaiAFever cycle goes to the wall and the door.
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
            // Each of these four parts has a ShownChildPerLevel row, which shows it again after
            // the fever if its item has a level.
            for (GameObject* p : {GOLantaiA, GOIntBRoof, GOIntAWall, GOMeja}) show(p, false);
            show(GODekorD, true);
            break;
        default: break;
    }
}

// Puts on the current step and prepares the next one. It is called once when the fever look starts
// and then by update after each kCycleSeconds, until it finds the fever over and ends the cycle
// itself.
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
    // Runs 0, 1, 2, 0. The position is not reset when a fever starts, so the next one goes on from
    // where the last one stopped.
    tempTextureID = tempTextureID >= 2 ? 0 : tempTextureID + 1;
    cycle_ = Cycle::Floor;
    cycleTime_ = 0;
}

void BusScript::changeTextureFeverTaman() {
    if (!feverOn()) {
        cycle_ = Cycle::None;
        return;
    }
    // Read once, so that the six parts show the same step; the position moves on only after the
    // last of them.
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
    // Each renderer keeps its own alpha, so see-through pieces stay see-through.
    for (MeshRenderer* r : feverRenderers)
        if (r) r->material.color = {c.r, c.g, c.b, r->material.color.a};
}

// Advances four timers: the white pulse, the removal of its overlays, the texture cycle and the
// colour cycle. The first three run before the early returns, so a flash finishes whether or not
// there is a fever look.
void BusScript::update() {
    const float dt = eng::Runtime::get().time().deltaTime;
    stepFadeOut(dt);
    // A negative value means nothing is waiting. The countdown ends below zero and stays there, so
    // the clean-up runs once for each period.
    if (restoreIn_ >= 0) {
        restoreIn_ -= dt;
        if (restoreIn_ < 0) {
            // Every part keeps only its own material again, pieces hidden since included.
            for (GameObject* o : objectToFade)
                eachRenderer(
                    o,
                    [](MeshRenderer* m) {
                        // Compared by address, so an overlay that came from elsewhere stays on.
                        if (m->overlay == whiteMaterial()) m->overlay.reset();
                    },
                    true);
            objectToFade.clear();
        }
    }
    if (cycle_ != Cycle::None) {
        cycleTime_ += dt;
        if (cycleTime_ + 1e-4f >= kCycleSeconds) {  // frame steps add up with a little drift
            // Both calls either restart cycleTime_ or, with the fever over, set the cycle to None.
            if (cycle_ == Cycle::Floor) changeTextureFeverLantai();
            else changeTextureFeverTaman();
        }
    }
    // The last two conditions protect the loop below: a step of zero seconds would never end it,
    // and an empty palette would mean a remainder by zero.
    if (!feverLook_ || palette_.empty() || feverCycleSeconds <= 0) return;
    // The colour cycle stops by itself once the fever is over.
    if (!feverOn()) return;
    colorTime_ += dt;
    bool stepped = false;
    // A long frame can cover several steps: with 0.5 seconds a step and 1.2 collected, the index
    // moves on by two and 0.2 is carried over. The colour is applied once, after the loop.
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
    // Pairs each key with the address of its field, so that the loop below can hand the field
    // itself to the loader.
    const std::pair<const char*, GameObject**> parts[] = {{"GOTV", &GOTV},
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
    // Each family is read from numbered keys, as many as its array has entries.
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
    loader.refList(d, "feverObjects", feverObjects);
    loader.refList(d, "feverRenderers", feverRenderers);
    // Still plain strings here; awake turns them into palette_, so loading has to come first.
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
    // The same parts as in the table in load. A part added there belongs here as well, and going
    // through pointers hands the visitor the fields themselves, not copies.
    for (GameObject** p : {&GOTV, &frontWindow, &GOKursi, &GOKorden, &GOKorden2, &GOLantaiA, &GOLantaiB, &GOIntAWall,
                           &GOIntBRoof, &GOIntCWindow, &GOIntDDoorStair, &GOPendingin, &GOLampu, &GODekor, &GODekorB,
                           &GODekorC, &GODekorD, &GOMeja, &GOTanah})
        v(*p);
    // Filled by fadeWhiteTexture while the game runs and not by load, but it holds object
    // references just the same.
    for (auto*& o : objectToFade) v(o);
    for (auto*& o : feverObjects) v(o);
    for (auto*& r : feverRenderers) v(r);
}

}  // namespace game
