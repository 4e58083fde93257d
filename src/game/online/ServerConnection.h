#pragma once
// The game's link to its own web server: the public texts under
// "LintarParuvel/", and the JSON calls of the player's account (sign-in once
// per server address, the display name, the roles, coupons). Requests run on
// the web client's worker; every answer comes back on the main thread, and a
// server that is not set, not reachable or silent for the time-out is a
// connection error. One component of the main scene ("Online").
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/WebRequest.h"
#include "game/online/AccountFile.h"

namespace game::online {

// The answer of a JSON call.
struct ApiResult {
    bool reached = false;  // the server answered (any status)
    long status = 0;
    nlohmann::json body;  // the parsed body; discarded when it was not JSON
    std::string error;    // what went wrong, for the log
    bool ok() const { return reached && status >= 200 && status < 300 && body.is_object(); }
};

// What GET /api/v1/me says of the account.
struct AccountInfo {
    std::string accountId;
    std::string displayName;
    std::vector<std::string> roles;
    bool hasRole(const std::string& role) const;
};

class ServerConnection : public eng::ComponentT<ServerConnection> {
public:
    static constexpr const char* kTypeName = "ServerConnection";

    // The one of the running scene, or null (a scene without it plays offline).
    static ServerConnection* find();

    // A server address is set.
    bool online() const;
    // The account of this server address, or null before a sign-in.
    const Account* account() const { return account_ ? &*account_ : nullptr; }
    // The display name of the account, "" without one.
    std::string displayName() const { return account_ ? account_->displayName : std::string(); }

    // GET of a public text ("LintarParuvel/news.txt"); offline it fails as a connection error.
    void getText(const std::string& path, std::function<void(eng::WebResult)> onDone);
    // JSON answers of the account calls are small; a larger one is not the game's server.
    static constexpr std::size_t kApiAnswerBytes = 64 * 1024;
    // A JSON call with the account's token, signing in first when there is no account yet;
    // an unknown token is replaced by a new sign-in once. Answers beyond maxAnswerBytes fail.
    void callApi(const std::string& method, const std::string& path, const nlohmann::json& body,
                 std::function<void(ApiResult)> onDone, std::size_t maxAnswerBytes = kApiAnswerBytes);
    // Signs in unless there is an account; onDone gets it, or null when that failed.
    void ensureAccount(std::function<void(const Account*)> onDone);
    // GET /api/v1/me; nullopt when the server could not say.
    void fetchAccountInfo(std::function<void(std::optional<AccountInfo>)> onDone);
    // PUT /api/v1/me with a new display name; onDone(true) once the server took it.
    void changeDisplayName(const std::string& name, std::function<void(bool ok, const ApiResult&)> onDone);
    // Listeners told when the display name changes (signed in, renamed).
    void onNameChanged(std::function<void()> fn) { nameListeners_.push_back(std::move(fn)); }

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void send(eng::WebRequest request, std::function<void(eng::WebResult)> onDone, std::size_t maxAnswerBytes = 0);
    void sendApi(const std::string& method, const std::string& path, const std::string& body, bool retried,
                 std::size_t maxAnswerBytes, std::function<void(ApiResult)> onDone);
    void signIn();
    void finishSignIn(const Account* account);
    void keepAccount(Account account);
    std::string url(const std::string& path) const;

    std::optional<Account> account_;
    bool signingIn_ = false;
    std::vector<std::function<void(const Account*)>> waiting_;
    std::vector<std::function<void()>> nameListeners_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Logs a failed request: a warning, or only an information line while the game plays offline.
void logFailure(const std::string& what, const eng::WebResult& result);

// A public text of the running scene's server, or a connection error without one.
void fetchServerText(const std::string& path, std::function<void(eng::WebResult)> onDone);

}  // namespace game::online
