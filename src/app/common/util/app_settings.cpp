/*
 * Keeps the program's settings in one object that C++ and QML share. load() overwrites the
 * compiled-in defaults from the environment and then from the command line, through one table of
 * pointers to the members; finishLoad() then turns the text values into a number, a size and a
 * trimmed address. load() has to run before QML reads the properties: they are declared constant,
 * so QML is not told of later changes.
 */
#include "app/common/util/app_settings.h"
#include "app/common/util/util_logging.h"

#include <QLoggingCategory>
#include <QQmlEngine>
#include <algorithm>

namespace qemi {

AppSettings& AppSettings::instance() {
    // Allocated once and not deleted, so it can still be used while other static objects are
    // destroyed at exit.
    static AppSettings* settings = new AppSettings;
    return *settings;
}

AppSettings* AppSettings::create(QQmlEngine*, QJSEngine*) {
    // The engine would otherwise take ownership of the object that create() returns and delete it
    // with itself, while C++ code still uses it.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

AppSettings::AppSettings()
    : m_portalUrl(QStringLiteral(QEMI_PORTAL_URL)),
      m_officeViewerHost(QStringLiteral(QEMI_OFFICE_VIEWER_HOST)),
      m_hmacKey(QStringLiteral(QEMI_HMAC_KEY)),
      m_meetingDisplayName(QStringLiteral(QEMI_MEETING_DISPLAY_NAME)),
      m_meetHost(QStringLiteral(QEMI_MEET_HOST)), m_caFile(QStringLiteral(QEMI_CA_FILE)) {}

void AppSettings::load(const QStringList& arguments, const QProcessEnvironment& env) {
    struct Setting {
        const char* env;
        const char* option; // nullptr: environment only
        QString* value;
    };
    const Setting settings[] = {
        {"QEMI_PORTAL_URL", "--portal", &m_portalUrl},
        {"QEMI_OFFICE_VIEWER_HOST", "--office-viewer-host", &m_officeViewerHost},
        {"QEMI_HMAC_KEY", nullptr, &m_hmacKey},
        {"QEMI_MEETING_DISPLAY_NAME", "--meeting-name", &m_meetingDisplayName},
        {"QEMI_MEET_HOST", "--meet-host", &m_meetHost},
        {"QEMI_CA_FILE", "--ca-file", &m_caFile},
        {"QEMI_UPDATE_PUBLIC_KEY", nullptr, &m_updatePublicKey},
        {"QEMI_WINDOW_SIZE", "--window-size", &m_windowSizeText},
        {"QEMI_OPEN_ROUTE", "--open-route", &m_openRoute},
        {"QEMI_NEWS_CHECK_MINUTES", "--news-check-minutes", &m_newsCheckText},
    };
    for (const Setting& s : settings) {
        const QString name = QString::fromLatin1(s.env);
        // A variable that is set but empty counts as well: it replaces the default with empty
        // text.
        if (env.contains(name)) {
            *s.value = env.value(name);
        }
    }
    m_remaining.clear();
    // A start for a sign-in link (the system's handler) takes the link and nothing else: a
    // launcher that does not quote the link must not point the program at another portal.
    if (std::any_of(arguments.cbegin() + std::min<qsizetype>(1, arguments.size()), arguments.cend(),
                    isLinkArgument)) {
        QStringList ignored;
        for (qsizetype i = 1; i < arguments.size(); ++i) {
            if (isLinkArgument(arguments.at(i))) {
                m_remaining.append(arguments.at(i));
            } else if (arguments.at(i).startsWith(QLatin1Char('-'))) {
                ignored.append(arguments.at(i).section(QLatin1Char('='), 0, 0));
            }
        }
        if (arguments.size() - 1 > m_remaining.size()) {
            // Option names only: a value may be anything.
            qCWarning(lcSettings).noquote()
                << "a sign-in link came with other arguments; they are ignored:"
                << (ignored.isEmpty() ? QStringLiteral("(values only)") : ignored.join(u' '));
        }
        finishLoad();
        return;
    }
    // arguments[0] is the program.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        bool matched = false;
        for (const Setting& s : settings) {
            if (!s.option) {
                continue;
            }
            // Both "--meet-host HOST" and "--meet-host=HOST" are taken. The first form uses up the
            // next argument whatever it looks like; as the last argument, with no value after it,
            // it matches nothing and goes to m_remaining. When an option is repeated, the last
            // value stays.
            const QString option = QString::fromLatin1(s.option);
            if (arg == option && i + 1 < arguments.size()) {
                *s.value = arguments.at(++i);
                matched = true;
            } else if (arg.startsWith(option + QLatin1Char('='))) {
                *s.value = arg.mid(option.size() + 1);
                matched = true;
            }
            if (matched) {
                break;
            }
        }
        if (!matched) {
            m_remaining.append(arg);
        }
    }
    finishLoad();
}

bool AppSettings::isLinkArgument(const QString& argument) {
    return argument.startsWith(QLatin1String("qemi:"), Qt::CaseInsensitive);
}

void AppSettings::finishLoad() {
    if (!m_newsCheckText.isEmpty()) {
        bool ok = false;
        const int minutes = m_newsCheckText.toInt(&ok);
        // For text such as "abc" toInt() gives 0, which would switch the checks off; the ok flag
        // tells that apart from a real 0.
        if (ok && minutes >= 0) {
            m_newsCheckMinutes = minutes;
        } else {
            qCWarning(lcSettings) << "the minutes between news checks are not a whole number; "
                                     "kept at"
                                  << m_newsCheckMinutes;
        }
    }
    // "1024x768" gives two positive parts and is taken; "1024", "0x768" and "axb" leave the size
    // as it was, without a warning.
    const QStringList size = m_windowSizeText.split(QLatin1Char('x'));
    if (size.size() == 2 && size[0].toInt() > 0 && size[1].toInt() > 0) {
        m_windowSize = QSize(size[0].toInt(), size[1].toInt());
    }
    // portalAddress() joins the base and the path without a separator, and the paths bring their
    // own "/": "host//" becomes "host", which gives "host/api/quiz". setPortalUrl() does not trim.
    while (m_portalUrl.endsWith(QLatin1Char('/'))) {
        m_portalUrl.chop(1);
    }
}

QString AppSettings::portalAddress(const QString& path) const {
    return m_portalUrl + path;
}

} // namespace qemi
