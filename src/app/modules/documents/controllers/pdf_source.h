#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <memory>
#include <qqmlintegration.h>

class QTemporaryFile;

namespace qemi {

class GuardedGet;

// A course-notes PDF made ready for the PDF view, which opens only local files: the document at
// address is fetched without the session's headers (the address is the portal's data, and the
// viewer sends none) into a private temporary file that lives as long as this object, and is
// Ready only once the PDF renderer can open it. A new address replaces the old document.
//
//   PdfSource { id: source; address: controller.selectedFilePath }
//   PdfDocument { source: source.localFile }
class PdfSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl address READ address WRITE setAddress NOTIFY addressChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    // The local copy once Ready (empty otherwise).
    Q_PROPERTY(QUrl localFile READ localFile NOTIFY statusChanged)
    Q_PROPERTY(double bytesReceived READ bytesReceived NOTIFY progressChanged)
    // -1 while the size is not known.
    Q_PROPERTY(double bytesTotal READ bytesTotal NOTIFY progressChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY statusChanged)

public:
    enum Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    explicit PdfSource(QObject* parent = nullptr);
    ~PdfSource() override;

    QUrl address() const { return m_address; }
    void setAddress(const QUrl& address);
    Status status() const { return m_status; }
    QUrl localFile() const { return m_localFile; }
    double bytesReceived() const { return static_cast<double>(m_received); }
    double bytesTotal() const { return static_cast<double>(m_total); }
    QString errorText() const { return m_errorText; }

signals:
    void addressChanged();
    void statusChanged();
    void progressChanged();

private:
    void load();
    void finish(Status status, const QString& errorText = {});

    // The largest document read, as for the API client's raw answers.
    static constexpr qint64 kMaxBytes = 512LL * 1024 * 1024;

    QUrl m_address;
    Status m_status = Null;
    QUrl m_localFile;
    qint64 m_received = 0;
    qint64 m_total = -1;
    QString m_errorText;
    std::shared_ptr<QTemporaryFile> m_file;
    QPointer<GuardedGet> m_get;
};

} // namespace qemi
