#include "app/common/util/utils.h"

#include "app/common/storage/storage.h"
#include "app/common/util/util_logging.h"

#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTimeZone>
#include <stdexcept>

namespace qemi {

std::optional<QString> Utils::getUserToken() {
    return Storage::getValue();
}

QDateTime Utils::parseDateTime(const QString& text) {
    QDateTime when = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!when.isValid()) {
        when = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    }
    return when;
}

QString Utils::formatDate(const QString& text) {
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*([+-]?\d{4,6})-(\d{2})-(\d{2})(?:[T ](\d{2})(?::?(\d{2})(?::?(\d{2})(?:[.,](\d+))?)?)?)"
        R"(\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?)?\s*$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) {
        throw std::invalid_argument("Invalid date format");
    }
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const int hour = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const int minute = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    const int second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid()) {
        throw std::invalid_argument("Invalid date format");
    }
    QDate shown = date;
    const QString zone = m.captured(8);
    if (!zone.isEmpty()) {
        int offsetSeconds = 0;
        if (zone.compare(QLatin1String("Z"), Qt::CaseInsensitive) != 0) {
            const int sign = zone.startsWith(QLatin1Char('-')) ? -1 : 1;
            const QString digits = zone.mid(1).remove(QLatin1Char(':'));
            const int h = digits.left(2).toInt();
            const int mins = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
            offsetSeconds = sign * (h * 3600 + mins * 60);
        }
        const QDateTime local(date, time, QTimeZone(offsetSeconds));
        shown = local.toUTC().date();
    }
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int year = ((shown.year() % 100) + 100) % 100;
    return QStringLiteral("%1 %2 %3")
        .arg(shown.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(months[shown.month() - 1]))
        .arg(year, 2, 10, QLatin1Char('0'));
}

bool Utils::isBrowserSafe(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid()) {
        return false;
    }
    if (scheme == QLatin1String("mailto")) {
        return !url.path().isEmpty();
    }
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool Utils::openDeviceBrowser(const QUrl& url) {
    if (!isBrowserSafe(url)) {
        qCWarning(lcUtils) << "refused to open a link of scheme" << url.scheme();
        return false;
    }
    return QDesktopServices::openUrl(url);
}

QString Utils::addSpacesToLastElement(const QString& markup) {
    const qsizetype at = markup.lastIndexOf(QLatin1String("</"));
    if (at < 0) {
        return markup;
    }
    QString result = markup;
    result.insert(at, QStringLiteral("&nbsp;").repeated(75));
    return result;
}

void Utils::showExitAppDialog() {
    emit DialogRequests::instance().exitAppDialogRequested();
}

DialogRequests& DialogRequests::instance() {
    static DialogRequests* requests = new DialogRequests;
    return *requests;
}

} // namespace qemi
