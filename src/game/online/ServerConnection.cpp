/*
 * Carries the game's requests to its server, either as plain text fetches without an account or as
 * API calls that bear the account's token. An API call goes through callApi, ensureAccount,
 * sendApi and send; when no account is held, the caller waits in waiting_ while a single sign-in
 * runs. A 401 answer drops the account and repeats the call once under a new one. Most callbacks
 * that use this object hold a copy of alive_ and return early once onDestroy has cleared it.
 */
#include "game/online/ServerConnection.h"

#include <spdlog/spdlog.h>

#include "engine/MainThreadQueue.h"
#include "engine/Probe.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "game/online/OnlineSettings.h"

namespace game::online {

namespace {

// Public texts (comment lists, news) stay far below this.
constexpr std::size_t kMaxTextBytes = 1024 * 1024;

// The settings are read for each request, so a changed timeout applies from the next one on.
eng::WebOptions requestOptions(std::size_t maxBytes) {
    eng::WebOptions o;
    o.timeoutMs = onlineSettings().timeoutMs;
    o.connectTimeoutMs = onlineSettings().timeoutMs;
    o.maxBodyBytes = maxBytes;
    return o;
}

// Delivered on the next drain of the main-thread queue, like an answer.
void failLater(std::function<void(eng::WebResult)> onDone, const std::string& why) {
    eng::WebResult r;
    r.isNetworkError = true;
    r.error = why;
    eng::Runtime::get().mainThread().post([onDone = std::move(onDone), r]() mutable { onDone(std::move(r)); });
}

ApiResult apiResultOf(const eng::WebResult& r) {
    ApiResult a;
    a.reached = !r.isNetworkError;
    a.status = r.httpStatus;
    // Parsing without exceptions turns a body that is not JSON into a discarded value. It is not
    // an object, so stringField yields empty strings for it.
    a.body = nlohmann::json::parse(r.body, nullptr, false);
    if (r.isNetworkError) a.error = r.error;
    else if (!a.ok()) {
        a.error = "HTTP status " + std::to_string(r.httpStatus);
        if (a.body.is_object() && a.body.contains("message") && a.body["message"].is_string())
            a.error += ": " + a.body["message"].get<std::string>();
    }
    return a;
}

// A missing field, one of another type and a body that is no object all give an empty string, so
// callers need a single test.
std::string stringField(const nlohmann::json& j, const char* name) {
    if (!j.is_object()) return {};
    auto it = j.find(name);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

bool AccountInfo::hasRole(const std::string& role) const {
    for (const std::string& r : roles)
        if (r == role) return true;
    return false;
}

// Null before the runtime exists and in a scene without this component.
ServerConnection* ServerConnection::find() {
    if (!eng::Runtime::exists()) return nullptr;
    return eng::Runtime::get().scene().findObjectOfType<ServerConnection>();
}

// Tells whether an address is set, not whether the server can be reached.
bool ServerConnection::online() const { return !onlineSettings().serverUrl.empty(); }

std::string ServerConnection::url(const std::string& path) const { return onlineSettings().serverUrl + "/" + path; }

void ServerConnection::awake() {
    const OnlineSettings& s = onlineSettings();
    if (s.serverUrl.empty()) {
        spdlog::info("Offline: no server address is set");
    } else if (!s.dataDir.empty()) {
        // readAccount can return nothing and leave error empty; that case passes silently and
        // start() signs in. With a message it is logged first.
        std::string error;
        const auto file = accountFile(s.dataDir);
        if (auto a = readAccount(file, error)) {
            // A token of another server is never sent: that server signs this device in anew.
            if (a->server == s.serverUrl) account_ = std::move(*a);
            else spdlog::info("The account file belongs to another server; signing in to {}", s.serverUrl);
        } else if (!error.empty()) {
            spdlog::warn("{}; signing in anew", error);
        }
    }
    eng::Probes::instance().add("online", this, [this] { return std::string(online() ? "1" : "0"); });
    eng::Probes::instance().add("accountName", this, [this] { return displayName(); });
    eng::Probes::instance().add("accountId", this, [this] { return account_ ? account_->accountId : std::string(); });
}

void ServerConnection::start() {
    // Nobody needs the result here, hence the empty callback; finishSignIn tells the name
    // listeners once an account exists.
    if (online() && !account_) ensureAccount([](const Account*) {});
}

// Callbacks on their way share this flag and find it false, so they return without touching the
// object. The probes capture this and must be removed as well.
void ServerConnection::onDestroy() {
    *alive_ = false;
    eng::Probes::instance().removeOwner(this);
}

void ServerConnection::send(eng::WebRequest request, std::function<void(eng::WebResult)> onDone,
                            std::size_t maxAnswerBytes) {
    auto& web = eng::Runtime::get().web();
    // An explicit limit wins. Otherwise a GET without headers, as getText sends, may bring 1 MiB,
    // while API calls carry headers and get kApiAnswerBytes even when they are GETs. The limit is
    // worked out before the request is moved away.
    const std::size_t limit = maxAnswerBytes > 0                                   ? maxAnswerBytes
                              : request.method == "GET" && request.headers.empty() ? kMaxTextBytes
                                                                                   : kApiAnswerBytes;
    web.send(std::move(request), requestOptions(limit), std::move(onDone));
}

// No account is needed and no token is sent. The callback goes through without an alive_ test, so
// the caller must check that its own objects still exist.
void ServerConnection::getText(const std::string& path, std::function<void(eng::WebResult)> onDone) {
    if (!online()) {
        failLater(std::move(onDone), "offline: no server address is set");
        return;
    }
    eng::WebRequest r;
    r.url = url(path);
    send(std::move(r), std::move(onDone));
}

// Expects an account; without one it posts a failure instead of calling back inside the caller.
// retried marks the second attempt, whose 401 is handed on as an ordinary error, so a call cannot
// loop through sign-ins.
void ServerConnection::sendApi(const std::string& method, const std::string& path, const std::string& body,
                               bool retried, std::size_t maxAnswerBytes, std::function<void(ApiResult)> onDone) {
    if (!account_) {
        ApiResult a;
        a.error = "not signed in";
        eng::Runtime::get().mainThread().post([onDone = std::move(onDone), a] { onDone(a); });
        return;
    }
    eng::WebRequest r;
    r.method = method;
    r.url = url(path);
    r.headers = {"Content-Type: application/json", "Accept: application/json",
                 "Authorization: Bearer " + account_->token};
    r.body = body;
    auto alive = alive_;
    send(
        std::move(r),
        [this, alive, method, path, body, retried, maxAnswerBytes, onDone = std::move(onDone)](eng::WebResult w) {
            if (!*alive) return;
            ApiResult a = apiResultOf(w);
            if (a.reached && a.status == 401 && !retried) {
                // The server no longer knows the token (its accounts were reset): sign in anew, once.
                spdlog::warn("The server does not know this account any more; signing in anew");
                // The reset must come before ensureAccount, which would otherwise hand back the
                // refused account at once.
                account_.reset();
                ensureAccount([this, alive, method, path, body, maxAnswerBytes, onDone](const Account* acc) {
                    if (!*alive) return;
                    if (!acc) {
                        ApiResult failed;
                        failed.error = "sign-in failed";
                        onDone(failed);
                        return;
                    }
                    sendApi(method, path, body, true, maxAnswerBytes, onDone);
                });
                return;
            }
            if (!a.ok()) spdlog::warn("{} {}: {}", method, path, a.error);
            onDone(std::move(a));
        },
        maxAnswerBytes);
}

void ServerConnection::callApi(const std::string& method, const std::string& path, const nlohmann::json& body,
                               std::function<void(ApiResult)> onDone, std::size_t maxAnswerBytes) {
    // What the player typed may not be UTF-8; the server refuses what it gets then, nothing throws here.
    const std::string text = body.is_null() ? std::string()
                                            : body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The body is already text at this point, so a repeat after a 401 sends the same bytes. A null
    // body is sent as an empty one.
    auto alive = alive_;
    ensureAccount([this, alive, method, path, text, maxAnswerBytes, onDone = std::move(onDone)](const Account* acc) {
        if (!*alive) return;
        if (!acc) {
            ApiResult a;
            a.error = online() ? "sign-in failed" : "offline";
            onDone(a);
            return;
        }
        sendApi(method, path, text, false, maxAnswerBytes, onDone);
    });
}

void ServerConnection::ensureAccount(std::function<void(const Account*)> onDone) {
    if (account_) {
        // Answered like a request, never inside the caller.
        auto alive = alive_;
        // account() is evaluated when the queue runs this, not when it is posted, so the callback
        // gets the account held at that moment.
        eng::Runtime::get().mainThread().post([this, alive, onDone = std::move(onDone)] {
            if (*alive) onDone(account());
        });
        return;
    }
    // Callers that come during a sign-in only join the list: three calls in a row cause one POST
    // and get three callbacks, in the order they asked.
    waiting_.push_back(std::move(onDone));
    if (!signingIn_) signIn();
}

void ServerConnection::signIn() {
    if (!online()) {
        // Posted so that the offline answer also comes later, never inside ensureAccount.
        // signingIn_ stays true until then, so further callers join the list without a second
        // post.
        eng::Runtime::get().mainThread().post([this, alive = alive_] {
            if (*alive) finishSignIn(nullptr);
        });
        signingIn_ = true;
        return;
    }
    signingIn_ = true;
    eng::WebRequest r;
    r.method = "POST";
    r.url = url("api/v1/accounts");
    r.headers = {"Content-Type: application/json", "Accept: application/json"};
    r.body = "{}";
    auto alive = alive_;
    send(std::move(r), [this, alive](eng::WebResult w) {
        if (!*alive) return;
        const ApiResult a = apiResultOf(w);
        Account acc{onlineSettings().serverUrl, stringField(a.body, "accountId"), stringField(a.body, "displayName"),
                    stringField(a.body, "token")};
        // A success status is not enough: without an id and a well-formed token there is no
        // account to keep, and the waiting callers get null.
        if (!a.ok() || acc.accountId.empty() || !isWellFormedToken(acc.token)) {
            spdlog::warn("Sign-in to {} failed: {}", onlineSettings().serverUrl,
                         a.ok() ? std::string("the answer has no account") : a.error);
            finishSignIn(nullptr);
            return;
        }
        spdlog::info("Signed in to {} as account {}", acc.server, acc.accountId);
        // Kept before the callers are told, because they receive a pointer to the stored account.
        keepAccount(std::move(acc));
        finishSignIn(account());
    });
}

void ServerConnection::finishSignIn(const Account* acc) {
    signingIn_ = false;
    // The list is taken out and the flag cleared before any callback runs. A callback may call
    // ensureAccount again, which then appends to a fresh list and can start a new sign-in instead
    // of growing the vector being walked.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& fn : waiting) fn(acc);
    if (acc)
        for (auto& fn : nameListeners_) fn();
}

// Memory comes first, the file second: when writing fails or no directory is set, the account
// still works until the game ends.
void ServerConnection::keepAccount(Account acc) {
    account_ = std::move(acc);
    const OnlineSettings& s = onlineSettings();
    if (s.dataDir.empty()) return;
    std::string error;
    if (!writeAccount(accountFile(s.dataDir), *account_, error))
        spdlog::warn("The account is kept for this run only: {}", error);
}

void ServerConnection::fetchAccountInfo(std::function<void(std::optional<AccountInfo>)> onDone) {
    callApi("GET", "api/v1/me", nullptr, [onDone = std::move(onDone)](ApiResult a) {
        if (!a.ok()) {
            onDone(std::nullopt);
            return;
        }
        // Entries of roles that are not strings are skipped, and an answer without the array gives
        // an empty list, for which hasRole is false.
        AccountInfo info{stringField(a.body, "accountId"), stringField(a.body, "displayName"), {}};
        if (auto it = a.body.find("roles"); it != a.body.end() && it->is_array())
            for (const auto& role : *it)
                if (role.is_string()) info.roles.push_back(role.get<std::string>());
        onDone(std::move(info));
    });
}

void ServerConnection::changeDisplayName(const std::string& name,
                                         std::function<void(bool ok, const ApiResult&)> onDone) {
    auto alive = alive_;
    callApi("PUT", "api/v1/me", {{"displayName", name}}, [this, alive, onDone = std::move(onDone)](ApiResult a) {
        if (!*alive) return;
        // The name kept is the one in the answer, not the one sent. An answer without it counts as
        // a failure even with a success status.
        const std::string taken = stringField(a.body, "displayName");
        if (!a.ok() || taken.empty() || !account_) {
            onDone(false, a);
            return;
        }
        Account changed = *account_;
        changed.displayName = taken;
        keepAccount(std::move(changed));
        // The listeners run before onDone, so texts showing the name are renewed by the time the
        // caller reacts.
        for (auto& fn : nameListeners_) fn();
        onDone(true, a);
    });
}

void logFailure(const std::string& what, const eng::WebResult& result) {
    const bool offline = onlineSettings().serverUrl.empty();
    // Playing offline is an expected state, so its failures are logged as information, not as
    // warnings.
    spdlog::log(offline ? spdlog::level::info : spdlog::level::warn, "{}: {}", what, result.error);
}

void fetchServerText(const std::string& path, std::function<void(eng::WebResult)> onDone) {
    if (ServerConnection* c = ServerConnection::find()) {
        c->getText(path, std::move(onDone));
        return;
    }
    // A scene without a connection ends in the same network error as being offline, so callers
    // need one failure path only.
    failLater(std::move(onDone), "offline: the scene has no server connection");
}

}  // namespace game::online
