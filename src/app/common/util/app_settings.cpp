#include "app/common/util/app_settings.h"

#include <QQmlEngine>

namespace qemi {

AppSettings& AppSettings::instance() {
    static AppSettings* settings = new AppSettings;
    return *settings;
}

AppSettings* AppSettings::create(QQmlEngine*, QJSEngine*) {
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
        {"QEMI_WINDOW_SIZE", "--window-size", &m_windowSizeText},
        {"QEMI_OPEN_ROUTE", "--open-route", &m_openRoute},
    };
    for (const Setting& s : settings) {
        const QString name = QString::fromLatin1(s.env);
        if (env.contains(name)) {
            *s.value = env.value(name);
        }
    }
    m_remaining.clear();
    // arguments[0] is the program.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        bool matched = false;
        for (const Setting& s : settings) {
            if (!s.option) {
                continue;
            }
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
    const QStringList size = m_windowSizeText.split(QLatin1Char('x'));
    if (size.size() == 2 && size[0].toInt() > 0 && size[1].toInt() > 0) {
        m_windowSize = QSize(size[0].toInt(), size[1].toInt());
    }
    while (m_portalUrl.endsWith(QLatin1Char('/'))) {
        m_portalUrl.chop(1);
    }
}

QString AppSettings::portalAddress(const QString& path) const {
    return m_portalUrl + path;
}

} // namespace qemi
