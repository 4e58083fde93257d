#pragma once
// Loading the next scene. One scene runs at a time; Runtime::loadScene and
// loadSceneAsync ask for the next one, and the switch happens at the top of a
// frame: the old scene is destroyed (onDisable, onDestroy), the new one takes
// its place and gets awake and onEnable in file order, then that frame runs
// its starts. The Runtime's services (clock, store, resources and their
// templates, audio, random numbers) are kept across.
//
// An asynchronous load reads and parses the scene file and every template
// file on a worker thread; the main thread then builds the templates and the
// scene's objects a few at a time, one share per frame, so the running scene
// keeps drawing. progress() is the share of that work done. Headless runs make
// each frame wait for its share of the worker's files, so a load takes the same
// frames on every run.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/SceneData.h"

namespace eng {

class Scene;
class SceneLoader;
class Resources;

// "MainScene" → "Scenes/MainScene"; a name with a folder is kept.
std::string sceneAsset(const std::string& name);
// "Scenes/MainScene" → "MainScene".
std::string sceneNameOf(const std::string& asset);

class SceneLoadOperation {
public:
    // Work of one frame of the main thread's part.
    static constexpr std::size_t kObjectsPerFrame = 400;
    static constexpr std::size_t kTemplatesPerFrame = 24;
    // Files a headless frame waits for.
    static constexpr std::size_t kFilesPerFrame = 24;
    // Share of the progress bar for reading and parsing (measured: about
    // half of a main scene's load time goes to parsing).
    static constexpr float kParseShare = 0.5f;

    SceneLoadOperation(std::string name, Resources& res, bool async, bool deterministic);
    ~SceneLoadOperation();  // stops the worker
    SceneLoadOperation(const SceneLoadOperation&) = delete;
    SceneLoadOperation& operator=(const SceneLoadOperation&) = delete;

    const std::string& sceneName() const { return name_; }
    bool async() const { return async_; }
    // 0 … 1: 1 once the scene is in place.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // --- for the Runtime
    // One frame's work; the built scene (its lifecycle still waiting) once all is built.
    // Throws on a scene that cannot be read or built.
    std::unique_ptr<Scene> step();
    void markDone() {
        done_ = true;
        progress_ = 1.0f;
    }
    void markFailed(std::string why) { error_ = std::move(why); }

private:
    struct Parsed {
        std::string name;                  // template name, or empty for the scene file
        std::shared_ptr<const Json> data;  // null: a template that does not parse (its user reports it)
        std::uintmax_t bytes = 0;
    };
    void work();  // the worker thread
    void updateProgress();

    std::string name_;
    std::string asset_;
    Resources& res_;
    bool async_;
    bool deterministic_;
    float progress_ = 0.0f;
    bool done_ = false;
    std::string error_;

    // Shared with the worker.
    std::mutex mutex_;
    std::condition_variable parsed_;
    std::vector<Parsed> ready_;
    std::string workerError_;
    std::atomic<bool> listed_{false}, finished_{false}, stop_{false};
    std::atomic<std::size_t> filesTotal_{0}, filesDone_{0};
    std::atomic<std::uintmax_t> bytesTotal_{0};
    std::thread worker_;

    // Main thread.
    std::size_t filesWanted_ = 0;
    std::size_t filesTaken_ = 0;
    std::uintmax_t bytesTaken_ = 0;
    std::shared_ptr<const Json> sceneData_;
    std::vector<Parsed> templates_;
    std::size_t templatesBuilt_ = 0;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<SceneLoader> loader_;
    std::size_t objectsTotal_ = 0;
    bool built_ = false;
};

}  // namespace eng
