// Plays the real game headless with a simple strategy for a number of simulated
// hours and prints gold, income per minute and purchases over time.
//
// The player taps the performer at a steady rate, shakes the phone now and then,
// closes whatever message pops up, and every few seconds buys the cheapest step it
// can afford through the upgrade panel's own entries. Once the next stage costs no
// more than a few minutes of income it saves for it and buys it.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/core.h>
#include <spdlog/spdlog.h>

#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/progression/UIContentUpgrade.h"
#include "game/progression/UpgradeGOManager.h"
#include "game/stage/BusScript.h"

namespace {

namespace fs = std::filesystem;

// Filled from the command line in main. buyEvery, shakeEvery, shakesPerBurst and saveMinutes have
// no option and keep the values given here.
struct Settings {
    double hours = 4;
    double tapsPerSecond = 3;
    std::uint32_t seed = 7;
    fs::path dataDir;
    bool log = false;
    double buyEvery = 3;     // seconds between shopping looks
    double shakeEvery = 20;  // seconds between shake bursts
    int shakesPerBurst = 4;
    double saveMinutes = 10;       // save for the next stage once it costs at most this much income
    std::int64_t stagePrice = -1;  // stage 1's price for this run; below 0 the scene's
    int performer = 0;             // plays with this performer from the start (not bought first)
    int stage = 0;                 // plays on this stage from the start (not bought first)
};

// One thing bought. level and sublevel are those after the purchase, and gold and stars are the
// amounts that really left the player's balance.
struct Purchase {
    double time;
    std::string what;
    int level, sublevel;
    std::int64_t gold;
    std::int64_t stars;
};

// Drops fractions of a second and lets the hours grow without wrapping: 3725.9 gives 1:02:05.
std::string clockText(double seconds) {
    const long s = static_cast<long>(seconds);
    return fmt::format("{}:{:02}:{:02}", s / 3600, (s / 60) % 60, s % 60);
}

// Both counters must be at their maximum; at the last level there can still be sublevels to buy.
bool finished(const game::UpgradeGOManager& u) { return u.level >= u.levelMax && u.sublevel >= u.sublevelMax; }

// The first pressable button of that name at or below o.
eng::Button* buttonNamed(eng::GameObject* o, const char* name) {
    // An inactive object hides everything below it, so its subtree is not searched.
    if (!o || !o->activeInHierarchy()) return nullptr;
    if (o->name() == name)
        if (auto* b = o->getComponent<eng::Button>(); b && b->canPress()) return b;
    for (std::size_t i = 0; i < o->childCount(); ++i)
        if (eng::Button* b = buttonNamed(o->child(i), name)) return b;
    return nullptr;
}

// What a player presses to get rid of a popup: close or no where there is one (offers are
// declined), else OK. The quit question never comes up: the back key is never pressed.
eng::Button* dismissButton(eng::GameObject* popup) {
    if (!popup || !popup->activeInHierarchy() || popup->name() == "UIPopupQuit") return nullptr;
    // The whole popup is searched for one name before the next is tried, so btn_no wins over
    // btn_ok wherever the two sit in the tree.
    for (const char* name : {"btn_close", "btn_no", "btn_ok"})
        if (eng::Button* b = buttonNamed(popup, name)) return b;
    return nullptr;
}

// Plays one run against the driver. It keeps references to the driver and the settings, so both
// must outlive it.
class Player {
public:
    Player(app::HeadlessDriver& d, const Settings& s) : d_(d), s_(s) {}

    int run() {
        if (!game::GameScene::current()) {
            std::fprintf(stderr, "the main scene is not running\n");
            return 1;
        }
        game::MainScript* ms = &game::GameScene::get().hub;
        if (s_.performer != 0) {
            ms->fungsiGantiKarakter(s_.performer);
            d_.frames(12);  // the switch finishes a tenth of a second later
            closePopups();
        }
        if (s_.stage != 0) {
            // Sets the stage without paying; the refresh then applies it. With a stage other than
            // 0, tryStage never buys, so such a run measures that stage alone.
            db()->stageID = s_.stage;
            ms->refreshCurrentStage();
            d_.frames(12);
            closePopups();
        }
        const double end = s_.hours * 3600;
        // With a rate of 0 the period is longer than the run, so no tap comes due after the first
        // one.
        const double tapPeriod = s_.tapsPerSecond > 0 ? 1.0 / s_.tapsPerSecond : end + 1;
        double nextTap = 0, nextShake = s_.shakeEvery, nextBuy = 0, nextReport = 600;
        header();
        // Sets the starting point for the later rows: gold the player already holds is not counted
        // as income in the first ten minutes.
        report(0);
        while (now() < end) {
            const double t = now();
            if (t >= nextBuy) {
                closePopups();
                shop(t);
                // Steps from the planned time and not from now, so a late look does not push back
                // the ones after it.
                nextBuy += s_.buyEvery;
            }
            if (t >= nextReport) {
                report(t);
                nextReport += 600;
            }
            // A pass does one of three things: shake, tap, or let a frame go by. A shake that is
            // due goes before a tap, and the frame moves time on when neither is due.
            if (t >= nextShake) {
                d_.shake(s_.shakesPerBurst);
                nextShake += s_.shakeEvery;
            } else if (t >= nextTap) {
                d_.tap(eng::Vec2{d_.screenWidth() * 0.5f, d_.screenHeight() * 0.42f});
                nextTap += tapPeriod;
                // Taps missed during a shake burst or a popup are dropped, not made up in a rush.
                // With a period of 0.33 s, a tap planned for 10.33 when it is already 10.9 moves
                // to 10.9. The taps/s column shows the rate really reached.
                if (nextTap < now()) nextTap = now();
            } else {
                d_.frames(1);
            }
        }
        // Skips the last row when a regular one was printed within the past second.
        if (now() > lastReportTime_ + 1) report(now());  // the end, whether or not on a 10-minute mark
        summary();
        return 0;
    }

private:
    double now() { return d_.runtime().time().time; }
    game::MainScript* ms() { return &game::GameScene::get().hub; }
    game::DatabaseScript* db() { return &game::GameScene::get().db; }
    // Gold in hand plus gold spent, so that a purchase does not look like lost income: 300 left
    // after spending 700 counts as 1000. It holds only while each purchase made here adds its
    // price to spent_.
    std::int64_t earned() { return db()->gold + spent_; }

    void header() {
        std::printf("%8s %12s %10s %9s %6s %4s %5s %7s %6s\n", "time", "gold", "gold/min", "fares/min", "pop", "pax",
                    "stage", "bought", "taps/s");
    }
    void report(double t) {
        const double minutes = (t - lastReportTime_) / 60.0;
        const std::int64_t e = earned();
        const double perMin = minutes > 0 ? static_cast<double>(e - lastReportEarned_) / minutes : 0;
        // The counter runs from the start of the game, so the rate comes from its growth since the
        // last row.
        const long long strokes = std::stoll(d_.query("shakeCount"));
        const double rate = t > lastReportTime_ ? (strokes - lastStrokes_) / (t - lastReportTime_) : 0;
        // fares/min: what the stage earns without a tap (the base of offline earnings).
        std::printf("%8s %12lld %10.0f %9d %6.1f %4d %5d %7zu %6.2f\n", clockText(t).c_str(),
                    static_cast<long long>(db()->gold), perMin, db()->getGoldPerMinute(),
                    db()->characterBonusMultiplier, db()->penumpangMax, db()->stageID, log_.size(), rate);
        // Shows each row at once even when the output goes to a file or a pipe.
        std::fflush(stdout);
        lastReportTime_ = t;
        lastReportEarned_ = e;
        lastStrokes_ = strokes;
    }

    void closePopups() {
        eng::GameObject* popups = d_.runtime().scene().find("PopupUI");
        if (!popups) return;
        // Closing one popup can bring up another, hence the loop. The limit of 8 keeps a popup
        // that does not react to its button from holding up the run.
        for (int guard = 0; guard < 8; ++guard) {
            eng::Button* b = nullptr;
            std::string which;
            for (std::size_t i = 0; i < popups->childCount() && !b; ++i) {
                b = dismissButton(popups->child(i));
                if (b) which = popups->child(i)->name();
            }
            if (!b) return;
            // Counts presses, so a popup that stays open is counted again on each round.
            ++closed_[which];
            b->press();
            // Gives the press a frame to take effect before the popups are looked at again.
            d_.frames(1);
        }
    }

    // Gold earned per minute over the last two minutes of shopping looks.
    double incomePerMinute(double t) {
        // Adds one sample per call, so it is to be called once per shopping look. earned() is used
        // in place of the gold in hand because a purchase inside the window would otherwise lower
        // the income.
        window_.push_back({t, earned()});
        while (window_.size() > 2 && window_.front().first < t - 120) window_.pop_front();
        const double dt = t - window_.front().first;
        // Below 30 seconds of samples the income counts as 0, which also keeps tryStage from
        // saving on a guess. Example: 4000 gold more over 120 s gives 4000 / 120 * 60 = 2000 per
        // minute.
        return dt > 30 ? static_cast<double>(window_.back().second - window_.front().second) / dt * 60 : 0;
    }

    // Makes the panel entry of an upgrade on first use and keeps it for later looks. Purchases go
    // through such entries, so they follow the same code as the panel's own.
    game::UIContentUpgrade* entryFor(game::UpgradeGOManager* u) {
        auto it = entries_.find(u);
        if (it != entries_.end()) return it->second;
        eng::Scene& scene = d_.runtime().scene();
        // One parent for all entries, so that dropEntries can remove them with a single destroy.
        if (!holder_) holder_ = scene.createObject("BalanceRunEntries");
        eng::GameObject* o = scene.createObject("entry_" + u->NamaLocalizedID, holder_);
        auto* e = o->addComponent<game::UIContentUpgrade>();
        // The entry is given its upgrade before bind is called; shop later reads that upgrade back
        // through sourceGOScript.
        e->sourceGO = u->gameObject();
        e->bind();
        entries_[u] = e;
        return e;
    }
    void dropEntries() {
        if (holder_) d_.runtime().scene().destroy(holder_);
        holder_ = nullptr;
        // The map has to be emptied together with the holder, or entryFor would hand out pointers
        // to destroyed entries.
        entries_.clear();
    }

    // Only an upgrade of tab 3 that is still at level 0 can be locked. With myID 4 and a
    // requirement of 10, the entry at index 3 of the route array must have reached level 10. A
    // missing predecessor counts as open.
    bool routeOpen(const game::UpgradeGOManager& u) {
        if (u.upgradeTab != 3 || u.level > 0 || u.reqToUnlockFromPreviousUpdate <= 0) return true;
        const auto& r = db()->arrayGOUpgRoute;
        const int prev = u.myID - 1;
        return prev < 0 || prev >= static_cast<int>(r.size()) || !r[prev] ||
               r[prev]->level >= u.reqToUnlockFromPreviousUpdate;
    }

    // Buys at most one thing per look. The stage comes first; otherwise it is the cheapest step
    // within reach across the three lists.
    void shop(double t) {
        const double income = incomePerMinute(t);
        if (tryStage(t, income)) return;

        game::UIContentUpgrade* best = nullptr;
        std::int64_t bestCost = 0;
        bool bestStars = false;
        for (auto* list : {&db()->arrayGOUpgChar, &db()->arrayGOUpgStage, &db()->arrayGOUpgRoute}) {
            for (game::UpgradeGOManager* u : *list) {
                if (!u) continue;
                game::UIContentUpgrade* e = entryFor(u);
                // Has to come before the prices are read below, since it brings the upgrade to the
                // state the panel would offer.
                e->updateMyUI();  // what the panel shows: free stops, single steps from level 5
                if (finished(*u) || !routeOpen(*u)) continue;
                // Stars are asked for only when the sublevels of the current level are used up and
                // the upgrade unlocks its next level with stars.
                const bool stars = u->unlockLevelWithStars && u->sublevel >= u->sublevelMax;
                // A gold step costs its price plus any unlocking price, so 200 and 50 make 250. A
                // star step costs the unlocking price alone, and the next line compares each with
                // its own currency.
                const std::int64_t cost = stars ? u->priceForUnlocking : u->price + u->priceForUnlocking;
                if (stars ? cost > db()->stars : cost > db()->gold) continue;
                // A step paid in stars costs no gold: it goes first.
                const std::int64_t rank = stars ? -1 : cost;
                // A star step ranks as -1, below any gold price. The comparison is strict, so
                // among equals the first one found stays.
                if (!best || rank < (bestStars ? -1 : bestCost)) {
                    best = e;
                    bestCost = cost;
                    bestStars = stars;
                }
            }
        }
        if (!best) return;
        // While saving for the stage, gold is held back; a star step does not touch it and may go
        // ahead.
        if (saving_ && !bestStars) return;
        // The balances before and after give what the upgrade really charged, which is what gets
        // logged instead of the computed cost.
        const std::int64_t goldBefore = db()->gold;
        const std::int64_t starsBefore = db()->stars;
        best->fungsiUpgrade();
        // A refused purchase must leave spent_ and the log alone.
        if (!best->bought()) return;
        game::UpgradeGOManager* u = best->sourceGOScript;
        spent_ += goldBefore - db()->gold;
        // The letter stands for the tab the upgrade is in: 1 gives C, 2 gives S, 3 gives R.
        log_.push_back({t, fmt::format("{} {}", "CSR"[u->upgradeTab - 1], u -> NamaLocalizedID), u->level, u->sublevel,
                        goldBefore - db()->gold, starsBefore - db()->stars});
    }

    // Returns true only when the stage was bought, which ends the look. On the way it decides
    // saving_, which shop reads right afterwards.
    bool tryStage(double t, double income) {
        if (db()->stageID != 0) {
            saving_ = false;
            return false;
        }
        auto& stages = ms()->mainStageArray;
        if (stages.size() < 2 || !stages[1]) return false;
        auto* bus = stages[1]->getComponent<game::BusScript>();
        // A stage that is already unlocked, or is marked as a prize or a stars prize, is not
        // bought with gold.
        if (!bus || bus->isUnlocked || bus->isStarsPrize || bus->isPrize) return false;
        // Written before the price is used, so the decision to save and the payment both see the
        // tuned price. A price of 0 is valid and makes the stage free.
        if (s_.stagePrice >= 0) bus->price = s_.stagePrice;
        // With an income of 1200 per minute and saveMinutes at 10, saving starts once the price is
        // 12000 or less. With no known income it does not start.
        saving_ = income > 0 && static_cast<double>(bus->price) <= income * s_.saveMinutes;
        if (db()->gold < bus->price) return false;
        const std::int64_t before = db()->gold;
        if (!db()->checkDuitCukup(bus->price)) return false;
        // Measured around checkDuitCukup, which takes the price from the gold when there is
        // enough.
        spent_ += before - db()->gold;
        bus->isUnlocked = true;
        db()->saveDataIAP();
        ms()->isNewStage = true;
        db()->stageID = 1;
        // The entries belong to upgrades of the stage being left, so they go before the refresh;
        // the next look makes new ones.
        dropEntries();
        ms()->refreshCurrentStage();
        saving_ = false;
        stageBought_ = t;
        log_.push_back({t, "stage 1", 0, 0, before - db()->gold, 0});
        return true;
    }

    void summary() {
        std::printf("\n");
        if (!log_.empty()) std::printf("first purchase at %s\n", clockText(log_.front().time).c_str());
        if (stageBought_ >= 0) std::printf("stage 1 bought at %s\n", clockText(stageBought_).c_str());
        else std::printf("stage 1 not bought\n");
        // The longest wait between purchases in each hour.
        for (int h = 0; h < static_cast<int>(s_.hours + 0.999); ++h) {
            // Starts at the beginning of the hour, so the wait for its first purchase counts too.
            // Purchases 100 s and 400 s into the hour give waits of 100 and 300, and 300 is
            // printed.
            double prev = h * 3600.0, gap = 0;
            int n = 0;
            for (const Purchase& p : log_) {
                // The start of an hour belongs to it and the end does not: a purchase at exactly
                // 3600 s counts in hour 2.
                if (p.time < h * 3600.0 || p.time >= (h + 1) * 3600.0) continue;
                gap = std::max(gap, p.time - prev);
                prev = p.time;
                ++n;
            }
            std::printf("hour %d: %d purchases, longest wait %.0f s\n", h + 1, n, gap);
        }
        for (const auto& [name, n] : closed_) std::printf("closed %s %d times\n", name.c_str(), n);
        if (!s_.log) return;
        std::printf("\n%8s  %-28s %5s %12s\n", "time", "item", "lv/sl", "price");
        // Shows the price in the currency paid: stars if any were taken, else gold.
        for (const Purchase& p : log_)
            std::printf("%8s  %-28s %2d/%-2d %12s\n", clockText(p.time).c_str(), p.what.c_str(), p.level, p.sublevel,
                        p.stars > 0 ? fmt::format("{} stars", p.stars).c_str() : fmt::format("{}", p.gold).c_str());
    }

    app::HeadlessDriver& d_;
    const Settings& s_;
    std::vector<Purchase> log_;
    std::map<game::UpgradeGOManager*, game::UIContentUpgrade*> entries_;
    std::map<std::string, int> closed_;
    // Pairs of time and gold earned so far, oldest first, for incomePerMinute.
    std::deque<std::pair<double, std::int64_t>> window_;
    eng::GameObject* holder_ = nullptr;
    std::int64_t spent_ = 0;
    std::int64_t lastReportEarned_ = 0;
    long long lastStrokes_ = 0;
    double lastReportTime_ = 0;
    // Below 0 until stage 1 is bought during the run.
    double stageBought_ = -1;
    bool saving_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    CLI::App cli{"Plays the game headless for some simulated hours and prints how the economy grows.", "lp_balance"};
    cli.add_option("--hours", s.hours, "simulated hours to play")->check(CLI::PositiveNumber);
    cli.add_option("--taps-per-second", s.tapsPerSecond, "taps on the performer per second")
        ->check(CLI::Range(0.0, 20.0));
    cli.add_option("--seed", s.seed, "seed of the game's random numbers");
    cli.add_option("--data-dir", s.dataDir, "folder of the store (default: a fresh temporary folder)");
    cli.add_option("--stage-price", s.stagePrice, "stage 1's price in this run (tuning; default the scene's)");
    cli.add_option("--performer", s.performer, "play with this performer from the start (tuning: not bought first)")
        ->check(CLI::Range(0, 4));
    cli.add_option("--stage", s.stage, "play on this stage from the start (tuning: not bought first)")
        ->check(CLI::Range(0, 3));
    cli.add_flag("--log", s.log, "print every purchase at the end");
    CLI11_PARSE(cli, argc, argv);

    spdlog::set_level(spdlog::level::warn);
    // Remembered before dataDir is filled in, because only a folder made here may be deleted at
    // the end; one given by the user is kept.
    const bool temporary = s.dataDir.empty();
    if (temporary) {
        s.dataDir = fs::temp_directory_path() / ("lp-balance-" + std::to_string(getpid()));
        // A folder left by an earlier process with the same id would bring its saved game into
        // this run.
        fs::remove_all(s.dataDir);
    }
    std::error_code ec;
    fs::create_directories(s.dataDir, ec);

    app::GameConfig cfg;
    cfg.dataDir = s.dataDir;
    cfg.assetsDir = LP_ASSETS_DIR;
    cfg.seed = s.seed;
    // The exit code stays 1 unless the game starts and the player finishes its run.
    int code = 1;
    {
        // The clock starts at a fixed simulated time, so the date and hour of the real run do not
        // matter to the game.
        app::GameApp game(cfg, eng::Clock::simulated(*eng::Clock::parseIso("2026-03-05T10:00:00")),
                          [](eng::Runtime& rt) {
                              rt.audio().setBackend(std::make_unique<eng::SilentAudioBackend>());
                              rt.setHaptics(std::make_unique<eng::NullHaptics>());
                          });
        if (!game.start()) {
            std::fprintf(stderr, "the game does not start: %s\n", game.lastError().c_str());
        } else {
            app::HeadlessDriver d(game, 60);
            d.frames(1);
            Player player(d, s);
            code = player.run();
            game.quit();
        }
    }
    // Comes after the block above, so the game object is already destroyed when its folder goes.
    // The error code keeps a failed removal from throwing.
    if (temporary) fs::remove_all(s.dataDir, ec);
    return code;
}
