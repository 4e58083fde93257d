/*
 * Keeps analytics events in a queue, oldest first, mirrored in a file with one JSON object per
 * line, and posts them in batches from the front. add puts events at the back, update decides when
 * to send, and the reply removes what was sent. One request runs at a time, and inFlight_ counts
 * the events at the front that belong to it, so code that removes from the front must keep it in
 * step. When analytics are not allowed, the queue and the file are emptied.
 */
#include "game/online/AnalyticsSender.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/Clock.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "game/online/OnlineSettings.h"
#include "game/online/ServerConnection.h"
#include "game/ui/AnalyticsSwitch.h"

namespace game::online {

namespace {

// A kept line longer than this is not one the game wrote.
constexpr std::size_t kMaxLineBytes = 1024;

std::string utcNow() {
    const eng::Clock& clock = eng::Runtime::get().clock();
    return eng::Clock::formatIso(clock.nowUtcTicks()) + "Z";
}

}  // namespace

void AnalyticsSender::load(const nlohmann::json& d, eng::SceneLoader&) {
    eng::read(d, "sendIntervalSeconds", sendIntervalSeconds);
}

void AnalyticsSender::awake() {
    const OnlineSettings& s = onlineSettings();
    // Without a data folder file_ stays empty and the file methods do nothing: events then live in
    // memory only.
    if (!s.dataDir.empty()) file_ = analyticsQueueFile(s.dataDir);
    if (!game::analyticsAllowed()) dropAll();
    else readFile();
    // The callbacks hold this flag too. onDestroy turns it false, so a later call returns before
    // it touches the component.
    auto alive = alive_;
    platform::setAnalyticsSender([this, alive](const platform::AnalyticsEvent& e) {
        if (*alive) add(e);
    });
}

void AnalyticsSender::onDestroy() {
    // Tested so that a second call does not remove a sender set since the first.
    if (*alive_) platform::setAnalyticsSender({});
    *alive_ = false;
}

void AnalyticsSender::readFile() {
    if (file_.empty()) return;
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;
    std::string line;
    std::size_t dropped = 0;
    while (std::getline(in, line)) {
        // Parsing does not throw: a line cut short becomes a discarded value, which
        // isSendableEvent rejects as no object.
        if (line.size() > kMaxLineBytes || !isSendableEvent(nlohmann::json::parse(line, nullptr, false))) {
            ++dropped;
            continue;
        }
        queue_.push_back(line);
        // Lines run oldest first, so a file over the limit keeps its newest events.
        if (queue_.size() > kAnalyticsKeptEvents) queue_.pop_front();
    }
    if (dropped > 0) {
        spdlog::warn("{} unreadable analytics event(s) in {} dropped", dropped, file_.string());
        rewriteFile();
    }
    if (!queue_.empty()) spdlog::info("{} analytics event(s) wait from an earlier run", queue_.size());
}

void AnalyticsSender::rewriteFile() {
    if (file_.empty()) return;
    std::error_code ec;
    if (queue_.empty()) {
        std::filesystem::remove(file_, ec);
        return;
    }
    // A crash while writing leaves the old file or the new one, never half of it.
    const auto tmp = std::filesystem::path(file_.string() + ".tmp");
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        for (const std::string& line : queue_) out << line << '\n';
        // Flushed and tested before the rename, so a failed write leaves the old file in place.
        if (!out.flush()) {
            spdlog::warn("The analytics events could not be kept in {}", file_.string());
            return;
        }
    }
    std::filesystem::rename(tmp, file_, ec);
    if (ec) spdlog::warn("The analytics events could not be kept in {}: {}", file_.string(), ec.message());
}

void AnalyticsSender::append(const std::string& line) {
    if (file_.empty()) return;
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    out << line << '\n';
    if (!out.flush()) spdlog::warn("An analytics event could not be kept in {}", file_.string());
}

void AnalyticsSender::dropAll() {
    queue_.clear();
    // A reply still on its way then removes nothing, so events added after this call are not taken
    // for its batch.
    inFlight_ = 0;
    std::error_code ec;
    if (!file_.empty()) std::filesystem::remove(file_, ec);
}

void AnalyticsSender::add(const platform::AnalyticsEvent& e) {
    if (!game::analyticsAllowed()) return;
    // A text that is not UTF-8 (a typed code) must not throw: its bad bytes become U+FFFD.
    queue_.push_back(analyticsEventJson(e, utcNow()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (queue_.size() > kAnalyticsKeptEvents) {
        // The oldest go whatever the server answers, also those of a batch on its way.
        const std::size_t n = std::min(kAnalyticsDroppedAtOnce, queue_.size());
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
        // The min keeps the unsigned count from wrapping below zero when more events go than were
        // in flight.
        inFlight_ -= std::min(inFlight_, n);
        spdlog::info("The oldest {} analytics events were dropped: the file is full", n);
        rewriteFile();
    } else {
        append(queue_.back());
    }
}

void AnalyticsSender::update() {
    if (!game::analyticsAllowed()) {
        if (!queue_.empty()) dropAll();
        return;
    }
    sinceSend_ += eng::Runtime::get().time().deltaTime;
    // Events already on their way do not count towards a new full batch.
    if (queue_.size() - inFlight_ >= kAnalyticsBatchEvents || (sinceSend_ >= sendIntervalSeconds && !queue_.empty()))
        sendNow();
}

void AnalyticsSender::sendNow() {
    if (sending_ || queue_.empty()) return;
    // Reset even when there is no connection, so the timed trigger waits a whole interval again; a
    // full batch still tries on each update.
    sinceSend_ = 0;
    ServerConnection* c = ServerConnection::find();
    if (!c || !c->online()) return;
    const std::size_t n = std::min(queue_.size(), kAnalyticsBatchEvents);
    nlohmann::json events = nlohmann::json::array();
    for (std::size_t i = 0; i < n; ++i) events.push_back(nlohmann::json::parse(queue_[i], nullptr, false));
    // Set before the call, so that a reply delivered from inside callApi would not have its resets
    // overwritten.
    sending_ = true;
    inFlight_ = n;
    auto alive = alive_;
    c->callApi("POST", "api/v1/analytics", {{"events", std::move(events)}}, [this, alive](ApiResult a) {
        if (!*alive) return;
        sending_ = false;
        sinceSend_ = 0;
        // A batch the server refuses as such would be refused for ever: it goes.
        const bool refused = a.reached && (a.status == 400 || a.status == 413);
        if (a.ok() || refused) {
            if (refused) spdlog::warn("The server refused {} analytics event(s): {}", inFlight_, a.error);
            // Goes by inFlight_, not by the size sent: if 50 were sent and add has since dropped
            // the oldest 30, only the remaining 20 are removed.
            for (std::size_t i = 0; i < inFlight_ && !queue_.empty(); ++i) queue_.pop_front();
            rewriteFile();
        } else {
            // Nothing leaves the queue, so the same events lead the next batch.
            spdlog::info("Analytics events wait for a later batch: {}", a.error);
        }
        inFlight_ = 0;
    });
}

}  // namespace game::online
