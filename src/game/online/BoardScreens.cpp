/*
 * Fills two popups, the leaderboard and the achievements, from server answers, and both follow the
 * same path. Opening the popup enables it, which calls refresh; refresh hides the old rows, shows
 * the loading line and sends the request, and the callback hands the parsed answer, or null for a
 * failure, to showPage or showStates. Each board's request_ counter ties an answer to its
 * question: asking again or closing the popup raises it, and a callback holding an older number
 * does nothing.
 */
#include "game/online/BoardScreens.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "game/online/ServerConnection.h"
#include "platform/GameService.h"

namespace game::online {

namespace {

// How far a popup bounces as it opens, as the other popups do.
constexpr float kOpenBounce = 1.1f;
// The eight achievement slots the screen shows.
constexpr std::size_t kAchievementRows = std::size(platform::achievements::kBySlot);

// The look of a row: reached (gold) or still locked (grey).
constexpr eng::Color kUnlockedRow = eng::Color::rgb(0xfff1c4);
constexpr eng::Color kLockedRow = eng::Color::rgb(0xece6f5);
constexpr eng::Color kUnlockedIcon = eng::Color::rgb(0xffb703);
constexpr eng::Color kLockedIcon = eng::Color::rgb(0xb8b0c8);
constexpr eng::Color kUnlockedBar = eng::Color::rgb(0x2ecc71);
constexpr eng::Color kLockedBar = eng::Color::rgb(0x7b6cf6);

// Does nothing when the root, the child or its text component is missing, so a popup laid out
// without one of the lines still works.
void setText(eng::GameObject* root, const std::string& path, const std::string& value) {
    eng::GameObject* o = root ? root->find(path) : nullptr;
    if (auto* t = o ? o->getComponent<eng::Text>() : nullptr) t->text = value;
}

// Gives null when the root, the child or the component is missing, so callers test the result
// before they set a colour.
template <class G>
G* graphic(eng::GameObject* root, const std::string& path) {
    eng::GameObject* o = root ? root->find(path) : nullptr;
    return o ? o->getComponent<G>() : nullptr;
}

// The scene's database does the formatting; without a current scene the plain digits are shown.
std::string number(std::int64_t v) {
    if (GameScene* s = GameScene::current()) return s->db.formatNumber(v);
    return std::to_string(v);
}

std::string rowPath(int i) { return "Rows/Row" + std::to_string(i); }

}  // namespace

// --- the leaderboard

void LeaderboardBoard::open() {
    // Must be tested before setActive: a closed popup gets its refresh from onEnable, and only one
    // that is already open needs it here. Tested afterwards, it would ask the server twice on
    // opening.
    if (gameObject()->activeSelf()) refresh();
    gameObject()->setActive(true);
    if (GameScene* s = GameScene::current()) s->hub.giveBounceEffect(gameObject(), kOpenBounce);
}

void LeaderboardBoard::onEnable() { refresh(); }

// Outdates the request under way: its callback compares the number it was given with this one and
// stops.
void LeaderboardBoard::onDisable() { ++request_; }

// Takes a text key, not the text itself; an empty key hides the line.
void LeaderboardBoard::status(const std::string& key) {
    eng::GameObject* line = gameObject()->find("txt_status");
    if (line) line->setActive(!key.empty());
    if (!key.empty()) setText(gameObject(), "txt_status", LEManager::text(key));
}

void LeaderboardBoard::refresh() {
    const std::uint64_t asked = ++request_;
    status("boardLoading");
    // The rows are hidden here and not in showPage, whose failure branch changes only the status
    // line. Without this, entries of an earlier page would stay under the loading or failure
    // message.
    if (eng::GameObject* me = gameObject()->find("MeRow")) me->setActive(false);
    for (int i = 0; i < kLeaderboardRows; ++i)
        if (eng::GameObject* row = gameObject()->find(rowPath(i))) row->setActive(false);
    ServerConnection* c = ServerConnection::find();
    if (!c || !c->online()) {
        showPage(nullptr);
        return;
    }
    auto alive = gameObject()->weak();
    c->callApi(
        "GET",
        "api/v1/leaderboard/" + std::string(platform::leaderboards::kGold) + "?top=" + std::to_string(kLeaderboardRows),
        nullptr, [this, alive, asked](ApiResult a) {
            // The order matters: request_ belongs to this component, so it may be read only once
            // the object is known to exist.
            if (alive.expired() || asked != request_) return;
            LeaderboardPage page;
            if (a.ok() && readLeaderboardPage(a.body, page)) {
                showPage(&page);
            } else {
                // Logged only when the request itself succeeded but its body did not parse; the
                // player sees the same message for both failures.
                if (a.ok()) spdlog::warn("The leaderboard's answer is not one");
                showPage(nullptr);
            }
        });
}

void LeaderboardBoard::showPage(const LeaderboardPage* page) {
    if (!page) {
        status("boardLeaderboardFail");
        return;
    }
    // An empty list is a success with its own message, and the player's own row is still filled
    // below.
    status(page->top.empty() ? "boardLeaderboardEmpty" : "");
    for (int i = 0; i < kLeaderboardRows; ++i) {
        eng::GameObject* row = gameObject()->find(rowPath(i));
        if (!row) continue;
        // With three entries Row0 to Row2 are shown and Row3 to Row9 hidden.
        const bool shown = i < static_cast<int>(page->top.size());
        row->setActive(shown);
        if (!shown) continue;
        const LeaderboardEntry& e = page->top[static_cast<std::size_t>(i)];
        setText(row, "txt_rank", "#" + std::to_string(e.rank));
        setText(row, "txt_name", e.displayName);
        setText(row, "txt_score", number(e.score));
    }
    if (eng::GameObject* me = gameObject()->find("MeRow")) {
        me->setActive(true);
        const ServerConnection* c = ServerConnection::find();
        // Without a posted score the rank is a dash, because myRank is then 0 and real ranks start
        // at 1.
        setText(me, "txt_rank", page->posted ? "#" + std::to_string(page->myRank) : std::string("-"));
        setText(me, "txt_name", c ? c->displayName() : std::string());
        setText(me, "txt_score", page->posted ? number(page->myScore) : LEManager::text("boardNoScore"));
    }
}

// --- the achievements

void AchievementsBoard::open() {
    // Same order as in the leaderboard's open: onEnable asks for a popup that was closed, this
    // line for one already open.
    if (gameObject()->activeSelf()) refresh();
    gameObject()->setActive(true);
    if (GameScene* s = GameScene::current()) s->hub.giveBounceEffect(gameObject(), kOpenBounce);
}

void AchievementsBoard::onEnable() { refresh(); }

void AchievementsBoard::onDisable() { ++request_; }

void AchievementsBoard::status(const std::string& key) {
    eng::GameObject* line = gameObject()->find("txt_status");
    if (line) line->setActive(!key.empty());
    if (!key.empty()) setText(gameObject(), "txt_status", LEManager::text(key));
}

void AchievementsBoard::refresh() {
    const std::uint64_t asked = ++request_;
    status("boardLoading");
    // The rows are hidden through their parent, so showStates has to switch it on again before
    // they can be seen.
    if (eng::GameObject* rows = gameObject()->find("Rows")) rows->setActive(false);
    ServerConnection* c = ServerConnection::find();
    if (!c || !c->online()) {
        showStates(nullptr);
        return;
    }
    auto alive = gameObject()->weak();
    c->callApi("GET", "api/v1/achievements", nullptr, [this, alive, asked](ApiResult a) {
        // Drops the answer if the popup was destroyed, closed or refreshed since; the object is
        // checked before its counter is read.
        if (alive.expired() || asked != request_) return;
        std::vector<AchievementState> states;
        if (a.ok() && readAchievementStates(a.body, states)) {
            showStates(&states);
        } else {
            if (a.ok()) spdlog::warn("The achievements' answer is not one");
            showStates(nullptr);
        }
    });
}

void AchievementsBoard::showStates(const std::vector<AchievementState>* states) {
    if (!states) {
        status("boardAchievementsFail");
        return;
    }
    status("");
    if (eng::GameObject* rows = gameObject()->find("Rows")) rows->setActive(true);
    // Bounded by both counts, so a shorter list leaves the remaining rows as they are instead of
    // reading past its end.
    for (std::size_t slot = 0; slot < kAchievementRows && slot < states->size(); ++slot) {
        eng::GameObject* row = gameObject()->find(rowPath(static_cast<int>(slot)));
        if (!row) continue;
        const AchievementState& s = (*states)[slot];
        if (auto* bg = graphic<eng::Image>(row, "BG")) bg->color = s.unlocked ? kUnlockedRow : kLockedRow;
        if (auto* icon = graphic<eng::Text>(row, "Icon")) icon->color = s.unlocked ? kUnlockedIcon : kLockedIcon;
        if (auto* fill = graphic<eng::Image>(row, "Bar/Fill")) {
            // Progress runs from 0 to 100 and the fill from 0 to 1, so 45 fills 0.45 of the bar.
            fill->fillAmount = static_cast<float>(s.progress / 100.0);
            fill->color = s.unlocked ? kUnlockedBar : kLockedBar;
        }
        // Rounded down, so that 99.6 on a locked achievement reads 99% and not 100%.
        setText(row, "txt_progress",
                s.unlocked ? LEManager::text("boardUnlocked")
                           : std::to_string(static_cast<int>(std::floor(s.progress))) + "%");
    }
}

}  // namespace game::online
