// The performer: dance states, dance moves, voice and the level-up effect.
#include "game/stage/CharacterScript.h"

#include <algorithm>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Numeric.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/progression/UpgradeGOManager.h"
#include "game/stage/LevelRows.h"

namespace game {

// How an item dresses the performer (one row of the dress-up table).
enum class DressEffect {
    Vocal,             // vocal particles: count by sublevel, look by level 1 and 2
    Salon,             // salon particles: count by sublevel
    Open,              // three-way part: child 0, 1, 2 for levels 1, 2, 3 and up
    Closed,            // three-way part: as Open, but hidden above level 3
    Dance,             // dance moves: level + 1
    DanceLevel,        // dance moves: level
    Accessories5,      // five children: 0, 1, 2, then 2+3, then 2+4
    Glasses5,          // five children: child L-1, the last from level 5 on
    Costume5,          // body, bow and costume textures, levels 1..5
    Kostum3,           // costume texture, levels 1..3
    Body3,             // body texture, levels 1..3
    ShownKostum3,      // costume hidden below level 1, textured 1..3
    ShownBow3,         // bow hidden below level 1, textured 1..3
    AksesorisBC3,      // second and third accessory textures, levels 1..3
    AksesorisKostum3,  // accessory child L-1 with the matching costume texture
    Props23,           // shared looks 2 and 3, levels 1..3
    Prop1,             // shared look 1, levels 1..3
};

namespace {

using Row = DressEffect;
using DressRow = LevelRow<CharacterScript, Row>;

// The rows of each performer, in the order of its item list.
const LevelTable<CharacterScript, Row>& rowsOf(int character) {
    using C = CharacterScript;
    // Row order is the link between an item and its effect: inserting or swapping a row here
    // without the same change in the item list dresses the wrong part. Rows without a member
    // pointer work on parts that dress picks by itself.
    static const LevelTable<CharacterScript, Row> rows[5] = {
        {{Row::Vocal},
         {Row::Open, &C::GOMic},
         {Row::Dance},
         {Row::Accessories5, &C::GOAksesoris},
         {Row::Salon},
         {Row::Glasses5, &C::GOKacamata},
         {Row::Open, &C::GOSpeaker},
         {Row::Costume5}},
        {{Row::Vocal},
         {Row::Salon},
         {Row::Closed, &C::GOAksesoris},
         {Row::Dance},
         {Row::Kostum3},
         {Row::Open, &C::GOSpeaker},
         {Row::Body3}},
        {{Row::Salon},
         {Row::Closed, &C::GOKacamata},
         {Row::Closed, &C::GOAksesoris},
         {Row::Dance},
         {Row::Closed, &C::GOMic},
         {Row::ShownKostum3},
         {Row::ShownBow3},
         {Row::Body3},
         {Row::AksesorisBC3}},
        {{Row::Vocal},
         {Row::Salon},
         {Row::AksesorisKostum3},
         {Row::Closed, &C::GOAksesorisB},
         {Row::Dance},
         {Row::Open, &C::GOSpeaker},
         {Row::Body3}},
        {{Row::Vocal},
         {Row::Salon},
         {Row::Closed, &C::GOAksesoris},
         {Row::DanceLevel},
         {Row::Closed, &C::GOSpeaker},
         {Row::Props23},
         {Row::Prop1}},
    };
    // An out-of-range performer number gets an empty table, so the caller needs no special case
    // and simply dresses nothing.
    static const LevelTable<CharacterScript, Row> none;
    return character >= 0 && character < 5 ? rows[character] : none;
}

using levelrows::showChildren;
using levelrows::textureAt;

void hide(eng::GameObject* part) { levelrows::show(part, false); }

// A null texture means that the level has no image, and the part then keeps the look it has.
void retexture(eng::GameObject* part, const std::string* texture) {
    if (texture) CharacterScript::changeTexture(part, *texture);
}

void retexture(const std::vector<eng::MeshRenderer*>& look, const std::string* texture) {
    if (!texture) return;
    for (eng::MeshRenderer* r : look)
        if (r) r->material.mainTexture = *texture;
}

}  // namespace

// The voice must exist before playSound can be heard, so a performer built without an audio source
// gets one here. Dressing comes last and also draws the first dance move.
void CharacterScript::start() {
    myAnimator = gameObject()->getComponentInChildren<eng::Animator>(true);
    voice_ = gameObject()->getComponentInChildren<eng::AudioSource>(true);
    if (!voice_) voice_ = gameObject()->addComponent<eng::AudioSource>();
    refreshUpgradeVisuals();
}

// Plays the move last drawn by randomizeDanceMove. Drawing a new one does not reach the animator
// until this is called again.
void CharacterScript::dancingFunction() {
    if (!myAnimator) return;
    myAnimator->setBool("Idle", false);
    myAnimator->setInteger("Dancing", danceStep);
}

// The -1 matches no drawn move, as danceStep is kept at 0 or above, so the animator does not hold
// on to the previous dance.
void CharacterScript::idleFunction() {
    if (!myAnimator) return;
    myAnimator->setBool("Idle", true);
    myAnimator->setInteger("Dancing", -1);
}

// The state is cleared of both idle and numbered moves before the trigger fires, so the special
// dance does not compete with either of them.
void CharacterScript::dancingHebohFunction() {
    if (!myAnimator) return;
    myAnimator->setBool("Idle", false);
    myAnimator->setInteger("Dancing", -1);
    myAnimator->setTrigger("DancingHeboh");
}

// Draws a step from 0 to goyanganUnlocked - 1. With 4 moves unlocked, a draw of 0.7 gives 2.8 and
// so step 2, while a draw of 1 gives 4 and is clamped to 3. With no move unlocked the inner max
// keeps the upper bound at 0, so the step is 0 and clamp never gets a reversed range.
void CharacterScript::randomizeDanceMove() {
    const float r = eng::Runtime::get().random().value();
    const int step = eng::num::mulFloorSat(r, static_cast<float>(goyanganUnlocked));
    // value() may return exactly 1; the move stays inside the unlocked ones.
    danceStep = std::clamp(step, 0, std::max(0, goyanganUnlocked - 1));
}

// Any nonzero mode uses the shake list, zero the tap list.
void CharacterScript::playSound(int _soundMode) {
    const auto& list = _soundMode != 0 ? myShakeSoundPattern : myTapSoundPattern;
    // One index serves both lists and moves on before it is used. Starting from 0 with three
    // clips, the calls play entries 1, 2, 0. Switching to a shorter list can leave the index past
    // its end, which the next check turns into 0.
    ++mySoundPatternID;
    if (mySoundPatternID < 0 || mySoundPatternID >= static_cast<std::int32_t>(list.size())) mySoundPatternID = 0;
    if (list.empty() || !voice_) return;
    eng::AudioClip* clip = eng::Runtime::get().audio().clip(list[static_cast<std::size_t>(mySoundPatternID)]);
    // An unknown clip name leaves the voice as it was, but the index has already advanced, so the
    // next call tries the following entry.
    if (!clip) return;
    voice_->clip = clip;
    voice_->play();
}

void CharacterScript::changeTexture(eng::GameObject* what, const std::string& texture) {
    if (!what) return;
    if (auto* r = what->getComponentInChildren<eng::MeshRenderer>(true)) r->material.mainTexture = texture;
}

// Applies one row for level L and sublevel S. Each case sets its part from the level alone, not
// from the previous level, so calling it again with the same values changes nothing. Missing parts
// are tolerated, as the header allows any of them to be absent.
void CharacterScript::dress(DressEffect effect, eng::GameObject* part, int L, int S) {
    // An item never bought keeps its sublevel at the top of level 0; its
    // particles stay off until the first purchase rather than showing in full.
    const int particles = L > 0 ? S : 0;
    switch (effect) {
        case Row::Vocal:
            if (!myVocalParticleSystem) break;
            myVocalParticleSystem->maxParticles = particles;
            // Only levels 1 and 2 choose a material. At any other level the particle system keeps
            // the one it has.
            if (L == 1) myVocalParticleSystem->material = myVocalMaterialLvl1;
            else if (L == 2) myVocalParticleSystem->material = myVocalMaterialLvl2;
            break;
        case Row::Salon:
            if (mySalonParticleSystem) mySalonParticleSystem->maxParticles = particles;
            break;
        case Row::Open:
            // The mask has one bit per child: level 1 gives 0b1, level 2 gives 0b10, and level 3
            // or more gives 0b100. Level 0 must be handled apart, since the shift count would be
            // negative.
            if (L <= 0) hide(part);
            else showChildren(part, 1u << std::min(L - 1, 2));
            break;
        case Row::Closed:
            // The range check also protects the shift: only levels 1 to 3 reach it, giving bits 0
            // to 2.
            if (L < 1 || L > 3) hide(part);
            else showChildren(part, 1u << (L - 1));
            break;
        // One move is available even before the first purchase, so level 0 unlocks 1 and level 3
        // unlocks 4.
        case Row::Dance: goyanganUnlocked = L + 1; break;
        // Here level 0 unlocks nothing, and randomizeDanceMove then settles on step 0.
        case Row::DanceLevel: goyanganUnlocked = L; break;
        case Row::Accessories5: {
            // Bit n stands for child n. Level 4 reads 0b1100 and shows children 2 and 3, level 5
            // reads 0b10100 and shows 2 and 4, and a level of 7 is capped to the entry for 5.
            static constexpr unsigned kMasks[] = {0b1, 0b10, 0b100, 0b1100, 0b10100};
            if (L <= 0) hide(GOAksesoris);
            else showChildren(GOAksesoris, kMasks[std::min(L, 5) - 1]);
            break;
        }
        case Row::Glasses5:
            if (L <= 0) hide(GOKacamata);
            else showChildren(GOKacamata, 1u << (std::min(L, 5) - 1));
            break;
        case Row::Costume5:
            retexture(GOBody, textureAt(TBodyLv, L, 5));
            retexture(GOBow, textureAt(TBowLv, L, 5));
            retexture(GOKostum, textureAt(TKostumLv, L, 5));
            break;
        case Row::Kostum3: retexture(GOKostum, textureAt(TKostumLv, L, 3)); break;
        case Row::Body3: retexture(GOBody, textureAt(TBodyLv, L, 3)); break;
        case Row::ShownKostum3:
            if (L < 1) hide(GOKostum);
            else if (GOKostum) {
                // Level 0 may have hidden the part earlier, so it has to be switched on again
                // before its texture matters. Levels above 3 keep it shown as well.
                GOKostum->setActive(true);
                retexture(GOKostum, textureAt(TKostumLv, L, 3));
            }
            break;
        case Row::ShownBow3:
            if (L < 1) hide(GOBow);
            else if (GOBow) {
                GOBow->setActive(true);
                retexture(GOBow, textureAt(TBowLv, L, 3));
            }
            break;
        case Row::AksesorisBC3:
            retexture(GOAksesorisB, textureAt(TAksesorisBLv, L, 3));
            retexture(GOAksesorisC, textureAt(TAksesorisCLv, L, 3));
            break;
        case Row::AksesorisKostum3:
            // Outside levels 1 to 3 only the accessory is hidden. The costume keeps the texture it
            // last had.
            if (L < 1 || L > 3) {
                hide(GOAksesoris);
            } else {
                showChildren(GOAksesoris, 1u << (L - 1));
                retexture(GOKostum, textureAt(TKostumLv, L, 3));
            }
            break;
        // The level lists are reused as image sources for the shared looks: the costume names go
        // to the second look and the second accessory names to the third. Changing those lists for
        // this performer therefore changes props, not clothes.
        case Row::Props23:
            retexture(matProp02, textureAt(TKostumLv, L, 3));
            retexture(matProp03, textureAt(TAksesorisBLv, L, 3));
            break;
        case Row::Prop1: retexture(matProp01, textureAt(TBodyLv, L, 3)); break;
    }
}

// Rows are chosen by the database's current character, not by a number held in this object, so the
// current character must be set before the call.
void CharacterScript::refreshUpgradeVisuals() {
    DatabaseScript& db = GameScene::get().db;
    const int character = db.characterID;
    // The warning does not stop the call: no row is applied, but a dance move is still drawn and
    // the flags are still cleared.
    if (character < 0 || character > 4) spdlog::warn("No dress-up rows for performer number {}", character);
    applyLevelRows(*this, rowsOf(character), db.arrayGOUpgChar,
                   [this](const DressRow& row, const RowParts& parts, const UpgradeGOManager& u) {
                       // Each dress-up row names at most one part, so only the first slot is
                       // passed on.
                       dress(row.effect, parts[0], u.level, u.sublevel);
                   });
    // Has to follow the rows, because the dance row sets goyanganUnlocked, the range of this draw.
    randomizeDanceMove();
    // Clears the flag on every item in the list, including any that has no row. Empty slots are
    // skipped.
    for (UpgradeGOManager* u : db.arrayGOUpgChar)
        if (u) u->justUpgraded = false;
}

void CharacterScript::showUpgradeEffect() {
    const MainScript& hub = GameScene::get().hub;
    if (!hub.effectCharUpgrade) return;
    auto& rt = eng::Runtime::get();
    // The copy is a child of the performer and so moves along with it. Its position and scale are
    // set explicitly, and it is destroyed after 3 seconds, so repeated upgrades do not pile up
    // objects.
    eng::GameObject* fx = rt.resources().instantiate(*hub.effectCharUpgrade, gameObject());
    fx->setActive(true);
    fx->setPosition(gameObject()->position());
    fx->setLocalScale(eng::Vec3::one());
    rt.scene().destroy(fx, 3.0f);
}

void CharacterScript::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    eng::read(d, "isPrize", isPrize);
    eng::read(d, "isStarsPrize", isStarsPrize);
    eng::read(d, "showPromoPrice", showPromoPrice);
    eng::read(d, "price", price);
    eng::read(d, "isUnlocked", isUnlocked);
    eng::read(d, "popularitasDefault", popularitasDefault);
    eng::read(d, "mySoundPatternID", mySoundPatternID);
    eng::read(d, "myTapSoundPattern", myTapSoundPattern);
    eng::read(d, "myShakeSoundPattern", myShakeSoundPattern);
    loader.ref(d, "myVocalParticleSystem", myVocalParticleSystem);
    // Anything but a JSON object is passed over, so a missing or null entry leaves the default
    // material in place.
    if (auto it = d.find("myVocalMaterialLvl1"); it != d.end() && it->is_object())
        eng::readMaterial(*it, myVocalMaterialLvl1);
    if (auto it = d.find("myVocalMaterialLvl2"); it != d.end() && it->is_object())
        eng::readMaterial(*it, myVocalMaterialLvl2);
    loader.ref(d, "mySalonParticleSystem", mySalonParticleSystem);
    loader.ref(d, "GOMic", GOMic);
    loader.ref(d, "GOAksesoris", GOAksesoris);
    loader.ref(d, "GOAksesorisB", GOAksesorisB);
    loader.ref(d, "GOAksesorisC", GOAksesorisC);
    loader.ref(d, "GOKacamata", GOKacamata);
    loader.ref(d, "GOSpeaker", GOSpeaker);
    loader.ref(d, "GOBody", GOBody);
    loader.ref(d, "GOBow", GOBow);
    loader.ref(d, "GOKostum", GOKostum);
    loader.refList(d, "matProp01", matProp01);
    loader.refList(d, "matProp02", matProp02);
    loader.refList(d, "matProp03", matProp03);
    // The array's size sets how many fields are read: TBodyLv takes "TBodyLv1" to "TBodyLv5",
    // TAksesorisBLv stops at 3. Entry 0 holds level 1.
    auto levels = [&d](const char* stem, auto& list) {
        for (std::size_t i = 0; i < list.size(); ++i)
            eng::read(d, (std::string(stem) + std::to_string(i + 1)).c_str(), list[i]);
    };
    levels("TBodyLv", TBodyLv);
    levels("TBowLv", TBowLv);
    levels("TKostumLv", TKostumLv);
    levels("TAksesorisBLv", TAksesorisBLv);
    levels("TAksesorisCLv", TAksesorisCLv);
    // This is only a starting value: a dance row applied in start replaces it with one derived
    // from the item's level.
    eng::read(d, "goyanganUnlocked", goyanganUnlocked);
    eng::read(d, "danceStep", danceStep);
}

// Each pointer is handed over as the member itself, not as a copy, so a visitor that changes it
// changes the field. A new reference field has to be added here as well as in load.
void CharacterScript::visitRefs(eng::RefVisitor& v) {
    v(myVocalParticleSystem);
    v(mySalonParticleSystem);
    for (eng::GameObject** part :
         {&GOMic, &GOAksesoris, &GOAksesorisB, &GOAksesorisC, &GOKacamata, &GOSpeaker, &GOBody, &GOBow, &GOKostum})
        v(*part);
    for (auto* look : {&matProp01, &matProp02, &matProp03})
        for (eng::MeshRenderer*& r : *look) v(r);
    v(myAnimator);
    v(voice_);
}

}  // namespace game
