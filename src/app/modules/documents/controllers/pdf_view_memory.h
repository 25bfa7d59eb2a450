#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <optional>
#include <qqmlintegration.h>

namespace qemi {

// How the student last sized each PDF they read in this session, by the document's address: the
// reader opens a document again at that zoom. Forgotten when the session ends.
class PdfViewMemory : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("kept by the course notes")

public:
    // How the zoom follows the window: the page's width fills the view, the whole page fits in
    // it, or the student chose a scale.
    enum ZoomMode { FitWidth, FitPage, Custom };
    Q_ENUM(ZoomMode)

    struct View {
        ZoomMode mode = FitWidth;
        // The scale of a Custom zoom (pixels per point).
        double zoom = 1.0;
        bool operator==(const View&) const = default;
    };

    using QObject::QObject;

    std::optional<View> recall(const QString& document) const;
    void remember(const QString& document, const View& view);
    void clear() { m_views.clear(); }

private:
    QHash<QString, View> m_views;
};

} // namespace qemi
