/*
 * Answers GET and HEAD requests for a small web portal with HTML, XML and binary bodies built in
 * memory. handlePages matches the request path against fixed routes and calls one builder per
 * route. The HTML builders pass their markup to a common page shell, while the update feed and the
 * installers bypass it. Text taken from the request is HTML-escaped by the builder before it goes
 * into markup, because the shell inserts bodies unchanged. Sign-in is the one route that changes
 * shared state: it issues a token from the context's sessions.
 */
#include "web_pages.h"

#include "local_portal_seed.h"

namespace {

// Wraps a body in the common document shell. The title is plain text and is escaped here; body and
// head are inserted as raw markup, so callers must escape any data inside them first. The three
// values go into a single arg call, which replaces the markers in one pass, so a "%1" that happens
// to be in the body is left as it is.
QString page(const QString& title, const QString& body, const QString& head = {}) {
    return QStringLiteral(
               "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
               "<title>%1</title><style>"
               "body{font-family:sans-serif;margin:0;background:#f4f6fb;color:#25314c}"
               "main{max-width:640px;margin:48px auto;background:#fff;border-radius:14px;"
               "padding:32px;box-shadow:0 4px 8px rgba(0,0,0,.12)}"
               "a.button,button{display:inline-block;background:#25314c;color:#fff;border:0;"
               "border-radius:8px;padding:12px 24px;font-size:16px;text-decoration:none;"
               "cursor:pointer}</style>%3</head><body><main>%2</main></body></html>\n")
        .arg(title.toHtmlEscaped(), body, head);
}

QString signInLink(const QString& token) {
    return QStringLiteral("qemi://token/") + token + QLatin1Char('/');
}

// Issues a new token on every call, so reloading the page gives a different link. A HEAD request
// comes through here as well and also uses up a token.
HttpResponse signInPage(PortalContext& ctx, const HttpRequest& request) {
    const QString token = ctx.sessions.issue();
    const QString link = signInLink(token).toHtmlEscaped();
    // Only the exact value "1" turns on the automatic redirect; "auto=true" or no "auto" item
    // leaves the page waiting for a click.
    const bool automatic =
        request.query.queryItemValue(QStringLiteral("auto")) == QLatin1String("1");
    // This script goes into the head, which is parsed before the link exists, so it waits for the
    // load event before looking up "continue". It reads the link's own href, so the automatic and
    // the manual route open the same address.
    const QString script =
        automatic ? QStringLiteral("<script>window.addEventListener('load',function(){"
                                   "window.location.href=document.getElementById('continue')"
                                   ".getAttribute('href');});</script>")
                  : QString();
    // %1 occurs twice, and a single arg call fills both places with the student's name. The link
    // was escaped above, so it can be put straight into the href attribute.
    const QString body =
        QStringLiteral("<h1>Sign in to QEMI</h1>"
                       "<p>Choose an account to continue to the QEMI learning portal.</p>"
                       "<p><strong>%1</strong><br>%2</p>"
                       "<p><a id=\"continue\" class=\"button\" href=\"%3\">Continue as %1</a></p>")
            .arg(QString::fromUtf8(PortalSeed::studentName).toHtmlEscaped(),
                 QString::fromUtf8(PortalSeed::studentEmail).toHtmlEscaped(), link);
    HttpResponse response =
        HttpResponse::html(page(QStringLiteral("Sign in - QEMI"), body, script));
    // The page carries a token issued for this one response; a cached copy would hand the same
    // token out again instead of asking for a new one.
    response.setHeader("Cache-Control", "no-store");
    return response;
}

HttpResponse aboutPage() {
    return HttpResponse::html(page(
        QStringLiteral("About QEMI"),
        QStringLiteral("<h1>About QEMI</h1><p>QEMI runs online courses in web development for "
                       "students across the country: recorded lectures, weekly quizzes, "
                       "assignments marked by our staff and live classes.</p>"
                       "<p><a href=\"https://qemi.example/contact\">Contact the office</a></p>")));
}

HttpResponse careerGuidePage() {
    // The button calls window.open with a blank address, so pressing it asks the browser for a new
    // window without leaving this page or loading any other content.
    return HttpResponse::html(page(
        QStringLiteral("Career Guide"),
        QStringLiteral("<h1>Plan Your Next Step</h1><ol><li>Finish the capstone project.</li>"
                       "<li>Build your portfolio page.</li><li>Book a mock interview.</li></ol>"
                       "<p><button type=\"button\" onclick=\"window.open('about:blank')\">"
                       "Open the planner</button></p>")));
}

// The participant's display name the meeting link carries: a "uname" query item, or the item
// "uname=NAME" sent percent-encoded as one component ("uname%3DNAME").
QString meetingDisplayName(const HttpRequest& request) {
    // An ordinary "uname" item wins over the packed form. An empty value counts as absent and
    // falls through to the search below.
    const QString plain = request.query.queryItemValue(QStringLiteral("uname"), QUrl::FullyDecoded);
    if (!plain.isEmpty())
        return plain;
    // With the "=" percent-encoded, the query parser sees no separator and takes the whole item as
    // a key with an empty value. "uname%3DAsha" thus arrives as the key "uname=Asha", and dropping
    // the six characters of "uname=" leaves "Asha". The first match is returned; with none, the
    // name is empty.
    for (const auto& item : request.query.queryItems(QUrl::FullyDecoded)) {
        if (item.second.isEmpty() && item.first.startsWith(QLatin1String("uname=")))
            return item.first.mid(6);
    }
    return {};
}

// A stand-in for a meeting service's join page: the name field (not under /meeting/n/), the
// "Join" button a client presses (tab index 0, type "button", an empty aria-label) after buttons
// that only look like it, and the web client's controls. Each click is counted on the page
// (data-clicks); the Join button also keeps what the name field held when it was pressed
// (data-name-at-click).
HttpResponse meetingPage(const HttpRequest& request, bool nameField) {
    // The unary plus turns the stored text into a number before adding. The first click gives
    // 0+1=1 and the second 1+1=2; without it, the second would join text and give "11". An element
    // that was never clicked has no data-clicks attribute at all.
    const QString click =
        QStringLiteral("onclick=\"this.dataset.clicks=(+(this.dataset.clicks||0)+1)\"");
    // Counts in the same way, then copies the name field's current value. On the page without that
    // field the lookup gives null, and an empty string is stored instead, so the attribute still
    // shows that a press happened.
    const QString joinClick =
        QStringLiteral("onclick=\"this.dataset.clicks=(+(this.dataset.clicks||0)+1);"
                       "var f=document.getElementById('input-for-name');"
                       "this.dataset.nameAtClick=f?f.value:''\"");
    const QString field = nameField
                              ? QStringLiteral("<p><label for=\"input-for-name\">Your name</label> "
                                               "<input id=\"input-for-name\" type=\"text\"></p>")
                              : QString();
    // Each decoy differs from the real button in one respect: tab index, type, label text, absent
    // label or caption. The real caption has spaces around it, so a client comparing text must
    // trim it. %2 puts the plain counter on the launch element and all the decoys, while %4 is
    // used by the real button alone. One arg call fills everything, so a display name containing
    // "%2" is shown literally.
    return HttpResponse::html(page(
        QStringLiteral("QEMI Live Class"),
        QStringLiteral(
            "<h1>Live Class</h1><p>Joining as: <span id=\"display-name\">%1</span></p>"
            "<div feature-type=\"participants\">Participants (12)</div>"
            "<div class=\"mbTuDeF1\" id=\"launch-dialog\" %2>Launch meeting</div>%3"
            "<p><button id=\"decoy-tabindex\" type=\"button\" tabindex=\"-1\" aria-label=\"\" "
            "%2>Join</button> "
            "<button id=\"decoy-submit\" type=\"submit\" tabindex=\"0\" aria-label=\"\" "
            "%2>Join</button> "
            "<button id=\"decoy-label\" type=\"button\" tabindex=\"0\" aria-label=\"Join audio\" "
            "%2>Join</button> "
            "<button id=\"decoy-no-label\" type=\"button\" tabindex=\"0\" %2>Join</button> "
            "<button id=\"decoy-text\" type=\"button\" tabindex=\"0\" aria-label=\"\" %2>Join "
            "audio</button> "
            "<button id=\"join\" type=\"button\" tabindex=\"0\" aria-label=\"\" %4> Join "
            "</button></p>"
            "<p><a web_client id=\"web-client\" href=\"#web-client\">Join from your browser</a>"
            "</p>")
            .arg(meetingDisplayName(request).toHtmlEscaped(), click, field, joinClick)));
}

// A stand-in for a Google Meet room: its "Meeting details" button, and a name field and "Join"
// button that only a client running the other service's scripts would touch.
HttpResponse meetRoomPage(const HttpRequest& request) {
    // The field and button reuse the ids of the meeting page, so a script written for that page
    // would find them here. Pressing the button changes the state text from "waiting" to "join",
    // which leaves a visible trace of it.
    return HttpResponse::html(page(
        QStringLiteral("Meet"),
        QStringLiteral(
            "<h1>Meet</h1><p>Joining as: <span id=\"display-name\">%1</span></p>"
            "<p><button type=\"button\" aria-label=\"Meeting details\">Meeting details</button>"
            "</p><p><input id=\"input-for-name\" type=\"text\"></p>"
            "<p><button id=\"join\" type=\"button\" tabindex=\"0\" aria-label=\"\" "
            "onclick=\"document.getElementById('state').textContent='join'\">Join</button></p>"
            "<p id=\"state\">waiting</p>")
            .arg(meetingDisplayName(request).toHtmlEscaped())));
}

// A stand-in for the online office-document viewer: the document's address it was given, and the
// controls the client's page scripts tidy away (the ribbon, the spreadsheet menu, a notice with
// its Close button). What the scripts did is left in the page: the ribbon and the menu are gone,
// and a closed notice sets data-notice-closed on the body.
HttpResponse officeViewerPage(const HttpRequest& request) {
    // Full decoding shows the address as it was before being packed into the query: "a%2Fb" is
    // shown as "a/b". An "&" inside the address must be sent encoded, or it ends the src item
    // early.
    const QString src = request.query.queryItemValue(QStringLiteral("src"), QUrl::FullyDecoded);
    // The close handler marks the body first and then removes its own button, so the mark outlasts
    // the control and the notice can be closed once per page load.
    return HttpResponse::html(
        page(QStringLiteral("Document viewer"),
             QStringLiteral("<div id=\"WACRibbonPanel\">Ribbon: File Home View</div>"
                            "<div style=\"background-color: var(--colorNeutralBackground3);\">"
                            "Menu: Sheet1 Sheet2</div>"
                            "<h1>Document viewer</h1><p>Showing: <span id=\"src\">%1</span></p>"
                            "<p>Page 1 of 1</p><p><button type=\"button\" title=\"Close\" "
                            "aria-label=\"Close\" onclick=\"document.body.dataset.noticeClosed="
                            "'yes';this.remove()\">Close</button></p>")
                 .arg(src.toHtmlEscaped())));
}

// Builds an RSS feed with two releases, newest first. Their enclosure links follow the folder and
// ".exe" pattern that updateInstaller accepts, so a change to either path must be made in both
// places.
HttpResponse appcast(const PortalContext& ctx) {
    const QString feed = ctx.url(QStringLiteral("/appUpdateFile/window/appcast.xml"));
    // The %1 is meant to survive ctx.url and is filled in later, once per version, giving file
    // names such as "qemi-setup-1.0.0.exe".
    const QString installer = ctx.url(QStringLiteral("/appUpdateFile/window/qemi-setup-%1.exe"));
    const QString xml =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/"
            "sparkle\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
            "  <channel>\n"
            "    <title>QEMI for Windows</title>\n"
            "    <link>%1</link>\n"
            "    <description>Updates of the QEMI desktop client.</description>\n"
            "    <language>en</language>\n"
            "    <item>\n"
            "      <title>Version 1.0.0</title>\n"
            "      <pubDate>Mon, 04 Mar 2024 10:00:00 +0000</pubDate>\n"
            "      <sparkle:version>1.0.0</sparkle:version>\n"
            "      <sparkle:shortVersionString>1.0.0</sparkle:shortVersionString>\n"
            "      <description><![CDATA[<ul><li>First release of the desktop client.</li>"
            "</ul>]]></description>\n"
            "      <enclosure url=\"%2\" sparkle:version=\"1.0.0\" "
            "sparkle:os=\"windows\" length=\"0\" type=\"application/octet-stream\"/>\n"
            "    </item>\n"
            "    <item>\n"
            "      <title>Version 0.9.0</title>\n"
            "      <pubDate>Thu, 01 Feb 2024 10:00:00 +0000</pubDate>\n"
            "      <sparkle:version>0.9.0</sparkle:version>\n"
            "      <sparkle:shortVersionString>0.9.0</sparkle:shortVersionString>\n"
            "      <enclosure url=\"%3\" sparkle:version=\"0.9.0\" "
            "sparkle:os=\"windows\" length=\"0\" type=\"application/octet-stream\"/>\n"
            "    </item>\n"
            "  </channel>\n"
            "</rss>\n")
            .arg(feed.toHtmlEscaped(), installer.arg(QStringLiteral("1.0.0")).toHtmlEscaped(),
                 installer.arg(QStringLiteral("0.9.0")).toHtmlEscaped());
    // The bytes must be UTF-8 to agree with both the XML declaration and the charset in the
    // content type.
    return HttpResponse::bytes(xml.toUtf8(), "application/xml; charset=utf-8");
}

// The setup programs the feed names: a small stand-in body, the same for every version, so a test
// can compare what the client saved.
std::optional<HttpResponse> updateInstaller(const QString& path) {
    // Accepts any file name ending in ".exe" directly inside the folder, not just the versions in
    // the feed. A further slash after the folder, or another ending, gives nullopt so that the
    // router carries on.
    const QLatin1String folder("/appUpdateFile/window/");
    if (!path.startsWith(folder) || !path.endsWith(QLatin1String(".exe")) ||
        path.mid(folder.size()).contains(QLatin1Char('/')))
        return std::nullopt;
    // The first line holds the requested file name, so the content differs between names while the
    // 65536 filler bytes stay the same. For "qemi-setup-1.0.0.exe" the size is 27 + 20 + 1 + 65536
    // = 65584 bytes.
    QByteArray body("MZ QEMI setup stand-in for ");
    body += path.mid(folder.size()).toUtf8();
    body += '\n';
    body += QByteArray(64 * 1024, 'x');
    return HttpResponse::bytes(body, "application/octet-stream");
}

// The sign-in link carries no "auto" item, so a visitor coming from here has to press the continue
// button.
HttpResponse indexPage(const PortalContext& ctx) {
    return HttpResponse::html(
        page(QStringLiteral("QEMI local portal"),
             QStringLiteral("<h1>QEMI local portal</h1><p>A stand-in for the learning portal.</p>"
                            "<p><a class=\"button\" href=\"%1\">Sign in</a></p>")
                 .arg(ctx.url(QStringLiteral("/auth/google")))));
}

} // namespace

// An empty result means that no page matched, which leaves the caller free to try something else
// or report an error.
std::optional<HttpResponse> handlePages(PortalContext& ctx, const HttpRequest& request) {
    // HEAD gets the same response as GET, body included; nothing here strips it.
    if (request.method != "GET" && request.method != "HEAD")
        return std::nullopt;
    const QString& path = request.path;
    if (path == QLatin1String("/auth/google"))
        return signInPage(ctx, request);
    if (path == QLatin1String("/org/about"))
        return aboutPage();
    if (path == QLatin1String("/org/career-guide"))
        return careerGuidePage();
    // Meeting routes match by prefix, and whatever follows it is ignored. "/meeting/j/" pages have
    // the name field and "/meeting/n/" pages do not.
    if (path.startsWith(QLatin1String("/meeting/j/")))
        return meetingPage(request, true);
    if (path.startsWith(QLatin1String("/meeting/n/")))
        return meetingPage(request, false);
    if (path.startsWith(QLatin1String("/meet/")))
        return meetRoomPage(request);
    if (path == QLatin1String("/op/view.aspx"))
        return officeViewerPage(request);
    if (path == QLatin1String("/appUpdateFile/window/appcast.xml"))
        return appcast(ctx);
    // updateInstaller does its own path check, so it is simply tried in turn. The feed's path
    // cannot match it, since that ends in ".xml".
    if (auto installer = updateInstaller(path))
        return installer;
    // An exact comparison: as a prefix test, "/" would match every path and nullopt would never be
    // reached.
    if (path == QLatin1String("/"))
        return indexPage(ctx);
    return std::nullopt;
}
