// The cloud save of a started game against the real lintar-server (one server
// for the suite; every test signs in as a new account on a fresh data
// folder): the first save of a run asks, "saved" follows the server's commit,
// a load restores the saving game's store key by key, a refused document or
// stream changes nothing, and a server that is down loses nothing.
#include <httplib.h>

#include <cstring>
#include <map>
#include <string>

#include "../../server/ApiTestSupport.h"
#include "../online/OnlineGame.h"
#include "engine/Numeric.h"
#include "game/cloud/CloudSaver.h"
#include "game/cloud/SaveData.h"
#include "game/cloud/ServerSavedGames.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "game/online/AccountFile.h"
#include "game/persistence/StoreKeys.h"
#include "game/progression/PopupSelectionScript.h"
#include "game/progression/UpgradeGOManager.h"
#include "game/stage/BusScript.h"
#include "game/ui/TutorialScript.h"
#include "game/ui/UIManager.h"

namespace {

using namespace onlinetest;
namespace keys = game::keys;
using game::CloudSaver;
using game::LEManager;
using game::cloud::SaveData;
using Bytes = std::vector<std::uint8_t>;
using Store = std::map<std::string, std::string>;

constexpr const char* kYesNo = "PopupUI/UIPopupYesNo";
// The last part of the path has to be the name under which the game opens its saved game, or
// putSaved would write a copy that load() never sees.
constexpr const char* kSaves = "/api/v1/saves/LintParDataCloud";

// Three bytes are packed into 24 bits and read out as four groups of six. Missing bytes count as
// zero and their characters become '='. The single byte 0x4D gives the groups 19 and 16, so
// "TQ==".
std::string base64(const Bytes& b) {
    static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < b.size(); i += 3) {
        const std::uint32_t n = (b[i] << 16) | (i + 1 < b.size() ? b[i + 1] << 8 : 0) |
                                (i + 2 < b.size() ? b[i + 2] : 0);
        out += a[(n >> 18) & 63];
        out += a[(n >> 12) & 63];
        out += i + 1 < b.size() ? a[(n >> 6) & 63] : '=';
        out += i + 2 < b.size() ? a[n & 63] : '=';
    }
    return out;
}

// Collects six bits per character and emits a byte whenever eight are there. For "TQ==" the groups
// 19 and 16 make 1232 with 12 bits; shifted right by 4 that is 77, or 0x4D, and the four bits left
// over are dropped at the '='. Any character outside the alphabet also ends the reading, so a
// damaged text yields the bytes before it.
Bytes unbase64(const std::string& t) {
    Bytes out;
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : t) {
        const char* p = std::strchr("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/", c);
        if (c == '=' || !p) break;
        acc = (acc << 6) |
              static_cast<std::uint32_t>(p - "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(acc >> bits));
        }
    }
    return out;
}

class CloudSaveGame : public OnlineGameTest {
protected:
    // Started once and used by every test of the suite, so a test that stops it has to start it
    // again before it ends.
    static inline std::unique_ptr<lptest::ServerProcess> shared;
    // The tests call faster than a player: no rate limits.
    static std::vector<std::string> serverArgs() {
        return lptest::withQuietServerHour({"--rate-per-account", "0", "--rate-per-address", "0"});
    }
    static void SetUpTestSuite() { shared = std::make_unique<lptest::ServerProcess>(serverArgs()); }
    static void TearDownTestSuite() { shared.reset(); }

    // The before function is handed to startGame, and tests use it to set preferences that the
    // start has to find, such as the one that makes the tutorial run. A failed ASSERT in here
    // leaves only this helper, not the test that called it.
    void startSignedIn(const std::function<void(eng::Runtime&)>& before = {}) {
        ASSERT_TRUE(shared->running()) << shared->errors();
        startGame({shared->baseUrl()}, before);
        ASSERT_TRUE(runUntil([] { return CloudSaver::signedIn(); })) << "signed in";
        settle();
    }
    CloudSaver& cloud() { return *CloudSaver::find(); }
    game::UIManager& ui() { return game::GameScene::get().ui; }
    game::DatabaseScript& db() { return game::GameScene::get().db; }

    // Reads the token from the account file in the game's data folder, which makes the test's own
    // requests count as the same account. An unreadable file gives an empty token.
    std::string token(const fs::path& data) {
        std::string error;
        auto a = game::online::readAccount(game::online::accountFile(data), error);
        return a ? a->token : std::string();
    }
    // Goes to the server directly, past the game's cloud code, so checks made with it do not
    // depend on what the game believes. It uses the dataDir of the moment, which one test switches
    // to a second folder.
    lptest::ApiReply serverCall(const std::string& method, const std::string& body = {}) {
        httplib::Client c(shared->host(), shared->port());
        return lptest::call(c, method, kSaves, token(dataDir), body);
    }
    // The saved game on the server, put there by another client of the same account.
    void putSaved(const Bytes& bytes, std::int64_t playedTimeMs = 1000) {
        // The current version is fetched first because the upload has to name the version it
        // builds on, or null when the account has no saved game yet. That lets a test replace the
        // copy again and again with the same played time.
        const auto current = serverCall("GET");
        nlohmann::json body = {{"playedTimeMs", playedTimeMs}, {"data", base64(bytes)}};
        body["baseVersion"] = current.status == 200 ? current.body["version"] : nlohmann::json(nullptr);
        ASSERT_EQ(serverCall("PUT", body.dump()).status, 200);
    }
    nlohmann::json savedDocument() {
        const auto r = serverCall("GET");
        // No saved game and bytes that FromBytes refuses both give a null document. A text that is
        // not JSON gives a discarded value instead of an exception.
        if (r.status != 200) return nullptr;
        const auto data = SaveData::FromBytes(unbase64(r.body["data"].get<std::string>()));
        return data ? nlohmann::json::parse(data->playerStringToSave, nullptr, false) : nlohmann::json();
    }

    // Runs frames until the flow has ended; the message shown (closed again), or "" without one.
    std::string message() {
        // The result of the wait is ignored: a flow that never ends shows up as a wrong or empty
        // message in the caller's comparison. The text is read before the tap, which closes the
        // popup.
        runUntil([this] { return !cloud().busy(); });
        if (!active(kMessage)) return "";
        const std::string shown = text(std::string(kMessage) + "/txt_content");
        tap(std::string(kMessage) + "/btn_ok");
        return shown;
    }
    // A cloud save as the options button starts it, confirmed when the game asks.
    std::string saveConfirmed() {
        ui().saveDataToCloudManual();
        // The flow that only asks counts as ended once its question is up. Pressing yes starts the
        // writing flow, which message() then waits for. When no question came, message() finds the
        // flow already over and just reads the result.
        runUntil([this] { return !cloud().busy(); });
        if (active(kYesNo)) tap(std::string(kYesNo) + "/btn_ok");
        return message();
    }
    std::string load() {
        ui().loadDataFromCloudManual();
        // The question is expected in the same frame as the call, before anything is fetched. Its
        // text key is popupConfirmSaveCloud, while the first save of a run asks with
        // popupConfirmSavingToCloud.
        EXPECT_TRUE(active(kYesNo));
        EXPECT_EQ(text(std::string(kYesNo) + "/txt_content"), LEManager::text("popupConfirmSaveCloud"));
        tap(std::string(kYesNo) + "/btn_ok");
        return message();
    }
    // Takes every key with its described value, so comparing two snapshots also finds keys that
    // were added or removed. The dereference relies on the key having just come from keys().
    Store snapshot() {
        Store s;
        for (const auto& k : prefs().keys()) s[k] = *prefs().describe(k);
        return s;
    }
    // A button pressed and one frame that takes no game time, so the game clock stores nothing of its own.
    void tap(const std::string& path) {
        eng::GameObject* o = find(path);
        auto* b = o ? o->getComponent<eng::Button>() : nullptr;
        ASSERT_NE(b, nullptr) << path;
        b->press();
        game->runtime().frame(0);
    }
    // A missing key becomes a visible text, so it fails a comparison with a readable message.
    std::string described(const std::string& key) { return prefs().describe(key).value_or("(absent)"); }
    // Gives -1 when the reply has no played time, which cannot be mistaken for a real one.
    std::int64_t playedOnServer() { return serverCall("GET").body.value("playedTimeMs", std::int64_t(-1)); }
};

TEST_F(CloudSaveGame, TheFirstSaveAsksTheNextWriteAtOnceAndEachCommitAddsAMinute) {
    startSignedIn();
    db().gold = 10000;
    db().saveDataGold();
    ASSERT_TRUE(db().checkDuitCukup(1000));  // paid, not yet stored

    // Two presses in one frame: one flow, which only asks.
    ui().saveDataToCloudManual();
    ui().saveDataToCloudManual();
    EXPECT_TRUE(active("PopupUI/UIPopupLoading"));
    ASSERT_TRUE(runUntil([this] { return active(kYesNo); }));
    EXPECT_EQ(text(std::string(kYesNo) + "/txt_content"), LEManager::text("popupConfirmSavingToCloud"));
    EXPECT_FALSE(active(kMessage));
    EXPECT_EQ(serverCall("GET").status, 404) << "nothing is written before the confirmation";
    // The flag is already 1 while the question is still open. It records that the run has asked,
    // not that the player agreed.
    EXPECT_EQ(prefs().getInt(keys::kCloudSaving), 1);

    tap(std::string(kYesNo) + "/btn_ok");
    ui().saveDataToCloudManual();  // while the confirmed save runs: ignored
    EXPECT_EQ(message(), LEManager::text("popupSavedToCloud"));
    settle();
    // A first save starts from zero, so one commit gives 60000. Had the press during the running
    // save started a flow of its own, this would be 120000.
    EXPECT_EQ(playedOnServer(), 60000);
    const nlohmann::json doc = savedDocument();
    EXPECT_EQ(doc.value("LintDG", ""), "9000") << "the payment is in the upload";
    for (const char* f : {"TickTime", "TickTimeUtc", "SaveTime", "LintDDailyCol"}) EXPECT_TRUE(doc.contains(f)) << f;
    // The calendar count is uploaded as a JSON number, whereas the gold above is a text.
    EXPECT_TRUE(doc["LintDDailyCol"].is_number());

    EXPECT_EQ(saveConfirmed(), LEManager::text("popupSavedToCloud"));
    EXPECT_FALSE(active(kYesNo)) << "the second save of the run does not ask";
    EXPECT_EQ(playedOnServer(), 120000);
    // Past the first hour: 61 minutes become 62.
    putSaved(SaveData::ToBytes({doc.dump()}), 61 * 60000);
    EXPECT_EQ(saveConfirmed(), LEManager::text("popupSavedToCloud"));
    EXPECT_EQ(playedOnServer(), 62 * 60000);
}

TEST_F(CloudSaveGame, ALoadRestoresTheSavingGamesStoreAndEndsTheTutorialOnlyOnceAccepted) {
    startSignedIn();
    game::MainScript& hub = game::GameScene::get().hub;
    db().gold = 777777;
    db().stars = 42;
    game::unlockCharacter(hub, 1);
    game::unlockStage(hub, 2);
    db().saveDataIAP();
    // One performer item and one route item get values of their own, so that the comparison on the
    // second device covers upgrade records that were really changed.
    for (auto* items : {&db().arrayGOUpgChar, &db().arrayGOUpgRoute}) {
        game::UpgradeGOManager* u = items->at(0);
        u->price = 150;
        u->level = 2;
        u->sublevel = 3;
        u->saveToDatabase();
    }
    prefs().setInt(keys::kCalendarCollected, 7);
    prefs().setString(keys::kWheelOfFortune, "1");
    db().JSONSaveFile["LintDWheel"] = "1";
    db().saveDataGold();
    EXPECT_EQ(saveConfirmed(), LEManager::text("popupSavedToCloud"));

    // These keys must look the same on both devices after the load. The six fixed ones are joined
    // below by every upgrade record found in the uploaded document.
    std::vector<std::string> carried = {
        keys::kGold,          keys::kStars, keys::kPerformersUnlocked, keys::kStagesUnlocked, keys::kCalendarCollected,
        keys::kWheelOfFortune};
    const nlohmann::json uploaded = savedDocument();
    for (const auto& [name, value] : uploaded.items())
        if (name.rfind(keys::kUpgradeItemPrefix, 0) == 0) carried.push_back(name);
    // More than ten means at least five upgrade records beside the six fixed keys, so the loops
    // over carried cannot pass for lack of records.
    EXPECT_GT(carried.size(), 10u);
    // Taken after the save, so it includes whatever the save itself stored.
    const Store saving = snapshot();

    // Another device of the account: a fresh folder with the same account, the tutorial running.
    const fs::path first = dataDir;
    // The first game has to be gone before dataDir moves on, so that the two devices do not run at
    // once.
    game.reset();
    dataDir = root / "second";
    fs::create_directories(dataDir);
    // The copied account file is what makes the second folder sign in as the same account and find
    // the first one's saved game.
    fs::copy_file(game::online::accountFile(first), game::online::accountFile(dataDir));
    startSignedIn([](eng::Runtime& rt) { rt.prefs().setString(keys::kOpening, "1"); });
    game::TutorialScript* tutorial = game::GameScene::get().hub.tutorialScript;
    ASSERT_TRUE(tutorial && tutorial->running());
    // Without an audience in its seats, the exact gold check after the load would not show that
    // their payments are kept out of the restored amount.
    ASSERT_GT(game::GameScene::get().hub.arrayPenonton.size(), 0u);
    EXPECT_NE(gold(), 777777);

    // The steps of load() are written out here because the tutorial has to be checked between the
    // confirmation and the result.
    ui().loadDataFromCloudManual();
    tap(std::string(kYesNo) + "/btn_ok");
    EXPECT_TRUE(tutorial->running()) << "confirming does not end the tutorial";
    const std::string shown = message();
    // Only the start of the message is compared: the success text, a space and an opening quote.
    // What follows inside the quotes is left open.
    EXPECT_EQ(shown.rfind(LEManager::text("popupLoadCloudSuccess") + " \"", 0), 0u) << shown;
    EXPECT_FALSE(tutorial->running());
    EXPECT_EQ(gold(), 777777) << "the seated audience paid into the progress that was replaced";
    EXPECT_EQ(db().stars, 42);
    for (const std::string& k : carried) EXPECT_EQ(described(k), saving.at(k)) << k;
    // The television is not among the carried keys. It has to follow from the seven restored
    // calendar days, both in the store and on the bus.
    EXPECT_EQ(prefs().getInt(keys::kTelevision), 1) << "seven calendar days light the television";
    auto* bus = game::GameScene::get().hub.mainBus->getComponent<game::BusScript>();
    EXPECT_TRUE(bus->GOTV && bus->GOTV->activeSelf());
    EXPECT_EQ(db().arrayGOUpgChar[0]->price, 150);

    // Stored at once: a kill right after the load keeps it.
    game->kill();
    // The same game object is started again on the same data folder, so whatever is read below
    // comes from the files.
    ASSERT_TRUE(game->start());
    frames(2);
    EXPECT_EQ(gold(), 777777);
    for (const std::string& k : carried) EXPECT_EQ(described(k), saving.at(k)) << k << " after a kill";
}

TEST_F(CloudSaveGame, BadStreamsAndDocumentsSayCloudDataErrorAndChangeNothing) {
    startSignedIn();
    db().gold = 4321;
    db().saveDataGold();
    prefs().flush();
    const std::string tiny = R"({"LintDG":"5","SaveTime":"x"})";
    const Bytes good = SaveData::ToBytes({tiny});
    // The text is 29 bytes long, short enough for a one-byte length prefix. That prefix is
    // therefore the byte at at - 1, which the huge length case replaces.
    const auto at = std::search(good.begin(), good.end(), tiny.begin(), tiny.end()) - good.begin();
    const std::string className = "SaveData";
    // The class name has eight letters, so classAt + 7 is its last letter and classAt + 8 the low
    // byte of the member count that follows. The library name comes earlier in the stream but does
    // not contain "SaveData".
    const auto classAt = std::search(good.begin(), good.end(), className.begin(), className.end()) - good.begin();
    // Every change is made on a fresh copy of the good stream, so the cases do not add up.
    auto edit = [&](auto change) {
        Bytes b = good;
        change(b);
        return b;
    };
    const std::string dataError = LEManager::text("popupCloudDataError");
    ASSERT_EQ(dataError, "cloud data error!");
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const std::vector<Case> streams = {
        {"truncated", Bytes(good.begin(), good.end() - 6)},
        {"huge length prefix", edit([&](Bytes& b) {
             b.erase(b.begin() + at - 1);
             // Lengths are written in groups of seven bits, lowest first. Four times 0xFF gives 28
             // set bits and 0x07 adds three more, so this claims 0x7FFFFFFF bytes.
             b.insert(b.begin() + at - 1, {0xFF, 0xFF, 0xFF, 0xFF, 0x07});
         })},
        {"wrong class", edit([&](Bytes& b) { b[classAt + 7] = 'x'; })},
        {"a second member", edit([&](Bytes& b) { b[classAt + 8] = 2; })},
        {"invalid UTF-8", edit([&](Bytes& b) { b[at + 2] = 0xFF; })},
        {"trailing garbage", edit([&](Bytes& b) {
             b.insert(b.end(), {0x0B, 0x00});
         })},
    };
    // The store and the in-memory document are both kept for comparison, because a load that was
    // refused halfway could have touched one and not the other.
    const Store before = snapshot();
    const std::string document = game::GameScene::get().db.JSONSaveFile.dump();
    for (const Case& c : streams) {
        putSaved(c.bytes);
        EXPECT_EQ(load(), dataError) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
        EXPECT_EQ(db().JSONSaveFile.dump(), document) << c.what;
    }
    struct Doc {
        const char* what;
        std::string text;
        std::string says;
    };
    // Read once, before the cases run. The lead of the last case shrinks by the time the earlier
    // ones take, for which ten minutes leave ample room.
    const double now = game::DatabaseScript::nowInMinutes();
    // These streams are well formed, so the refusal has to come from the content. Most of them
    // include the gold value 5, which would show up in the snapshot if a load stored it before
    // checking the rest.
    const std::vector<Doc> documents = {
        {"stars no number", R"({"LintDG":"5","LintDStr":"x","SaveTime":"x"})", dataError},
        {"a record that does not read", R"({"LintDG":"5","UpgGOManager100":"abc","SaveTime":"x"})", dataError},
        {"a record no item has", R"({"LintDG":"5","UpgGOManager9zz":"1; 1; 1","SaveTime":"x"})", dataError},
        {"calendar days below 0", R"({"LintDG":"5","LintDDailyCol":-3,"SaveTime":"x"})", dataError},
        {"calendar days past 31", R"({"LintDG":"5","LintDDailyCol":99,"SaveTime":"x"})", dataError},
        {"no time of saving", R"({"LintDG":"5"})", dataError},
        {"no gold", R"({"LintDStr":"5","SaveTime":"x"})", LEManager::text("popupLoadCloudNoData")},
        {"saved ten minutes ahead",
         R"({"LintDG":"5","SaveTime":"x","TickTime":")" + eng::num::formatDouble(now + 10, 15) + "\"}",
         LEManager::text("popupLoadCloudCheating")},
    };
    for (const Doc& d : documents) {
        putSaved(SaveData::ToBytes({d.text}));
        EXPECT_EQ(load(), d.says) << d.what;
        EXPECT_EQ(snapshot(), before) << d.what;
        EXPECT_EQ(db().JSONSaveFile.dump(), document) << d.what;
    }
    // Twenty seconds ahead rounds to now: loaded.
    putSaved(SaveData::ToBytes(
        {R"({"LintDG":"5","SaveTime":"x","TickTime":")" + eng::num::formatDouble(now + 20.0 / 60, 15) + "\"}"}));
    EXPECT_EQ(load().rfind(LEManager::text("popupLoadCloudSuccess"), 0), 0u);
    // The gold goes from 4321 to 5, so the same kind of document that was refused above does get
    // applied once its time is acceptable.
    EXPECT_EQ(gold(), 5);
}

// An account without any saved game gets the data error, not the popupLoadCloudNoData text that a
// document without gold gets.
TEST_F(CloudSaveGame, AFailedLoadLeavesTheTutorialRunning) {
    startSignedIn([](eng::Runtime& rt) { rt.prefs().setString(keys::kOpening, "1"); });
    game::TutorialScript* tutorial = game::GameScene::get().hub.tutorialScript;
    ASSERT_TRUE(tutorial && tutorial->running());
    const std::int32_t step = tutorial->tutorialStep;
    // A new account has no saved game yet.
    EXPECT_EQ(load(), "cloud data error!");
    EXPECT_TRUE(tutorial->running());
    EXPECT_EQ(tutorial->tutorialStep, step);
}

TEST_F(CloudSaveGame, RestoredItemsTakeTheStartUpPricesAndALockedPerformerGivesWay) {
    startSignedIn();
    game::MainScript& hub = game::GameScene::get().hub;
    game::UpgradeGOManager* item = db().arrayGOUpgStage.at(0);
    // The item needs a surcharge before the load, or the zero expected afterwards would prove
    // nothing.
    item->resetMyData(true);  // locked here: the unlock surcharge applies
    ASSERT_EQ(item->level, 0);
    ASSERT_GT(item->priceForUnlocking, 0);
    game::unlockCharacter(hub, 2);
    // Performer 2 has to be the one on stage, not just unlocked. The switch is given ten frames
    // before it is checked.
    hub.fungsiGantiKarakter(2);
    frames(10);
    ASSERT_EQ(db().characterID, 2);
    const std::string key = item->saveKey;
    // In the performer list the entry at index 2 is 0 and the one at index 0 is 1, so the restored
    // save owns performer 0 but not performer 2. The item's record "150; 1; 2" starts with its
    // price and level, which are checked below.
    putSaved(SaveData::ToBytes(
        {R"({"LintDG":"5","SaveTime":"x","LintDCh":"1; 0; 0; 0; 1; ",")" + key + R"(":"150; 1; 2"})"}));
    EXPECT_EQ(load().rfind(LEManager::text("popupLoadCloudSuccess"), 0), 0u);
    frames(10);
    EXPECT_EQ(item->price, 150);
    EXPECT_EQ(item->level, 1);
    EXPECT_EQ(item->priceForUnlocking, 0) << "no surcharge of the locked state it had here";
    EXPECT_EQ(db().characterID, 0) << "performer 2 is not owned in the restored save";
    EXPECT_EQ(prefs().getInt(keys::kPerformerID), 0);
}

TEST_F(CloudSaveGame, ACommitTheServerRefusesIsNotReportedAsSaved) {
    startSignedIn();
    prefs().setInt(keys::kCloudSaving, 1);  // the run's confirmation is behind us
    // Beyond the server's 2 MiB a commit is refused after the open succeeded.
    db().JSONSaveFile["UpgGOManagerPad"] = std::string(3u << 20, '1');
    // The padding is 3 * 1048576 = 3145728 bytes, already over the limit of 2097152 before any
    // encoding.
    EXPECT_EQ(saveConfirmed(), LEManager::text("popupFailInternetConnection"));
    EXPECT_EQ(serverCall("GET").status, 404);
    // The padding has to leave the document, or the next save would be refused as well.
    db().JSONSaveFile.erase("UpgGOManagerPad");
    EXPECT_EQ(saveConfirmed(), LEManager::text("popupSavedToCloud"));
    // One minute, not two: the refused commit left no played time behind.
    EXPECT_EQ(playedOnServer(), 60000);
}

TEST_F(CloudSaveGame, ASavePressedWhileSignedOutTriesTheSignInAndSaysWhenItFails) {
    // startSignedIn cannot be used here, since it insists on a sign-in that this start must not
    // reach.
    startGame({"http://127.0.0.1:9"});
    settle();
    ASSERT_FALSE(CloudSaver::signedIn());
    ui().saveDataToCloudManual();
    ASSERT_TRUE(runUntil([this] { return active(kMessage); }));
    EXPECT_EQ(message(), LEManager::text("popupFailInternetConnection"));
    EXPECT_EQ(CloudSaver::playerName(), "Guest");
}

TEST_F(CloudSaveGame, OfTwoDevicesTheLongerPlayedCopyWinsAndTheOtherIsKept) {
    startSignedIn();
    // Two service objects in one process stand for two devices. Both work for the account the
    // running game signed in with.
    game::cloud::ServerSavedGames deviceA, deviceB;
    // Makes the callback interface usable in sequence by running frames until the answer is in.
    // Without an answer the expectation fails and an empty handle is returned, so the test can go
    // on to report more.
    auto open = [&](platform::SavedGames& s) {
        std::optional<platform::SavedGameHandle> h;
        s.open(CloudSaver::kSavedGameName, [&](platform::SavedGameStatus st, platform::SavedGameHandle got) {
            EXPECT_EQ(st, platform::SavedGameStatus::Success);
            h = std::move(got);
        });
        EXPECT_TRUE(runUntil([&] { return h.has_value(); }));
        return h.value_or(platform::SavedGameHandle{});
    };
    // Works like open above: it waits for the answer by running frames. The gold value marks which
    // device wrote the copy.
    auto commit = [&](platform::SavedGames& s, const platform::SavedGameHandle& h, const std::string& gold,
                      std::int64_t played) {
        std::optional<platform::CommitAnswer> a;
        s.commit(h, SaveData::ToBytes({R"({"LintDG":")" + gold + R"(","SaveTime":"x"})"}), "Saved at: now", played,
                 [&](platform::CommitAnswer got) { a = std::move(got); });
        EXPECT_TRUE(runUntil([&] { return a.has_value(); }));
        return a.value_or(platform::CommitAnswer{});
    };
    const auto first = commit(deviceA, open(deviceA), "100", 60000);
    ASSERT_TRUE(first.stored);
    const auto seenByA = open(deviceA);
    // Both devices must open before either commits again. Only then do they hold the same version,
    // and only then is A's later commit a conflict.
    const auto seenByB = open(deviceB);
    EXPECT_EQ(seenByA.version, first.handle.version);
    ASSERT_TRUE(commit(deviceB, seenByB, "300", 180000).stored);
    // A commits from the version it opened, with less played time: B's copy stays.
    const auto late = commit(deviceA, seenByA, "200", 120000);
    // Losing is not an error: the status is Success, stored is false, and the handle describes B's
    // winning copy with its 180000 ms.
    EXPECT_EQ(late.status, platform::SavedGameStatus::Success);
    EXPECT_FALSE(late.stored);
    EXPECT_EQ(late.handle.playedTimeMs, 180000);
    EXPECT_EQ(load().rfind(LEManager::text("popupLoadCloudSuccess"), 0), 0u);
    // The game reads the saved game through its own load and gets B's gold, not the 200 that A
    // sent last.
    EXPECT_EQ(gold(), 300);
    // The loser is kept as an older version of the saved game.
    std::string error;
    const auto account = game::online::readAccount(game::online::accountFile(dataDir), error);
    ASSERT_TRUE(account) << error;
    // The admin tool reads the server's database directly. Finding both played times in its list
    // shows that A's 120000 ms copy was kept beside B's.
    const auto listed = lptest::admin("sqlite:" + (shared->dir() / "server.sqlite").string(),
                                      {"saves", "list", account->accountId}, root);
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_NE(listed.out.find("120000"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("180000"), std::string::npos) << listed.out;
}

TEST_F(CloudSaveGame, AServerThatIsDownLosesNothingAndSaysSo) {
    startSignedIn();
    db().gold = 2500;
    db().saveDataGold();
    prefs().flush();
    EXPECT_EQ(saveConfirmed(), LEManager::text("popupSavedToCloud"));
    // Taken after a successful save, so the run's confirmation flag is already part of it and the
    // failed attempts below have no reason to add it.
    const Store before = snapshot();

    shared->stop();
    const std::string fail = LEManager::text("popupFailInternetConnection");
    EXPECT_EQ(saveConfirmed(), fail);
    EXPECT_EQ(load(), fail);
    EXPECT_EQ(gold(), 2500);
    EXPECT_EQ(db().JSONSaveFile.value("LintDG", ""), "2500");
    Store after = snapshot();
    // The upload stamps the document and stores the gold first; nothing else moves.
    after.erase(keys::kSaveDataJson);
    // The document's key is taken out on both sides, because its time stamps change even when the
    // upload fails.
    Store expected = before;
    expected.erase(keys::kSaveDataJson);
    EXPECT_EQ(after, expected);
    // The server belongs to the whole suite, and startSignedIn stops a test at once when it is not
    // running.
    ASSERT_TRUE(shared->start(serverArgs()));
}

}  // namespace
