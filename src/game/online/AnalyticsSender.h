#pragma once
// Sends the game's analytics events to its server in batches: a batch goes
// when enough events wait or some time has passed since the last one. Every
// event waits in DATA/analytics-queue.jsonl (one JSON object a line) until the
// server took its batch, so events logged offline, or while the server fails,
// go with a later batch, also after a restart. The file is bounded: beyond its
// size the oldest events are dropped, a tenth of it at a time. While the player's analytics switch is
// off nothing is kept and nothing is sent. A request never holds up a frame:
// its answer comes on the main thread. One component of the scene object "Online".
//
// Scene data: {"type": "AnalyticsSender"[, "sendIntervalSeconds": 30]}
#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "platform/Analytics.h"

namespace game::online {

// Events in one batch: a batch goes as soon as this many wait (the server takes up to 200).
inline constexpr std::size_t kAnalyticsBatchEvents = 50;
// Seconds of play between batches of fewer events, and before another try after a failure.
inline constexpr float kAnalyticsSendIntervalSeconds = 30.0f;
// Events kept for a later batch at most; beyond it the oldest go.
inline constexpr std::size_t kAnalyticsKeptEvents = 2000;
// How many of the oldest go at once when the file is full: the file is written again once per this
// many events, not at every one (a full file takes about 2 ms to write).
inline constexpr std::size_t kAnalyticsDroppedAtOnce = kAnalyticsKeptEvents / 10;

// DATA/analytics-queue.jsonl of a data folder.
std::filesystem::path analyticsQueueFile(const std::filesystem::path& dataDir);

// The event as the server takes it, stamped at utcIso ("YYYY-MM-DDTHH:MM:SSZ"). A text
// parameter goes as "param=text"; names and parameters are cut to what the server keeps.
nlohmann::json analyticsEventJson(const platform::AnalyticsEvent& e, const std::string& utcIso);

// A kept line that reads as an event the server takes.
bool isSendableEvent(const nlohmann::json& e);

class AnalyticsSender : public eng::ComponentT<AnalyticsSender> {
public:
    static constexpr const char* kTypeName = "AnalyticsSender";

    float sendIntervalSeconds = kAnalyticsSendIntervalSeconds;

    // Takes one logged event (dropped while the switch is off).
    void add(const platform::AnalyticsEvent& e);
    // Sends the next batch now, unless one is on its way or none waits.
    void sendNow();
    // Events waiting for the server.
    std::size_t waiting() const { return queue_.size(); }

    void awake() override;
    void update() override;
    void onDestroy() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;

private:
    void readFile();
    void rewriteFile();
    void append(const std::string& line);
    void dropAll();

    std::filesystem::path file_;     // empty: kept in memory only
    std::deque<std::string> queue_;  // the events' JSON texts, oldest first
    std::size_t inFlight_ = 0;       // the oldest ones, sent and not yet answered
    bool sending_ = false;
    float sinceSend_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game::online
