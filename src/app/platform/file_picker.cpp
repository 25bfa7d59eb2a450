#include "app/platform/file_picker.h"

#include <QMetaObject>
#include <QQmlEngine>

namespace qemi {

FilePicker& FilePicker::instance() {
    static FilePicker picker;
    return picker;
}

FilePicker* FilePicker::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void FilePicker::pick(const QString& title, QObject* context, Answer answer,
                      const QStringList& nameFilters) {
    m_title = title;
    m_nameFilters = nameFilters;
    m_context = context;
    m_answer = std::move(answer);
    if (m_automatic) {
        // Answered from the event loop, as the dialog would.
        QMetaObject::invokeMethod(
            this, [this, path = m_automatic()]() { this->answer(path); }, Qt::QueuedConnection);
        return;
    }
    emit requested();
}

void FilePicker::pickImage(const QString& title, QObject* context, Answer answer) {
    pick(title, context, std::move(answer),
         {QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp)")});
}

QStringList FilePicker::nameFilters() const {
    return m_nameFilters.isEmpty() ? QStringList{QStringLiteral("All files (*)")} : m_nameFilters;
}

void FilePicker::choose(const QUrl& file) {
    answer(file.isLocalFile() ? std::optional<QString>(file.toLocalFile()) : std::nullopt);
}

void FilePicker::cancel() {
    answer(std::nullopt);
}

void FilePicker::setAutomaticAnswer(std::function<std::optional<QString>()> answer) {
    m_automatic = std::move(answer);
}

void FilePicker::answer(const std::optional<QString>& path) {
    const Answer fn = std::exchange(m_answer, {});
    const QPointer<QObject> context = std::exchange(m_context, nullptr);
    if (fn && context) {
        fn(path);
    }
}

} // namespace qemi
