// lintar-server killed with SIGKILL in the middle of a stream of saved-game commits and coupon
// redemptions, round after round on one storage: every commit it acknowledged is there after the
// restart, no redemption is counted twice, and the storage opens clean. LP_KILL_ROUNDS sets the
// number of rounds (tools/soak-server-kill.sh runs many and prints the figures).
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include <fmt/format.h>

#include "ApiTestSupport.h"
#include "ServerProcess.h"
#include "SqlEngine.h"
#include "Storage.h"
#include "StorageTestSupport.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Rounds in ctest; the soak script asks for more.
constexpr int kDefaultRounds = 3;
// Players committing and redeeming at once.
constexpr int kClients = 4;
// Coupons made for each round, each redeemable by this many accounts.
constexpr int kCodesPerRound = 24;
constexpr int kRedemptionsPerCode = 2;
// The kill comes this long after the stream starts (ms, drawn per round).
constexpr int kKillAfterMinMs = 20, kKillAfterMaxMs = 200;
// Kills while a fresh storage is made (ms after the start, one kill each).
constexpr int kStartKillsMs[] = {0, 3, 8, 15, 30};
// Versions a saved game keeps besides the current one.
constexpr std::int64_t kKeptVersions = 10;
constexpr const char* kSave = "slot";

int roundsWanted() {
    const char* v = std::getenv("LP_KILL_ROUNDS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : kDefaultRounds;
}

struct Commit {
    std::int64_t version = 0, played = 0;
    std::string data;
};

// What one player did in a round, as the server answered it.
struct Player {
    std::string id, token;
    std::optional<Commit> current;      // the last document known to be current
    std::vector<Commit> acked;          // acknowledged commits of this round
    std::optional<Commit> inFlight;     // sent, no answer (the kill came)
    std::vector<std::string> redeemed;  // codes answered "redeemed" this round
    std::int64_t played = 0;
};

struct Figures {
    int rounds = 0;
    long commits = 0, redemptions = 0, losses = 0;
};

// A document that says whose it is and when it was made: base64 letters in groups of four.
std::string documentFor(int round, int client, int n) {
    const std::string tag = fmt::format("R{:04d}C{:d}N{:05d}", round, client, n);
    std::string doc;
    while (doc.size() < 1024) doc += tag;
    doc.resize(doc.size() - doc.size() % 4);
    return doc;
}

class KillSoak {
public:
    KillSoak(std::string db, const std::filesystem::path& dir) : db_(std::move(db)), dir_(dir) {}

    Figures run(int rounds) {
        Figures f;
        f.rounds = rounds;
        killWhileStarting();
        for (int round = 0; round <= rounds; ++round) {
            // The storage after the kill: it opens clean and holds what was acknowledged.
            if (round > 0) f.losses += checkStorage(round - 1);
            if (round < rounds) addCoupons(round);
            lptest::ServerProcess server({"--db", db_, "--rate-per-address", "0", "--rate-per-account", "0",
                                          "--access-log", "", "--workers", "8"},
                                         dir_ / "server");
            if (!server.running()) {
                ADD_FAILURE() << "the server does not start again after round " << round << ": " << server.errors();
                ++f.losses;
                return f;
            }
            httplib::Client c(server.host(), server.port());
            if (round == 0) signInPlayers(c);
            if (round > 0) f.losses += replayRedemptions(c, round - 1);
            if (round == rounds) break;
            for (auto& p : players_) {
                p.acked.clear();
                p.redeemed.clear();
                p.inFlight.reset();
            }
            stream(server, round);
            for (const auto& p : players_) {
                f.commits += static_cast<long>(p.acked.size());
                f.redemptions += static_cast<long>(p.redeemed.size());
            }
        }
        return f;
    }

private:
    // Kills the server while it opens, makes and migrates the storage: the next start finds it whole.
    void killWhileStarting() {
        std::filesystem::create_directories(dir_ / "server");
        for (const int ms : kStartKillsMs) {
            const pid_t pid = lptest::spawn({LP_SERVER_BINARY, "--port", "0", "--db", db_, "--access-log", ""},
                                            dir_ / "start.out", dir_ / "start.err", dir_ / "server");
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            ::kill(pid, SIGKILL);
            lptest::waitFor(pid);
        }
    }

    void signInPlayers(httplib::Client& c) {
        for (int i = 0; i < kClients; ++i) {
            const auto a = lptest::signIn(c);
            players_.push_back({a.id, a.token, {}, {}, {}, {}, 0});
        }
    }

    void addCoupons(int round) {
        auto storage = lsrv::openStorage(db_, 1);
        for (int i = 0; i < kCodesPerRound; ++i) {
            lsrv::CouponRecord coupon;
            coupon.code = code(round, i);
            coupon.prize = 100 + i;
            coupon.limit = kRedemptionsPerCode;
            ASSERT_TRUE(storage->addCoupon(coupon, 0)) << coupon.code;
        }
    }
    static std::string code(int round, int i) { return fmt::format("KILL{}-{}", round, i); }

    // Players commit their saved game and redeem the round's codes until the server is killed.
    void stream(lptest::ServerProcess& server, int round) {
        std::atomic<int> answered{0};
        std::vector<std::thread> clients;
        for (int i = 0; i < kClients; ++i)
            clients.emplace_back([&, i] {
                Player& p = players_[static_cast<std::size_t>(i)];
                httplib::Client c(server.host(), server.port());
                c.set_keep_alive(true);
                c.set_tcp_nodelay(true);
                c.set_connection_timeout(2s);
                c.set_read_timeout(5s);
                std::vector<int> order(kCodesPerRound);
                for (int k = 0; k < kCodesPerRound; ++k) order[static_cast<std::size_t>(k)] = k;
                std::shuffle(order.begin(), order.end(), std::mt19937(static_cast<unsigned>(round * 31 + i)));
                for (int n = 0;; ++n) {
                    if (n % 2 == 0 || n / 2 >= kCodesPerRound) {
                        Commit next{0, p.played + 1000 + n, documentFor(round, i, n)};
                        p.inFlight = next;
                        const json base = p.current ? json(p.current->version) : json(nullptr);
                        const auto r = lptest::call(
                            c, "PUT", std::string("/api/v1/saves/") + kSave, p.token,
                            json{{"baseVersion", base}, {"playedTimeMs", next.played}, {"data", next.data}}.dump());
                        if (r.status == 0) return;  // killed: this commit's fate is unknown
                        p.inFlight.reset();
                        ++answered;
                        if (r.status != 200 || r.body.value("outcome", "") != "committed") {
                            ADD_FAILURE() << "a commit from the current version was refused: " << r.raw;
                            return;
                        }
                        next.version = r.body.value("version", std::int64_t{0});
                        p.played = next.played;
                        p.current = next;
                        p.acked.push_back(next);
                    } else {
                        const std::string k = code(round, order[static_cast<std::size_t>(n / 2)]);
                        const auto r =
                            lptest::call(c, "POST", "/api/v1/coupons/redeem", p.token, json{{"code", k}}.dump());
                        if (r.status == 0) return;
                        ++answered;
                        const std::string outcome = r.body.is_object() ? r.body.value("outcome", "") : "";
                        if (outcome == "redeemed") p.redeemed.push_back(k);
                        else if (outcome != "used_up") {
                            ADD_FAILURE() << k << " answered " << r.raw;
                            return;
                        }
                    }
                }
            });
        std::mt19937 random(static_cast<unsigned>(round));
        const int killAfterMs = std::uniform_int_distribution<int>(kKillAfterMinMs, kKillAfterMaxMs)(random);
        // Kill only once the stream is flowing, so that each round has acknowledged work.
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (answered < kClients && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
        ::kill(server.pid(), SIGKILL);
        EXPECT_EQ(server.stop(), 128 + SIGKILL);
        for (auto& t : clients) t.join();
    }

    // Opens the storage the killed server left: every acknowledged commit and redemption is
    // there, each code's count matches its redemptions. The number of losses.
    long checkStorage(int round) {
        long losses = 0;
        if (db_.rfind("sqlite:", 0) == 0) {
            std::string verdict;
            lsrv::openSqlEngine(db_, 1)->withSession([&](lsrv::SqlSession& s) {
                verdict = s.run("PRAGMA integrity_check", {}).rows.at(0).at(0).value_or("");
            });
            EXPECT_EQ(verdict, "ok") << "round " << round;
        }
        std::unique_ptr<lsrv::Storage> storage;
        try {
            storage = lsrv::openStorage(db_, 1);
        } catch (const lsrv::StorageError& e) {
            ADD_FAILURE() << "the storage does not open after round " << round << ": " << e.what();
            return 1;
        }
        for (auto& p : players_) {
            const auto cur = storage->save(p.id, kSave);
            if (!p.current && !cur) continue;
            const bool keptAcked = cur && p.current && cur->version == p.current->version &&
                                   cur->data == p.current->data;
            const bool tookInFlight = cur && p.inFlight && cur->data == p.inFlight->data &&
                                      (!p.current || cur->version > p.current->version);
            if (!keptAcked && !tookInFlight) {
                ADD_FAILURE() << "round " << round << ": the current saved game of " << p.id << " is version "
                              << (cur ? cur->version : -1) << ", acknowledged "
                              << (p.current ? p.current->version : -1);
                ++losses;
                continue;
            }
            std::map<std::int64_t, std::int64_t> kept;
            for (const auto& v : storage->saveVersions(p.id)) kept[v.version] = v.playedTimeMs;
            for (const auto& a : p.acked) {
                if (a.version <= cur->version - kKeptVersions) continue;
                const auto it = kept.find(a.version);
                if (it == kept.end() || it->second != a.played) {
                    ADD_FAILURE() << "round " << round << ": acknowledged version " << a.version << " of " << p.id
                                  << " is not kept";
                    ++losses;
                }
            }
            p.current = Commit{cur->version, cur->playedTimeMs, cur->data};
            p.played = cur->playedTimeMs;
        }
        // Redemptions stored, by code; each acknowledged one among them.
        std::map<std::string, std::set<std::string>> stored;
        lsrv::openSqlEngine(db_, 1)->withSession([&](lsrv::SqlSession& s) {
            for (const auto& row : s.run("SELECT code, account_id FROM coupon_redemptions", {}).rows)
                stored[row.at(0).value_or("")].insert(row.at(1).value_or(""));
        });
        for (const auto& c : storage->coupons()) {
            if (c.code.rfind(fmt::format("KILL{}-", round), 0) != 0) continue;
            const auto n = static_cast<std::int64_t>(stored[c.code].size());
            EXPECT_EQ(c.redeemed, n) << c.code << ": its count and its redemptions differ";
            EXPECT_LE(n, kRedemptionsPerCode) << c.code;
            if (c.redeemed != n || n > kRedemptionsPerCode) ++losses;
        }
        for (const auto& p : players_)
            for (const auto& k : p.redeemed)
                if (!stored[k].count(p.id)) {
                    ADD_FAILURE() << "round " << round << ": the acknowledged redemption of " << k << " by " << p.id
                                  << " is not stored";
                    ++losses;
                }
        redemptions_ = std::move(stored);
        return losses;
    }

    // A stored redemption asked for again is never paid again.
    long replayRedemptions(httplib::Client& c, int round) {
        long twice = 0;
        const std::string prefix = fmt::format("KILL{}-", round);
        for (const auto& p : players_)
            for (const auto& [k, accounts] : redemptions_)
                if (k.rfind(prefix, 0) == 0 && accounts.count(p.id)) {
                    const std::string outcome = lptest::redeem(c, p.token, k);
                    EXPECT_EQ(outcome, "already_redeemed") << k;
                    if (outcome != "already_redeemed") ++twice;
                }
        return twice;
    }

    std::string db_;
    std::filesystem::path dir_;
    std::vector<Player> players_;
    std::map<std::string, std::set<std::string>> redemptions_;
};

void soak(const char* name, const std::string& db, const std::filesystem::path& dir) {
    const auto began = std::chrono::steady_clock::now();
    const Figures f = KillSoak(db, dir).run(roundsWanted());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << fmt::format(
        "kill soak {}: rounds={} acknowledged_commits={} acknowledged_redemptions={} losses={} "
        "seconds={:.1f}\n",
        name, f.rounds, f.commits, f.redemptions, f.losses, seconds);
    EXPECT_EQ(f.losses, 0);
    EXPECT_GT(f.commits, 0) << "every round had acknowledged commits";
}

TEST(ServerKill, AcknowledgedCommitsAndRedemptionsSurviveSigkill) {
    lptest::TempDirTest temp;
    std::string db;
    LP_FRESH_STORAGE_OR_RETURN(db, lptest::Engine::Sqlite, temp.dir());
    soak("sqlite", db, temp.dir());
}

TEST(PostgresServerKill, AcknowledgedCommitsAndRedemptionsSurviveSigkill) {
    lptest::TempDirTest temp;
    std::string db;
    LP_FRESH_STORAGE_OR_RETURN(db, lptest::Engine::Postgres, temp.dir());
    soak("postgresql", db, temp.dir());
}

}  // namespace
