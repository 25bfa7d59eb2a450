#pragma once

#include "app/core/controller.h"
#include "app/data/models/user_files_model.h"
#include "app/modules/documents/controllers/file_list_model.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <optional>
#include <qqmlintegration.h>

namespace qemi {

class DioReply;

// The student's own files: the list the portal keeps, and downloads of them into the Documents
// folder by the one save rule, each ending in a toast and, 3 seconds later, a fresh list. The
// list is fetched again each time the section is shown again (never two fetches at once); the
// rows received before stay on screen while it loads.
//
// Only one download is tracked for display (downloadingFileId): a second one started while one
// runs moves the indicator to its row, and whichever finishes first clears it.
class FilesController : public qemi::Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("found through the registry")
    // A list fetch is on its way.
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY updated)
    Q_PROPERTY(bool isDownloading READ isDownloading NOTIFY updated)
    Q_PROPERTY(double downloadingFileId READ downloadingFileIdValue NOTIFY updated)
    // Whether a list was received (false after a failed fetch).
    Q_PROPERTY(bool hasFiles READ hasFiles NOTIFY filesChanged)
    // The rows, one per file in the received order. Changes only with a new list, so the rows
    // stay while a download runs.
    Q_PROPERTY(qemi::FileListModel* files READ fileList CONSTANT)
    Q_PROPERTY(QString documentsPath READ documentsPath NOTIFY updated)

public:
    static constexpr int kRefreshDelayMs = 3000;
    static const QString kDownloaded;
    static const QString kNotDownloaded;

    explicit FilesController(QObject* parent = nullptr);
    ~FilesController() override;

    // Finds the Documents folder.
    void onInit() override;
    // Fetches the list.
    void onReady() override;

    Q_INVOKABLE void fetchUserFiles();
    // The row's "Download": starts downloadFileWindows and returns at once.
    Q_INVOKABLE void downloadFiles(qint64 id, const QString& downloadToken, const QString& fileName,
                                   const QString& type);
    // One download into the Documents folder; downloaded(id, path) or downloadFailed(id) tells
    // the outcome.
    void downloadFileWindows(qint64 id, const QString& downloadToken, const QString& fileName,
                             const QString& type);

    // The Documents folder; a download that arrives before it is known waits for it.
    void setDocumentsPath(const QString& path);

    bool isLoading() const { return m_isLoading; }
    bool isDownloading() const { return m_isDownloading; }
    qint64 downloadingFileId() const { return m_downloadingFileId; }
    double downloadingFileIdValue() const { return static_cast<double>(m_downloadingFileId); }
    bool hasFiles() const { return m_userFiles.has_value(); }
    const std::optional<UserFiles>& userFiles() const { return m_userFiles; }
    FileListModel* fileList() { return &m_fileList; }
    QString documentsPath() const { return m_documentsPath; }

    // The date cell's text: "12 Feb 24" for a date the portal wrote in ISO 8601 (with or without
    // a time), the text as written otherwise, empty when there is none.
    static QString dateText(const std::optional<QString>& date);

signals:
    void filesChanged();
    void fetched(bool ok);
    void downloaded(qint64 id, const QString& path);
    void downloadFailed(qint64 id);

private:
    struct PendingSave {
        qint64 id = 0;
        QString fileName;
        QString type;
        QByteArray bytes;
    };
    void save(const PendingSave& pending);
    void finishDownload(qint64 id, const QString& path, const QString& error, const QString& where);
    void endSession();
    // Starts the download the search asked for, once the list is loaded.
    void downloadRequested();

    bool m_isLoading = false;
    bool m_isDownloading = false;
    qint64 m_downloadingFileId = 0;
    std::optional<UserFiles> m_userFiles;
    FileListModel m_fileList;
    QString m_documentsPath;
    QList<PendingSave> m_waitingForFolder;
    QPointer<DioReply> m_listReply;
    QList<QPointer<DioReply>> m_downloads;
    quint64 m_generation = 0;
};

} // namespace qemi
