#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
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
    // What the question asked is about: the dialog's title, its filters ("All files (*)" unless
    // the asker narrowed it) and the folder it opens in. The window reads them as it opens the
    // dialog, after requested().
    Q_PROPERTY(QString title READ title NOTIFY requested)
    Q_PROPERTY(QStringList nameFilters READ nameFilters NOTIFY requested)
    Q_PROPERTY(QUrl folder READ folder NOTIFY requested)
public:
    using Answer = std::function<void(const std::optional<QString>& path)>;

    // What a file is chosen for: each remembers the folder it was last chosen from.
    enum class Purpose { HandIn, MessageAttachment, FeedbackAttachment, Picture };

    // The toast when the dialog cannot be opened.
    static constexpr const char* kUnavailableText = "The file chooser could not be opened.";
    // Qt Quick's own file dialog, which Qt loads from its resources when it opens one.
    static constexpr const char* kQuickDialogImplementation =
        "qrc:/qt-project.org/imports/QtQuick/Dialogs/quickimpl/qml/FileDialog.qml";

    static FilePicker& instance();
    static FilePicker* create(QQmlEngine* engine, QJSEngine*);

    // Asks; answer runs later, unless context is destroyed first. nameFilters narrow the files
    // the dialog offers ("Images (*.png *.jpg)"); none: any file.
    void pick(Purpose purpose, const QString& title, QObject* context, Answer answer,
              const QStringList& nameFilters = {});
    // Asks for one picture (the image picker).
    void pickImage(const QString& title, QObject* context, Answer answer);
    const QString& title() const { return m_title; }
    QStringList nameFilters() const;
    QUrl folder() const { return QUrl::fromLocalFile(folderFor(m_purpose)); }

    // Where the dialog opens for a purpose: the folder a file was last chosen from for it in this
    // session, else the Documents folder, else the home folder (never the working directory).
    QString folderFor(Purpose purpose) const;
    // Whether the student chose this file (by its local path) in this session: the only local
    // files the program shows (a picked profile picture, say); addresses from the portal's data
    // never name one.
    bool wasChosen(const QString& path) const;
    // The session's end: the files chosen and the folders chosen from are forgotten.
    void forgetChoices();

    // The dialog's answers.
    Q_INVOKABLE void choose(const QUrl& file);
    Q_INVOKABLE void cancel();

    // Tests and scripted runs: every question is answered by this instead of the dialog
    // (nothing: cancelled). An empty function restores the dialog.
    void setAutomaticAnswer(std::function<std::optional<QString>()> answer);

signals:
    // The window opens its dialog.
    void requested();
    // The dialog could not be opened (the question is dropped; its asker hears nothing).
    void unavailable(const QString& text);

private:
    // Only instance(): QML would otherwise make an instance of its own, whose dialog no
    // question ever reaches.
    FilePicker();
    void answer(const std::optional<QString>& path);
    // Whether the window's dialog can open: Qt Quick's own loads its implementation, which
    // imports QML modules at run time; errors says why not.
    bool dialogLoads(QString* errors);

    QString m_title;
    QStringList m_nameFilters;
    Purpose m_purpose = Purpose::HandIn;
    QHash<int, QString> m_chosenFolders; // by Purpose
    QSet<QString> m_chosenFiles;         // cleaned absolute paths
    QPointer<QObject> m_context;
    Answer m_answer;
    std::function<std::optional<QString>()> m_automatic;
    QPointer<QQmlEngine> m_engine;
    QPointer<QQmlEngine> m_loadedIn; // the engine whose dialog implementation loaded
};

} // namespace qemi
