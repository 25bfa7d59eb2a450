#include "app/modules/meetings/controllers/meeting_page_scripts.h"

#include <QMetaObject>
#include <QObject>
#include <QVariant>
#include <QWebEngineScript>

namespace qemi::MeetingPageScripts {

namespace {

QString marker() {
    return jsStringLiteral(QString::fromLatin1(kJoinControlsShown));
}

// Every 10 ms: Google Meet's "Meeting details" button goes.
QString meetingDetailsRemover() {
    return QStringLiteral("(function () {\n"
                          "  var timer = setInterval(function () {\n"
                          "    var button = document.querySelector('button[aria-label=\"Meeting "
                          "details\"]');\n"
                          "    if (!button) return;\n"
                          "    clearInterval(timer);\n"
                          "    button.remove();\n"
                          "    console.log('Button removed successfully!');\n"
                          "    console.log(%1);\n"
                          "  }, 10);\n"
                          "})();\n")
        .arg(marker());
}

// Every 5 ms: the name field gets the participant's name and can no longer be edited.
QString nameFiller(const QString& participant) {
    return QStringLiteral("(function () {\n"
                          "  var participant = %1;\n"
                          "  var timer = setInterval(function () {\n"
                          "    var input = document.getElementById('input-for-name');\n"
                          "    if (!input) return;\n"
                          "    clearInterval(timer);\n"
                          "    input.value = participant;\n"
                          "    input.dispatchEvent(new Event('input', { bubbles: true }));\n"
                          "    input.dispatchEvent(new Event('change', { bubbles: true }));\n"
                          "    input.disabled = true;\n"
                          "    console.log(%2);\n"
                          "  }, 5);\n"
                          "})();\n")
        .arg(jsStringLiteral(participant), marker());
}

// Every 2 ms: the first button reading "Join", with tab index 0, type "button" and an
// aria-label that is present and empty, is clicked once. Where the page has the name field, not
// before the name filler has written the name into it and disabled it: the student never joins
// without a name.
QString joinClicker() {
    return QStringLiteral(
               "(function () {\n"
               "  var timer = setInterval(function () {\n"
               "    var input = document.getElementById('input-for-name');\n"
               "    if (input && !(input.disabled && input.value !== '')) return;\n"
               "    var buttons = document.getElementsByTagName('button');\n"
               "    for (var i = 0; i < buttons.length; i++) {\n"
               "      var b = buttons[i];\n"
               "      if (b.textContent.trim() === 'Join' && b.tabIndex === 0 &&\n"
               "          b.type === 'button' && b.getAttribute('aria-label') === '') {\n"
               "        clearInterval(timer);\n"
               "        b.click();\n"
               "        console.log(%1);\n"
               "        return;\n"
               "      }\n"
               "    }\n"
               "  }, 2);\n"
               "})();\n")
        .arg(marker());
}

// Three pollers, each from its own start: the .mbTuDeF1 element is hidden and clicked; the
// participants panel goes; the link for joining from the browser is clicked.
QString webClientScript() {
    return QStringLiteral(
        "(function () {\n"
        "  function poll(start, every, find, act) {\n"
        "    setTimeout(function look() {\n"
        "      var element = find();\n"
        "      if (element) { act(element); return; }\n"
        "      setTimeout(look, every);\n"
        "    }, start);\n"
        "  }\n"
        "  poll(1, 1, function () { return document.querySelector('.mbTuDeF1'); },\n"
        "       function (e) { e.style.display = 'none'; e.click(); });\n"
        "  poll(10, 10,\n"
        "       function () { return document.querySelector('div[feature-type=\"participants\"]'); "
        "},\n"
        "       function (e) { e.remove(); });\n"
        "  poll(20, 10, function () { return document.querySelector('a[web_client]'); },\n"
        "       function (e) { e.click(); });\n"
        "})();\n");
}

} // namespace

QString jsStringLiteral(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            // Apostrophes and "<" too, so the literal is safe whatever quotes or markup surround
            // it; everything outside printable ASCII as its UTF-16 unit.
            if (u < 0x20 || u > 0x7E || u == u'\'' || u == u'<' || u == u'>') {
                out += QStringLiteral("\\u%1").arg(static_cast<uint>(u), 4, 16, QLatin1Char('0'));
            } else {
                out += c;
            }
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString participantName(const QString& studentName, const QString& rollNo) {
    return rollNo.isEmpty() ? studentName : studentName + QStringLiteral(" - ") + rollNo;
}

QString onlyOnHost(const QString& host, const QString& source) {
    return QStringLiteral("(function () {\n"
                          "  var allowed = %1;\n"
                          "  var host = location.hostname.toLowerCase();\n"
                          "  if (host !== allowed &&\n"
                          "      host.slice(-(allowed.length + 1)) !== '.' + allowed) return;\n"
                          "%2"
                          "})();\n")
        .arg(jsStringLiteral(host.toLower()), source);
}

QList<Script> forLink(bool googleMeet, const QString& participant, const QString& host) {
    QList<Script> scripts;
    if (googleMeet) {
        scripts = {{QStringLiteral("meeting-details-remover"), meetingDetailsRemover()}};
    } else {
        scripts = {{QStringLiteral("name-filler"), nameFiller(participant)},
                   {QStringLiteral("join-clicker"), joinClicker()},
                   {QStringLiteral("web-client"), webClientScript()}};
    }
    for (Script& script : scripts) {
        script.source = onlyOnHost(host, script.source);
    }
    return scripts;
}

bool install(QObject* webView, const QList<Script>& scripts) {
    auto* collection = webView ? webView->property("userScripts").value<QObject*>() : nullptr;
    if (!collection) {
        return false;
    }
    for (const Script& s : scripts) {
        QWebEngineScript script;
        script.setName(s.name);
        script.setSourceCode(s.source);
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::MainWorld);
        // Frames too (a meeting service may show its join controls in one); each script acts
        // only where the document's own host is the meeting's.
        script.setRunsOnSubFrames(true);
        if (!QMetaObject::invokeMethod(collection, "insert", Q_ARG(QWebEngineScript, script))) {
            return false;
        }
    }
    return true;
}

} // namespace qemi::MeetingPageScripts
