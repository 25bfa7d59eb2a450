#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

namespace qemi {

// The course-notes document in a process of its own: the office viewer's page scripts for the
// document type the viewer page sends, the same it registers when the page runs inside the
// program.
class DocumentPageSetup : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static DocumentPageSetup* create(QQmlEngine*, QJSEngine*);

    // False when the view takes no scripts.
    Q_INVOKABLE bool registerScripts(QObject* webView, const QString& documentType) const;

private:
    DocumentPageSetup() = default;
};

} // namespace qemi
