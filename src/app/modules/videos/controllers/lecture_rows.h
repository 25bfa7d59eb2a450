#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

namespace qemi {

// The text of a lecture row in the lecture list page: a blank, the row's number (its position in
// the category + 1, at least two digits), " - " and the title: " 01 - Welcome", " 10 - ...",
// " 100 - ...".
class LectureRows : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static LectureRows* create(QQmlEngine*, QJSEngine*);

    static QString numbered(int position, const QString& title);
    Q_INVOKABLE QString numberedTitle(int position, const QString& title) const {
        return numbered(position, title);
    }

private:
    LectureRows() = default;
};

} // namespace qemi
