/*
 * Answers GET requests for a fixed set of text files, two clock texts and a health check, all as
 * plain text. File routes go through serveFile, which asks Content for the file and turns a miss
 * into an HTTP error; the clock routes format the time on each request. The handlers keep
 * references to the content and the clock, so both must outlive the server.
 */
#include "TextRoutes.h"

#include <httplib.h>

#include "Content.h"
#include "HttpErrors.h"
#include "ServerClock.h"

namespace lsrv {

namespace {

constexpr const char* kTextType = "text/plain; charset=utf-8";

void sendText(httplib::Response& res, const std::string& body) {
    // "no-cache" lets clients store the text but makes them ask again before reusing it, so an
    // edited file shows up at once.
    res.set_header("Cache-Control", "no-cache");
    res.set_content(body, kTextType);
}

void serveFile(const Content& content, const std::string& name, httplib::Response& res) {
    // Either body is set or miss tells why not: an absent file is the client's 404, while one that
    // exists but cannot be served is a 500.
    const auto r = content.file(name);
    if (r.body) {
        sendText(res, *r.body);
        return;
    }
    switch (r.miss) {
        case Content::Miss::NotFound: sendError(res, 404, "No such text: " + name); break;
        case Content::Miss::TooLarge: sendError(res, 500, "The content file " + name + " is too large to serve"); break;
        case Content::Miss::Unreadable: sendError(res, 500, "The content file " + name + " cannot be read"); break;
    }
}

}  // namespace

void addTextRoutes(httplib::Server& svr, const Content& content, const ServerClock& clock, bool serveActiveCoupon) {
    for (const char* name : {"latestVersion.txt", "news.txt", "dataKomentarFansID.txt", "dataKomentarFansEN.txt"}) {
        // Each handler captures its own copy, because it runs long after this loop has ended.
        const std::string file = name;
        svr.Get("/LintarParuvel/" + file,
                [&content, file](const httplib::Request&, httplib::Response& res) { serveFile(content, file, res); });
    }
    svr.Get("/LintarParuvel/activeCoupon.txt",
            [&content, serveActiveCoupon](const httplib::Request&, httplib::Response& res) {
                if (!serveActiveCoupon) {
                    // Same status and message as serveFile gives for an absent file, so a client
                    // cannot tell a switched-off coupon from a missing one.
                    sendError(res, 404, "No such text: activeCoupon.txt");
                    return;
                }
                serveFile(content, "activeCoupon.txt", res);
            });
    svr.Get("/LintarParuvel/checkServerTimeHour.php",
            [&clock](const httplib::Request&, httplib::Response& res) { sendText(res, clock.hourText()); });
    svr.Get("/LintarParuvel/checkServerTimeDateMonthYear.php",
            [&clock](const httplib::Request&, httplib::Response& res) { sendText(res, clock.dateText()); });
    svr.Get("/healthz", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", kTextType); });
}

}  // namespace lsrv
