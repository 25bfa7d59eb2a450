#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

namespace qemi {

// Asks the student for one file of any type through the platform's file dialog, which the
// window shows (MyApp.qml) when asked. One question at a time: a new one replaces a question
// still open, whose asker then hears nothing. The answer is a local path, or nothing when the
// student cancelled.
class FilePicker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString title READ title NOTIFY requested)
    // The dialog's filters for the question asked ("All files (*)" unless the asker narrowed it).
    Q_PROPERTY(QStringList nameFilters READ nameFilters NOTIFY requested)
public:
    using Answer = std::function<void(const std::optional<QString>& path)>;

    static FilePicker& instance();
    static FilePicker* create(QQmlEngine*, QJSEngine*);

    // Asks; answer runs later, unless context is destroyed first. nameFilters narrow the files
    // the dialog offers ("Images (*.png *.jpg)"); none: any file.
    void pick(const QString& title, QObject* context, Answer answer,
              const QStringList& nameFilters = {});
    // Asks for one picture (the image picker).
    void pickImage(const QString& title, QObject* context, Answer answer);
    const QString& title() const { return m_title; }
    QStringList nameFilters() const;

    // The dialog's answers.
    Q_INVOKABLE void choose(const QUrl& file);
    Q_INVOKABLE void cancel();

    // Tests and scripted runs: every question is answered by this instead of the dialog
    // (nothing: cancelled). An empty function restores the dialog.
    void setAutomaticAnswer(std::function<std::optional<QString>()> answer);

signals:
    // The window opens its dialog.
    void requested();

private:
    // Only instance(): QML would otherwise make an instance of its own, whose dialog no
    // question ever reaches.
    FilePicker() = default;
    void answer(const std::optional<QString>& path);

    QString m_title;
    QStringList m_nameFilters;
    QPointer<QObject> m_context;
    Answer m_answer;
    std::function<std::optional<QString>()> m_automatic;
};

} // namespace qemi
