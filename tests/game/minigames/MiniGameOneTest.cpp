// Mini-game one on the real main scene: likes that pop in, split and stop
// coming, the prize of a score, and a whole play by taps to a known score.
#include <string>
#include <vector>

#include "app/HeadlessDriver.h"
#include "engine/Numeric.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerReceiver.h"
#include "game/minigames/MiniGameOneLike.h"
#include "game/persistence/StoreKeys.h"

#include "MiniGameScene.h"

namespace {

using mgtest::MiniGameScene;
namespace keys = game::keys;

game::MiniGame1Like* likeAt(game::MiniGame1& one, std::size_t i) {
    return one.arrayLikes.at(i)->getComponent<game::MiniGame1Like>();
}

class MiniGameOne : public MiniGameScene {
protected:
    void startPlaying(std::uint32_t seed = 7) {
        start({{keys::kMiniGame1Wait, 0}}, seed);
        frames(60);
        playOne();
    }
    // Sum of the points listed in miniGame1.likes ("30@640:360,5@...").
    static std::vector<int> listedPoints(const std::string& list) {
        std::vector<int> out;
        std::size_t at = 0;
        while (at < list.size()) {
            std::size_t end = list.find(',', at);
            if (end == std::string::npos) end = list.size();
            out.push_back(*eng::num::parseInt32(list.substr(at, list.find('@', at) - at)));
            at = end + 1;
        }
        return out;
    }
};

TEST_F(MiniGameOne, ALikeStillPoppingInIgnoresAPress) {
    startPlaying();
    game::MiniGame1& one = this->one();
    ASSERT_EQ(one.arrayLikes.size(), 1u);
    game::MiniGame1Like* like = likeAt(one, 0);
    ASSERT_FALSE(like->isReady);
    like->onPointerDown({});
    EXPECT_EQ(one.score, 0);
    EXPECT_EQ(one.arrayLikes.size(), 1u);
    frames(game::MiniGame1Like::kPopInSteps);
    ASSERT_TRUE(like->isReady);
    const int points = like->myScore;
    like->onPointerDown({});
    EXPECT_EQ(one.score, points);
}

TEST_F(MiniGameOne, EachTapAddsTwoLikesAndTheTimedOnesStopAfterTwentyFive) {
    startPlaying();
    game::MiniGame1& one = this->one();
    frames(game::MiniGame1Like::kPopInSteps);
    const std::size_t before = one.arrayLikes.size();
    likeAt(one, 0)->onPointerDown({});
    EXPECT_EQ(one.arrayLikes.size(), before - 1 + 2);
    // The first like and the timed ones: one every 0.3 s, 25 times, then none.
    frames(8 * 60);
    EXPECT_EQ(one.spawnedThisPlay(), 1 + game::MiniGame1::kTimedSpawns + 2);
    frames(60);
    EXPECT_EQ(one.spawnedThisPlay(), 1 + game::MiniGame1::kTimedSpawns + 2);
}

TEST_F(MiniGameOne, TheScoreBecomesStarsStoredAtOnce) {
    struct Case {
        int score, prize;
    };
    const Case cases[] = {{249, 0}, {250, 1}, {-3, 0}, {-250, -1}, {499, 1}, {500, 2}};
    startPlaying();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        db().stars = 10;
        one().score = c.score;
        one().showResult();
        EXPECT_EQ(db().stars, 10 + c.prize);
        EXPECT_EQ(prefs().getString(keys::kStars), std::to_string(10 + c.prize));
        EXPECT_EQ(find("MiniGame1/popupHasil/txt_score")->getComponent<eng::Text>()->text, std::to_string(c.score));
    }
}

TEST_F(MiniGameOne, QuittingOnTheResultKeepsTheStarsAndTheCooldown) {
    startPlaying();
    db().stars = 3;
    one().score = 500;
    frames(11 * 60);  // the play ends on its own
    ASSERT_TRUE(find("MiniGame1/popupHasil")->activeSelf());
    ASSERT_EQ(db().stars, 3 + 2);
    game->kill();
    ASSERT_TRUE(game->start());
    frames(1);
    EXPECT_EQ(db().stars, 3 + 2);
    EXPECT_NEAR(manager().timerMiniGame1, 3600, 1);
    EXPECT_FALSE(manager().isMiniGameMode);
}

TEST_F(MiniGameOne, AfterTheEndNoLikeComesAndNoneCanBeTapped) {
    start({{keys::kMiniGame1Wait, 0}});
    frames(60);
    playOne();
    game::MiniGame1& one = this->one();
    // A fast window: the timed spawns would still be going when the time is up. Taps keep more
    // likes alive than the end takes away at once.
    int n = 0;
    while (one.running() && n < 10000) {
        if (one.arrayLikes.size() < 45)
            for (eng::GameObject* o : one.arrayLikes)
                if (auto* like = o->getComponent<game::MiniGame1Like>(); like->isReady) {
                    like->onPointerDown({});
                    break;
                }
        frames(1, 1.0f / 144);
        ++n;
    }
    ASSERT_TRUE(find("MiniGame1/popupHasil")->activeSelf());
    const int spawned = one.spawnedThisPlay(), score = one.score;
    eng::GameObject* container = find("MiniGame1/Container");
    const std::size_t left = container->children().size();
    for (const auto& child : container->children())
        if (auto* like = child->getComponent<game::MiniGame1Like>()) like->onPointerDown({});
    // One of those that go a second later is gone before then: its late removal finds nothing.
    rt().scene().destroy(container->children().back().get());
    frames(2 * 144, 1.0f / 144);
    EXPECT_EQ(container->children().size(), 0u);
    EXPECT_EQ(one.spawnedThisPlay(), spawned);
    EXPECT_EQ(one.score, score);
    EXPECT_GE(left, 1u);
}

TEST_F(MiniGameOne, AWholePlayByTapsPaysTheStarsOfItsScore) {
    startPlaying(11);
    app::HeadlessDriver driver(*game, 60);
    db().stars = 0;
    int expected = 0;
    while (one().running()) {
        const std::vector<int> points = listedPoints(driver.query("miniGame1.likes"));
        if (points.empty()) {
            driver.frames(1);
            continue;
        }
        const int before = one().score;
        driver.tapLike(0);
        // The tap reaches the like that was listed first: its points and no other's.
        if (one().score != before) {
            EXPECT_EQ(one().score - before, points[0]);
            expected += points[0];
        }
    }
    EXPECT_EQ(one().score, expected);
    EXPECT_GT(expected, 250);
    EXPECT_EQ(db().stars, expected / 250);
}

}  // namespace
