/*
 * Formats lecture row labels; the title is filled in last, so a %1 inside it stays as typed.
 */
#include "app/modules/videos/controllers/lecture_rows.h"

namespace qemi {

LectureRows* LectureRows::create(QQmlEngine*, QJSEngine*) {
    return new LectureRows;
}

QString LectureRows::numbered(int position, const QString& title) {
    return QStringLiteral(" %1 - %2").arg(position + 1, 2, 10, QLatin1Char('0')).arg(title);
}

} // namespace qemi
