/*
 * Loads a scene either in one call or spread over frames. In the spread form a worker thread reads
 * and parses the scene file and all template files, while step, called once per frame, takes the
 * parsed data, builds templates and then objects, and returns the scene when it is complete. The
 * two sides meet in ready_ and the file counters, guarded by mutex_, with parsed_ signalling
 * progress. Game objects are created only in step, never on the worker. The returned scene is
 * still in its loading state, so its receiver must call endLoad.
 */
#include "engine/SceneSwitch.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <spdlog/spdlog.h>

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneLoader.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
constexpr const char* kScenesFolder = "Scenes/";
constexpr const char* kTemplatesFolder = "Prefabs";
}  // namespace

// "MainScene" becomes "Scenes/MainScene", while a name with a slash is kept. sceneNameOf goes the
// other way, so the constructor accepts both forms.
std::string sceneAsset(const std::string& name) {
    return name.find('/') == std::string::npos ? kScenesFolder + name : name;
}

std::string sceneNameOf(const std::string& asset) {
    auto slash = asset.rfind('/');
    return slash == std::string::npos ? asset : asset.substr(slash + 1);
}

SceneLoadOperation::SceneLoadOperation(std::string name, Resources& res, bool async, bool deterministic)
    : name_(sceneNameOf(name)), asset_(sceneAsset(name)), res_(res), async_(async), deterministic_(deterministic) {
    // Started in the constructor's body, when all members are initialised, since the worker uses
    // them straight away.
    if (async_) worker_ = std::thread([this] { work(); });
}

SceneLoadOperation::~SceneLoadOperation() {
    // The worker uses this object's members, so it must be joined before they go. It looks at
    // stop_ only between files, so the join can wait for the listing or for the file in hand.
    stop_ = true;
    if (worker_.joinable()) worker_.join();
    // A scene that never came into place goes without any of its lifecycle calls.
    scene_.reset();
}

void SceneLoadOperation::work() {
    std::vector<std::pair<std::string, fs::path>> files;  // template name (empty: the scene), file
    const fs::path root = res_.assetsDir();
    // The scene goes first and has an empty name, which is how both threads tell it from a
    // template.
    files.emplace_back(std::string(), root / (asset_ + ".json"));
    std::error_code ec;
    std::vector<fs::path> found;
    // Given ec, a missing template folder simply yields no templates instead of an exception.
    for (auto it = fs::recursive_directory_iterator(root / kTemplatesFolder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") found.push_back(it->path());
    // Directory order is unspecified; sorting makes the files arrive in the same order on each
    // run.
    std::sort(found.begin(), found.end());
    for (auto& f : found) {
        // Prefabs/Folder/Name.json under the assets folder becomes "Prefabs/Folder/Name", the form
        // in which scene data names a template.
        fs::path rel = f.lexically_relative(root);
        rel.replace_extension();
        files.emplace_back(rel.generic_string(), f);
    }
    std::uintmax_t total = 0;
    for (auto& [n, f] : files) {
        const auto size = fs::file_size(f, ec);
        if (!ec) total += size;
    }
    {
        std::lock_guard lock(mutex_);
        // At least 1, because the progress calculation divides by it.
        bytesTotal_ = std::max<std::uintmax_t>(total, 1);
        filesTotal_ = files.size();
        listed_ = true;
    }
    parsed_.notify_all();

    for (auto& [name, file] : files) {
        if (stop_) break;
        std::ifstream in(file, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        const std::string text = ss.str();
        std::shared_ptr<Json> data;
        std::string problem;
        if (!in && name.empty()) {
            problem = "scene \"" + asset_ + "\" not found under " + root.string();
        } else {
            try {
                data = std::make_shared<Json>(Json::parse(text));
            } catch (const std::exception& e) {
                // A broken template is reported by whoever uses it, as without a background load.
                if (name.empty()) problem = AssetError(asset_ + ".json", e.what()).what();
            }
        }
        {
            std::lock_guard lock(mutex_);
            if (!problem.empty()) workerError_ = problem;
            if (data) ready_.push_back({name, std::move(data), text.size()});
            else if (problem.empty()) ready_.push_back({name, nullptr, text.size()});
            ++filesDone_;
        }
        parsed_.notify_all();
        if (!problem.empty()) break;
    }
    {
        std::lock_guard lock(mutex_);
        // Also set after an early stop or a scene error, so that a step waiting on parsed_ is
        // released.
        finished_ = true;
    }
    parsed_.notify_all();
}

// Returns null until the scene is complete, then gives up ownership of it; that must be the last
// call. Errors in the scene file come out of here as exceptions.
std::unique_ptr<Scene> SceneLoadOperation::step() {
    if (!async_) {
        std::string file;
        auto text = res_.loadText(asset_, &file);
        if (!text) throw std::runtime_error("scene \"" + asset_ + "\" not found under " + res_.assetsDir().string());
        Json data;
        try {
            data = Json::parse(*text);
        } catch (const std::exception& e) {
            throw AssetError(file, e.what());
        }
        auto scene = std::make_unique<Scene>();
        // loadScene opens and closes its own loading level inside this one, so awake and onEnable
        // still wait for the caller's endLoad, just as with a background load.
        scene->beginLoad();
        SceneLoader loader(res_);
        loader.loadScene(*scene, data);
        return scene;
    }

    if (deterministic_) {
        std::unique_lock lock(mutex_);
        // The target grows by one share per call. With a share of 4 and 10 files, the calls wait
        // for 4 files, then 8, and the third, wanting 12, waits until the worker has finished.
        filesWanted_ += kFilesPerFrame;
        // The last share waits for the whole list, however the worker thread is scheduled.
        parsed_.wait(lock, [this] {
            return finished_ || (listed_ && filesWanted_ < filesTotal_ && filesDone_ >= filesWanted_);
        });
    }
    {
        std::lock_guard lock(mutex_);
        // An exception escaping the worker would end the program, so its error travels as text and
        // is thrown here on the caller's thread.
        if (!workerError_.empty()) throw std::runtime_error(workerError_);
        // Headless, a frame takes only its share, however far the worker has run ahead.
        std::size_t take = ready_.size();
        if (deterministic_) take = std::min(take, filesWanted_ > filesTaken_ ? filesWanted_ - filesTaken_ : 0);
        for (std::size_t k = 0; k < take; ++k) {
            Parsed& p = ready_[k];
            ++filesTaken_;
            bytesTaken_ += p.bytes;
            if (p.name.empty()) {
                // Kept as a member because the loader's stack points into this data over many
                // frames.
                sceneData_ = std::move(p.data);
                objectsTotal_ = SceneLoader::countObjects(*sceneData_);
            } else if (p.data) {
                res_.provideTemplateData(p.name, p.data);
                templates_.push_back(std::move(p));
            }
        }
        ready_.erase(ready_.begin(), ready_.begin() + static_cast<std::ptrdiff_t>(take));
    }

    // Templates as they arrive: each built once, kept by the resources for every later scene.
    for (std::size_t n = 0; n < kTemplatesPerFrame && templatesBuilt_ < templates_.size(); ++n) {
        // The index moves on before the attempt, so a template that fails to build is warned about
        // once, counts as done and does not hold up the scene.
        const std::string& name = templates_[templatesBuilt_++].name;
        try {
            res_.loadTemplate(name);
        } catch (const std::exception& e) {
            spdlog::warn("Template {} does not build: {}", name, e.what());
        }
    }
    const bool parsed = listed_ && filesTaken_ == filesTotal_;
    // Objects start only when every file is taken and every template has had its turn, so the
    // object build does not compete with template building within its frames.
    if (parsed && templatesBuilt_ == templates_.size() && sceneData_) {
        if (!scene_) {
            scene_ = std::make_unique<Scene>();
            loader_ = std::make_unique<SceneLoader>(res_);
            loader_->beginScene(*scene_, *sceneData_);
        }
        // finishScene runs in the same step as the last object, and built_ keeps both calls from
        // being repeated.
        if (!built_ && loader_->buildSome(kObjectsPerFrame)) {
            loader_->finishScene();
            built_ = true;
        }
    }
    updateProgress();
    if (!built_) return nullptr;
    loader_.reset();
    return std::move(scene_);
}

void SceneLoadOperation::updateProgress() {
    const double bytesTotal = static_cast<double>(std::max<std::uintmax_t>(bytesTotal_, 1));
    const float parse = static_cast<float>(static_cast<double>(bytesTaken_) / bytesTotal);
    const std::size_t templatesTotal = filesTotal_ > 0 ? filesTotal_ - 1 : 0;
    const std::size_t units = templatesTotal + objectsTotal_;
    const std::size_t doneUnits = templatesBuilt_ + (built_ ? objectsTotal_ : (loader_ ? loader_->objectsBuilt() : 0));
    const float build = units ? static_cast<float>(doneUnits) / static_cast<float>(units) : 0.0f;
    const float p = listed_ ? kParseShare * std::min(parse, 1.0f) + (1.0f - kParseShare) * std::min(build, 1.0f) : 0.0f;
    // Never backwards, and 1 only once the scene is in place.
    progress_ = std::max(progress_, std::min(p, 0.99f));
}

}  // namespace eng
