/*
 * Fetches an update feed, picks its highest version and, when that is newer than the running
 * application, stores the offer and announces it; download() later works from that stored offer.
 * Results arrive in callbacks bound to this object, which move the download state on and remove
 * the folder when a run is cancelled, fails or is refused. State and progress change through
 * setters that signal only on a real change, so views can follow the properties alone.
 */
#include "app/platform/updater.h"

#include "app/common/download/download_manager.h"
#include "app/common/download/save_rule.h"
#include "app/common/rest/guarded_get.h"
#include "app/common/util/app_settings.h"
#include "app/platform/installer_launcher.h"
#include "app/platform/platform_logging.h"
#include "app/platform/update_signature.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QVersionNumber>
#include <QXmlStreamReader>
#include <algorithm>

namespace qemi {

Updater& Updater::instance() {
    // Allocated on first use and never deleted, so it takes no part in static destruction at exit.
    static Updater* updater = new Updater;
    return *updater;
}

Updater* Updater::create(QQmlEngine*, QJSEngine*) {
    // Without C++ ownership the QML engine would delete the object along with itself, and
    // instance() would return a dangling reference.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

int Updater::compareVersions(const QString& a, const QString& b) {
    // Segments compare as numbers, so 1.10 ranks above 1.9; normalized() drops trailing zeros, so
    // 1.2 and 1.2.0 are equal.
    return QVersionNumber::compare(QVersionNumber::fromString(a).normalized(),
                                   QVersionNumber::fromString(b).normalized());
}

Updater::FeedItem Updater::newestItem(const QByteArray& xml) {
    FeedItem newest;
    QXmlStreamReader reader(xml);
    FeedItem current;
    // True between an item's start and end tags, which keeps the channel's own description out of
    // the notes.
    bool inItem = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == QLatin1String("item")) {
                current = {};
                inItem = true;
            } else if (inItem && reader.name() == QLatin1String("description") &&
                       reader.namespaceUri().isEmpty()) {
                // readElementText() raises a parse error on child elements, so HTML notes have to
                // be escaped or in CDATA; otherwise the whole feed is dropped below.
                current.notes = reader.readElementText().trimmed();
            } else if (reader.name() == QLatin1String("enclosure")) {
                const auto attrs = reader.attributes();
                for (const auto& attr : attrs) {
                    // The attribute only fills a version that is still empty, while a version
                    // element overwrites it, so the element wins whichever comes first. Names are
                    // compared without their namespace prefix.
                    if (attr.name() == QLatin1String("version") && current.version.isEmpty()) {
                        current.version = attr.value().toString();
                    } else if (attr.name() == QLatin1String("edSignature")) {
                        current.edSignature = attr.value().toLatin1();
                    }
                }
                current.url = QUrl(attrs.value(QLatin1String("url")).toString());
            } else if (reader.name() == QLatin1String("version")) {
                current.version = reader.readElementText().trimmed();
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("item")) {
            inItem = false;
            // Feed order does not matter: of 1.9, 1.10 and 1.2 the second is kept. On a tie the
            // earlier item stays, and items without a version are skipped.
            if (!current.version.isEmpty() &&
                (newest.version.isEmpty() ||
                 compareVersions(current.version, newest.version) > 0)) {
                newest = current;
            }
        }
    }
    // An error anywhere discards the items already read, so a truncated feed offers nothing.
    if (reader.hasError()) {
        qCDebug(lcUpdater) << "update feed unreadable:" << reader.errorString();
        return {};
    }
    return newest;
}

void Updater::checkForUpdatesInBackground() {
    if (!m_feedUrl.isValid() || m_feedUrl.isEmpty()) {
        return;
    }
    QString why;
    if (!GuardedGet::allows(m_feedUrl, false, &why)) {
        qCWarning(lcUpdater).noquote() << "update feed not fetched:" << why;
        // Queued so that the signal comes after this call has returned, giving the caller time to
        // connect.
        QMetaObject::invokeMethod(this, &Updater::checkFinished, Qt::QueuedConnection);
        return;
    }
    // The feed goes through the request policy: https (or a loopback host), every redirect
    // checked; no credentials.
    GuardedGet::Options options;
    options.maxBytes = kMaxFeedBytes;
    GuardedGet* get = GuardedGet::start(m_feedUrl, std::move(options), this);
    connect(get, &GuardedGet::finished, this, [this, get]() {
        if (!get->ok()) {
            qCDebug(lcUpdater) << "update check failed:" << get->status() << get->errorText();
            emit checkFinished();
            return;
        }
        const FeedItem item = newestItem(get->body());
        if (!item.version.isEmpty() &&
            compareVersions(item.version, QCoreApplication::applicationVersion()) > 0) {
            QString refusal;
            // A refused address leaves any stored offer as it was and sends no updateAvailable,
            // but the check still finishes.
            if (GuardedGet::allows(item.url, false, &refusal)) {
                // The whole offer is stored before the signal, because views read these properties
                // again when it fires.
                m_availableVersion = item.version;
                m_downloadUrl = item.url;
                m_edSignature = item.edSignature;
                m_releaseNotes = plainNotes(item.notes);
                emit updateAvailable();
            } else {
                qCWarning(lcUpdater).noquote()
                    << "the update feed offers a download that is not opened:" << refusal;
            }
        }
        emit checkFinished();
    });
}

QString Updater::plainNotes(const QString& notes) {
    if (notes.isEmpty()) {
        return {};
    }
    // Read as rich text only to take its words: no resource of the notes is ever loaded.
    QTextDocument document;
    document.setHtml(notes);
    QStringList lines;
    // Each text block becomes one line and blank blocks are skipped: a paragraph "Fixes" followed
    // by a list item "Login" gives "Fixes" and, below it, "Login" with a bullet.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text().simplified();
        if (text.isEmpty()) {
            continue;
        }
        lines.append(block.textList() ? QStringLiteral("\u2022 ") + text : text);
    }
    return lines.join(QLatin1Char('\n'));
}

void Updater::setState(DownloadState state) {
    if (state == m_state) {
        return;
    }
    m_state = state;
    emit downloadStateChanged();
}

void Updater::setProgress(double progress) {
    // qFuzzyCompare() is unreliable near zero; adding 2 moves the range -1 to 1 up to 1 to 3.
    if (qFuzzyCompare(progress + 2, m_progress + 2)) {
        return;
    }
    m_progress = progress;
    emit downloadProgressChanged();
}

void Updater::download() {
    // A running download blocks a second one, but a Failed or Saved state does not, so the user
    // can try again.
    if (m_download || m_availableVersion.isEmpty()) {
        return;
    }
    m_savedPath.clear();
    QString why;
    if (!GuardedGet::allows(m_downloadUrl, false, &why)) {
        qCWarning(lcUpdater).noquote() << "the update is not downloaded:" << why;
        fail(QString::fromLatin1(kDownloadFailed));
        return;
    }
    const SaveName name = DownloadManager::nameFromAddress(m_downloadUrl);
    // Checked by name before a folder is made, so a refusal leaves nothing on disk.
    if (!InstallerLauncher::accepts(name.fileName())) {
        qCWarning(lcUpdater).noquote() << "the update offers no installer:" << name.fileName();
        fail(QString::fromLatin1(kNotAnInstaller));
        return;
    }
    // A folder of its own that only this user can read, kept after the program ends (the
    // installer runs from it, or the student takes the file from it).
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("qemi-update-XXXXXX")));
    if (!folder.isValid()) {
        qCWarning(lcUpdater).noquote() << "no folder for the update:" << folder.errorString();
        fail(QString::fromLatin1(kDownloadFailed));
        return;
    }
    // The folder object goes out of scope when this function returns, while the download still
    // writes there. From here on the result callback removes the folder by its path.
    folder.setAutoRemove(false);
    const QString folderPath = folder.path();
    // Reset before the state changes, so a view entering Downloading does not see the previous
    // run's progress.
    setProgress(-1);
    setState(Downloading);
    Download* download = DownloadManager().download(m_downloadUrl, folderPath, name);
    m_download = download;
    connect(download, &Download::progress, this, [this](qint64 received, qint64 total) {
        // 512 of 2048 bytes gives 0.25; the clamp holds the value at 1 if more arrives than was
        // announced.
        setProgress(total > 0 ? std::clamp(double(received) / double(total), 0.0, 1.0) : -1.0);
    });
    download->then(this, [this, folderPath](const Download::Result& result) {
        // Cleared before any state signal, so a slot reacting to one can call download() again.
        m_download = nullptr;
        // Tested before ok, so that a cancelled run ends in Idle and not in Failed.
        if (result.cancelled) {
            QDir(folderPath).removeRecursively();
            setProgress(-1);
            setState(Idle);
            return;
        }
        if (!result.ok) {
            qCDebug(lcUpdater).noquote() << "update download failed:" << result.errorText;
            QDir(folderPath).removeRecursively();
            fail(QString::fromLatin1(kDownloadFailed));
            return;
        }
        // The check comes before the path is published or the file started; a refused installer
        // goes together with its folder.
        if (!verified(result.path)) {
            QDir(folderPath).removeRecursively();
            fail(QString::fromLatin1(kNotVerified));
            return;
        }
        setProgress(1);
        m_savedPath = result.path;
        qCDebug(lcUpdater).noquote() << "update saved:" << result.path;
        // Set before the launch steps: if marking or starting fails, the file remains and
        // savedPath still tells the user where it is.
        setState(Saved);
        if (!InstallerLauncher::startsInstallers()) {
            return;
        }
        if (!InstallerLauncher::markFromTheWeb(result.path, m_downloadUrl)) {
            qCWarning(lcUpdater) << "the installer could not be marked as downloaded; not started";
            return;
        }
        // The installer replaces the running program: it is started and the program leaves.
        if (InstallerLauncher::start(result.path)) {
            QCoreApplication::quit();
        }
    });
}

bool Updater::verified(const QString& path) const {
    const QByteArray key = AppSettings::instance().updatePublicKey().toLatin1();
    if (key.isEmpty()) {
        return true; // no key configured: installers are not checked
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcUpdater).noquote() << "the installer cannot be read:" << file.errorString();
        return false;
    }
    QString why;
    // Ed25519 takes its data in one piece, so the whole file is read into memory. Once a key is
    // set, an offer without a signature is refused too.
    if (!UpdateSignature::verifies(file.readAll(), m_edSignature, key, &why)) {
        qCWarning(lcUpdater).noquote() << "the installer is refused:" << why;
        return false;
    }
    return true;
}

void Updater::fail(const QString& text) {
    // The text goes first, because views read failureText when the state's signal fires.
    m_failureText = text;
    setState(Failed);
}

void Updater::cancelDownload() {
    if (m_download) {
        // Removing the folder and returning to Idle are left to the result callback in download().
        m_download->abort();
    }
}

} // namespace qemi
