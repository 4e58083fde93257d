/*
 * Drives coroutine routines through waits on frames, time and the web, and checks where they
 * resume, what an exception does to them, and that a dropped wait frees their frames. A routine
 * runs straight into its first wait at the call and goes on once that wait is over. It reports
 * through raw pointers to the test's locals, so those must outlive it.
 */
#include "engine/Routine.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/Clock.h"
#include "engine/MainThreadQueue.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"

namespace {

using namespace std::chrono_literals;

// Counts its destruction: shows whether a routine's frame has been freed.
struct FrameProbe {
    int* destroyed;
    ~FrameProbe() { ++*destroyed; }
};

struct Journal {
    std::vector<std::string> steps;
    std::vector<double> gameTimes;
    bool onMainThread = true;
    // Taken where the Journal is built, so build it on the thread that runs the frames.
    std::thread::id mainThread = std::this_thread::get_id();

    void note(const std::string& step) {
        steps.push_back(step);
        gameTimes.push_back(eng::Runtime::get().time().time);
        onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
    }
};

// Takes url by value so the coroutine frame owns a copy: the caller passes a temporary that is
// gone long before webGet reads it, some frames later.
eng::Routine talkToServer(Journal* j, std::string url) {
    j->note("start");
    co_await eng::nextFrame();
    j->note("next frame");
    co_await eng::waitSeconds(0.5f);
    j->note("half a second");
    eng::WebResult r = co_await eng::webGet(url);
    j->note("web " + std::to_string(r.httpStatus) + " " + r.body);
    co_await eng::nextFrame();
    j->note("done");
}

TEST(Routine, WaitsFramesSecondsAndTheWebInOrderOnTheMainThread) {
    httplib::Server server;
    server.Get("/news",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("berita", "text/plain"); });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);

    eng::Clock clock = eng::Clock::simulated(*eng::Clock::parseIso("2026-03-05T10:00:00"));
    // Outlives the runtime, because the steps are read after both runtime and client are gone.
    Journal j;
    {
        eng::Runtime rt(clock, nullptr, 7);
        eng::WebClient web(rt.mainThread());
        talkToServer(&j, "http://127.0.0.1:" + std::to_string(port) + "/news");
        EXPECT_EQ(j.steps, std::vector<std::string>{"start"});  // eager until the first wait

        // Ends at the fifth step; the cap turns a reply that never comes into a failed assertion
        // instead of a hang.
        for (int i = 0; i < 10000 && j.steps.size() < 5; ++i) {
            rt.frame(0.1f);
            std::this_thread::sleep_for(1ms);  // lets the server answer; game time does not care
        }
    }  // the client closes its kept-alive connection before the server stops
    server.stop();
    serving.join();

    const std::vector<std::string> expected = {"start", "next frame", "half a second", "web 200 berita", "done"};
    // Must stop the test on a mismatch, since gameTimes is indexed below.
    ASSERT_EQ(j.steps, expected);
    EXPECT_TRUE(j.onMainThread);
    EXPECT_NEAR(j.gameTimes[1], 0.1, 1e-6);  // the first frame's drain
    // The wait began in frame 1's drain; that frame's tween step already counts its
    // 0.1 s, like any delayed call made before the step. So it ends in frame 5.
    EXPECT_NEAR(j.gameTimes[2], 0.5, 1e-6);
}

eng::Routine failsAfterAFrame(eng::MainThreadQueue* q, int* destroyed, bool* after) {
    // Lives in the coroutine frame, so the count stays 0 while the routine is suspended.
    FrameProbe probe{destroyed};
    co_await eng::nextFrame(*q);
    throw std::runtime_error("the drummer dropped his drum");
    *after = true;
}

TEST(Routine, AnEscapingExceptionIsLoggedAndEndsTheRoutine) {
    std::ostringstream out;
    auto previous = spdlog::default_logger();
    spdlog::set_default_logger(
        std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_st>(out)));

    eng::MainThreadQueue q;
    int destroyed = 0;
    bool after = false;
    failsAfterAFrame(&q, &destroyed, &after);
    EXPECT_EQ(destroyed, 0);
    q.drain();
    // Restored before the assertions, and before the stream that the capturing sink writes to goes
    // out of scope.
    spdlog::set_default_logger(previous);

    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(after);
    EXPECT_NE(out.str().find("the drummer dropped his drum"), std::string::npos) << out.str();
}

// Suspends on the one wait that which selects; the test then removes whatever holds that wait.
eng::Routine waitsForever(int* destroyed, bool* resumed, int which, eng::MainThreadQueue* q, eng::TweenManager* tw,
                          eng::WebClient* web) {
    FrameProbe probe{destroyed};
    if (which == 0) co_await eng::nextFrame(*q);
    if (which == 1) co_await eng::waitSeconds(1.0f, *tw);
    if (which == 2) co_await eng::webGet(*web, "http://127.0.0.1:9/never");  // discard port: refused
    *resumed = true;
}

TEST(Routine, ADroppedWaitFreesTheRoutineWithoutResumingIt) {
    struct Case {
        const char* name;
        int which;
    };
    for (const Case c : {Case{"queue destroyed", 0}, Case{"delayed calls cleared", 1}, Case{"web client gone", 2}}) {
        SCOPED_TRACE(c.name);
        int destroyed = 0;
        bool resumed = false;
        // Outlives both blocks below, so case 1 needs an explicit clear() to drop its wait.
        eng::TweenManager tweens(16);
        {
            eng::MainThreadQueue q;
            {
                eng::WebClient web(q);
                waitsForever(&destroyed, &resumed, c.which, &q, &tweens, &web);
                if (c.which == 1) tweens.clear();
                // Only clear() has dropped a wait by now: 1 for case 1, still 0 for the queue and
                // the web client, which are alive until their blocks close.
                EXPECT_EQ(destroyed, c.which == 1 ? 1 : 0);
            }
        }
        EXPECT_EQ(destroyed, 1);
        EXPECT_FALSE(resumed);
    }
}

eng::Routine fetchWithoutClient(eng::WebResult* out) { *out = co_await eng::webGet("http://127.0.0.1/x"); }

TEST(Routine, WithoutAWebClientTheRequestFailsAtOnce) {
    // With a client registered the request could go out, and the result would not be there right
    // after the call.
    ASSERT_EQ(eng::WebClient::current(), nullptr);
    eng::WebResult r;
    fetchWithoutClient(&r);
    EXPECT_TRUE(r.isNetworkError);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("no web client"), std::string::npos);
}

}  // namespace
