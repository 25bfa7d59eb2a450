/*
 * Holds one pending file question and carries it from the asking feature to the window's dialog
 * and back. pick() stores the question and emits requested(); the dialog then calls choose() or
 * cancel(), and both end in answer(), which runs the asker's callback. An automatic answer skips
 * the dialog but ends in answer() too. Chosen files and folders are remembered until
 * Session::ended clears them. Qt Quick's own dialog also needs the engine that create() records.
 */
#include "app/platform/file_picker.h"

#include "app/common/session/session.h"
#include "app/platform/file_dialog_choice.h"
#include "app/platform/platform_logging.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStandardPaths>

namespace qemi {

FilePicker::FilePicker() {
    connect(&Session::instance(), &Session::ended, this, &FilePicker::forgetChoices);
}

FilePicker& FilePicker::instance() {
    static FilePicker picker;
    return picker;
}

FilePicker* FilePicker::create(QQmlEngine* engine, QJSEngine*) {
    // The picker is a static object; without this the QML engine could take ownership of it and
    // try to delete it.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    instance().m_engine = engine;
    return &instance();
}

void FilePicker::pick(Purpose purpose, const QString& title, QObject* context, Answer answer,
                      const QStringList& nameFilters) {
    // Everything is stored before requested() is emitted, because the window reads the title,
    // filters and folder in response to it.
    m_purpose = purpose;
    m_title = title;
    m_nameFilters = nameFilters;
    m_context = context;
    m_answer = std::move(answer);
    // The automatic function runs right here, while the lambda is being built; only the delivery
    // of its result waits for the event loop.
    if (m_automatic) {
        // Answered from the event loop, as the dialog would.
        QMetaObject::invokeMethod(
            this, [this, path = m_automatic()]() { this->answer(path); }, Qt::QueuedConnection);
        return;
    }
    QString errors;
    if (!dialogLoads(&errors)) {
        // Qt Quick's dialog without its implementation would end the program (Qt 6.4 reads the
        // selection of the dialog it failed to make): the question is dropped instead, and what
        // the asker holds stays as it was.
        qCWarning(lcFilePicker).noquote() << "the file dialog could not be loaded:" << errors;
        // Cleared before the signal, so that a handler of unavailable() can call pick() without
        // its new question being wiped.
        m_answer = {};
        m_context = nullptr;
        emit unavailable(QString::fromLatin1(kUnavailableText));
        return;
    }
    if (fileDialogKind() == FileDialogKind::DesktopPortal) {
        takeInPortalAnswers();
        // Opened from the event loop, after the portal theme has taken in what was read.
        QMetaObject::invokeMethod(this, &FilePicker::requested, Qt::QueuedConnection);
        return;
    }
    emit requested();
}

void FilePicker::pickImage(const QString& title, QObject* context, Answer answer) {
    pick(Purpose::Picture, title, context, std::move(answer),
         {QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp)")});
}

QStringList FilePicker::nameFilters() const {
    return m_nameFilters.isEmpty() ? QStringList{QStringLiteral("All files (*)")} : m_nameFilters;
}

QString FilePicker::folderFor(Purpose purpose) const {
    const QString chosen = m_chosenFolders.value(static_cast<int>(purpose));
    // A remembered folder may have been deleted or unmounted since, so it is checked on each use
    // and passed over if it is gone.
    if (!chosen.isEmpty() && QFileInfo(chosen).isDir()) {
        return chosen;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) {
        return documents;
    }
    return QDir::homePath();
}

void FilePicker::forgetChoices() {
    m_chosenFolders.clear();
    m_chosenFiles.clear();
}

// Compares paths in the same cleaned form that answer() stores: /home/a/../b/x.png matches
// /home/b/x.png. This works on the text only, so a symbolic link and its target count as different
// files.
bool FilePicker::wasChosen(const QString& path) const {
    return !path.isEmpty() &&
           m_chosenFiles.contains(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

void FilePicker::choose(const QUrl& file) {
    // An address that is not a local file is answered like a cancel and leaves the remembered
    // folder unchanged.
    if (!file.isLocalFile()) {
        answer(std::nullopt);
        return;
    }
    const QString path = file.toLocalFile();
    // Recorded before answer(), whose callback may call pick() for another purpose and so change
    // m_purpose.
    m_chosenFolders.insert(static_cast<int>(m_purpose), QFileInfo(path).absolutePath());
    answer(path);
}

void FilePicker::cancel() {
    answer(std::nullopt);
}

void FilePicker::setAutomaticAnswer(std::function<std::optional<QString>()> answer) {
    m_automatic = std::move(answer);
}

void FilePicker::answer(const std::optional<QString>& path) {
    if (path && !path->isEmpty()) {
        // Added before the callback runs, so wasChosen() is already true for this path inside it.
        m_chosenFiles.insert(QDir::cleanPath(QFileInfo(*path).absoluteFilePath()));
    }
    // The question is taken out before its callback runs: the callback may call pick() again, and
    // that new question must survive. A second answer to the same question finds an empty function
    // and does nothing.
    const Answer fn = std::exchange(m_answer, {});
    const QPointer<QObject> context = std::exchange(m_context, nullptr);
    if (fn && context) {
        fn(path);
    }
}

bool FilePicker::dialogLoads(QString* errors) {
    if (fileDialogKind() == FileDialogKind::DesktopPortal ||
        fileDialogKind() == FileDialogKind::System) {
        return true; // the dialog comes from outside Qt Quick
    }
    if (!m_engine) {
        *errors = QStringLiteral("no window asked for the dialog");
        return false;
    }
    // A success is remembered per engine; a different engine is probed anew.
    if (m_loadedIn == m_engine) {
        return true;
    }
    // The dialogs' module brings the implementation's resources with its library.
    QQmlComponent dialogs(m_engine);
    dialogs.setData("import QtQml\nimport QtQuick.Dialogs\nQtObject {}\n",
                    QUrl(QStringLiteral("qrc:/qemi/file_dialog_probe.qml")));
    // Loaded synchronously because isReady() is checked right below, where a load still in
    // progress would count as a failure.
    QQmlComponent implementation(m_engine, QUrl(QString::fromLatin1(kQuickDialogImplementation)),
                                 QQmlComponent::PreferSynchronous);
    if (!dialogs.isReady() || !implementation.isReady()) {
        *errors = (dialogs.errorString() + implementation.errorString()).trimmed();
        return false;
    }
    // Reached only on success, so after a failure the next pick() probes again.
    m_loadedIn = m_engine;
    return true;
}

} // namespace qemi
