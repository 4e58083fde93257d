// The five performers of the real main scene: every part their items dress
// exists, every level of a visible item looks different, the looks and
// voices they name exist, their animators have a move for every unlockable
// dance step, and the shared voice position runs through their own lists.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameScene.h"
#include "game/core/DatabaseScript.h"
#include "game/core/MainScript.h"
#include "game/progression/UpgradeGOManager.h"
#include "game/stage/CharacterScript.h"

#include "../MainSceneGame.h"

namespace {

namespace fs = std::filesystem;
using game::CharacterScript;

class CharacterScene : public ::testing::Test {
protected:
    fs::path dir;
    std::unique_ptr<app::GameApp> game;
    game::MainScript* ms = nullptr;

    void SetUp() override {
        dir = testgame::freshDataDir("charscene");
        game = testgame::mainSceneGame(dir);
        ASSERT_TRUE(game->start()) << game->lastError();
        frames(3);
        ASSERT_NE(game::GameScene::current(), nullptr);
        ms = &game::GameScene::get().hub;
        ASSERT_EQ(ms->mainCharArray.size(), 5u);
    }
    void TearDown() override {
        game.reset();
        fs::remove_all(dir);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->runtime().frame(1.0f / 60.0f);
    }
    // Switches to performer c and waits for the redress.
    CharacterScript* performer(int c) {
        ms->fungsiGantiKarakter(c);
        frames(12);
        return ms->mainChar ? ms->mainChar->getComponent<CharacterScript>() : nullptr;
    }
    // What a player sees of the performer: every shown renderer with its texture.
    static std::string look(const eng::GameObject* root) {
        std::vector<eng::MeshRenderer*> rs;
        root->getComponentsInChildren<eng::MeshRenderer>(rs, false);
        std::string s;
        for (auto* r : rs) s += r->gameObject()->path() + "=" + r->material.mainTexture + "\n";
        return s;
    }
};

TEST_F(CharacterScene, EveryLevelOfAVisibleItemLooksDifferent) {
    // Items whose look is particles or moves rather than parts.
    const std::set<std::string> notParts = {"upgCharLesVocal", "upgCharNyalon", "upgCharGoyang"};
    const int rows[5] = {8, 7, 9, 7, 7};
    for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE("performer " + std::to_string(c));
        CharacterScript* cs = performer(c);
        ASSERT_NE(cs, nullptr);
        auto& items = game::GameScene::get().db.arrayGOUpgChar;
        ASSERT_EQ(static_cast<int>(items.size()), rows[c]) << "one item per dress-up row";
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (notParts.count(items[i]->NamaLocalizedID)) continue;
            for (auto* u : items) u->level = 0;
            // The singer's hats, glasses and costume have five looks; everything else three.
            const int top = c == 0 && (i == 3 || i == 5 || i == 7) ? 5 : 3;
            std::map<std::string, int> seen;
            for (int level = 0; level <= top; ++level) {
                items[i]->level = level;
                cs->refreshUpgradeVisuals();
                auto [it, fresh] = seen.emplace(look(cs->gameObject()), level);
                EXPECT_TRUE(fresh) << "item " << i << " (" << items[i]->NamaLocalizedID << ") level " << level
                                   << " looks like level " << it->second;
            }
        }
    }
}

TEST_F(CharacterScene, LooksVoicesAndMovesThePerformersNameExist) {
    eng::Resources& res = game->runtime().resources();
    for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE("performer " + std::to_string(c));
        auto* cs = ms->mainCharArray[static_cast<std::size_t>(c)]->getComponent<CharacterScript>();
        ASSERT_NE(cs, nullptr);
        for (const auto* list : {&cs->TBodyLv, &cs->TBowLv, &cs->TKostumLv})
            for (const std::string& t : *list) {
                if (!t.empty()) {
                    EXPECT_NE(res.image(t), nullptr) << t;
                }
            }
        for (const auto* list : {&cs->TAksesorisBLv, &cs->TAksesorisCLv})
            for (const std::string& t : *list) {
                if (!t.empty()) {
                    EXPECT_NE(res.image(t), nullptr) << t;
                }
            }
        ASSERT_NE(cs->myVocalParticleSystem, nullptr);
        ASSERT_NE(cs->mySalonParticleSystem, nullptr);
        if (c != 2) {  // the rocker has no vocal item
            EXPECT_NE(cs->myVocalMaterialLvl1.mainTexture, cs->myVocalMaterialLvl2.mainTexture);
            EXPECT_NE(res.image(cs->myVocalMaterialLvl2.mainTexture), nullptr);
        }
        EXPECT_GT(cs->myShakeSoundPattern.size(), 3u);
        for (const auto* list : {&cs->myTapSoundPattern, &cs->myShakeSoundPattern})
            for (const std::string& clip : *list)
                EXPECT_TRUE(fs::exists(fs::path(LP_ASSETS_DIR) / "Audio" / (clip + ".ogg"))) << clip;
        // A move for every step the dance item unlocks (level 5, plus one but for performer 4).
        auto* anim = ms->mainCharArray[static_cast<std::size_t>(c)]->getComponentInChildren<eng::Animator>(true);
        ASSERT_NE(anim, nullptr);
        int moves = 0;
        for (const char* m : {"DanceSway", "DanceJump", "DanceWave", "DanceSpin", "DanceStomp", "DanceClap"})
            moves += anim->hasState(m) ? 1 : 0;
        EXPECT_EQ(moves, c == 4 ? 5 : 6);
        EXPECT_TRUE(anim->hasParameter("Idle") && anim->hasParameter("Dancing") && anim->hasParameter("DancingHeboh"));
    }
    auto* first = ms->mainCharArray[0]->getComponent<CharacterScript>();
    EXPECT_TRUE(first->isUnlocked) << "the street singer is owned from the start";
}

TEST_F(CharacterScene, ThreeShakesAndATapPlayTheTapListFromFourOrFromTheStart) {
    for (int c = 0; c < 5; ++c) {
        CharacterScript* cs = performer(c);
        ASSERT_NE(cs, nullptr);
        cs->mySoundPatternID = 0;
        for (int i = 0; i < 3; ++i) cs->playSound(1);
        cs->playSound(0);
        EXPECT_EQ(cs->mySoundPatternID, cs->myTapSoundPattern.size() > 4 ? 4 : 0) << "performer " << c;
    }
}

}  // namespace
