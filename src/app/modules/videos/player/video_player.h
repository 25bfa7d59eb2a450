#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QUrl>
#include <atomic>
#include <qqmlintegration.h>

struct mpv_handle;
struct mpv_event;

namespace qemi {

class VideoController;

}
Q_MOC_INCLUDE("app/modules/videos/player/video_controller.h")
namespace qemi {

// One media player on libmpv, driven only through mpv's asynchronous API on the UI thread:
// commands and property writes are queued to the player core and their results come back as
// events, which mpv's wake-up callback has delivered on the UI event loop. Nothing here waits
// for the core.
//
// The picture is drawn by the player's VideoController (libmpv's render API), shown by
// VideoSurface items.
class VideoPlayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the home controller")
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    // Seconds; the last position the player reported.
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    // 0 to 100.
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(double rate READ rate WRITE setRate NOTIFY rateChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged)
    // The picture's display size; empty until a video track is shown.
    Q_PROPERTY(QSize videoSize READ videoSize NOTIFY videoSizeChanged)
    // The render side, once made (the home controller makes it when it is ready).
    Q_PROPERTY(qemi::VideoController* videoController READ existingVideoController NOTIFY
                   videoControllerChanged)

public:
    struct Configuration {
        QString title;
        // libmpv's log level for its messages: "error", "info", ...
        QString logLevel;
    };
    explicit VideoPlayer(const Configuration& configuration, QObject* parent = nullptr);
    ~VideoPlayer() override;

    // Opens url, starting playback at once when play is true, paused on its first frame
    // otherwise. opened() or openFailed() tells the outcome. The player is never given a
    // request header: the media relay (MediaOpener) chooses them for each request it makes.
    void open(const QUrl& url, bool play);
    // Unloads the media; the player stays usable.
    Q_INVOKABLE void stop();

    Q_INVOKABLE void playOrPause();
    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void seek(double seconds);
    // Where the file being opened starts, in seconds, when told before it loads (right after
    // open()); ignored otherwise. The player starts there, so nothing before it is played.
    void setNextStart(double seconds);
    // The 10-second buttons: the jump is made from the next position the player reports (none
    // arrives while paused, so the jump waits for playback). One press makes one jump.
    Q_INVOKABLE void rewind();
    Q_INVOKABLE void forward();

    bool playing() const { return m_loaded && !m_paused; }
    double position() const { return m_position; }
    double duration() const { return m_duration; }
    double volume() const { return m_volume; }
    void setVolume(double volume);
    double rate() const { return m_rate; }
    void setRate(double rate);
    bool isLoaded() const { return m_loaded; }
    QSize videoSize() const { return m_videoSize; }
    const Configuration& configuration() const { return m_configuration; }

    // A position report, as the player's event handler receives it (tests feed reports with it).
    void applyPosition(double seconds);

    // The player's core, made on first use (the first opening or picture): libmpv is loaded
    // only once a screen needs a player. Null when libmpv cannot make one.
    mpv_handle* handle();
    // The render side of this player; one per player, made on first use.
    VideoController* videoController();
    VideoController* existingVideoController() const;

signals:
    void playingChanged();
    void positionChanged();
    void durationChanged();
    void volumeChanged();
    void rateChanged();
    void loadedChanged();
    void videoSizeChanged();
    void videoControllerChanged();
    void opened();
    void openFailed(const QString& error);

private:
    enum class Jump { None, Back, Forward };
    enum Request : quint64 { SetPause = 2, LoadFile = 3, Other = 4, SetStart = 5 };

    Q_INVOKABLE void drainEvents();
    void handleEvent(const mpv_event& event);
    void onPropertyChange(const mpv_event& event);
    void onRequestReply(quint64 tag, int error);
    void setLoaded(bool loaded);
    void setPaused(bool paused);
    void command(const QList<QByteArray>& args, quint64 tag = Other);
    void setFlag(const char* name, bool value, quint64 tag = Other);
    void setDouble(const char* name, double value);
    void makeCore();
    quint64 tagged(Request r) const { return (m_openGeneration << 4) | r; }

    Configuration m_configuration;
    mpv_handle* m_mpv = nullptr;
    bool m_coreMade = false;
    QPointer<VideoController> m_controller;
    std::atomic<bool> m_drainQueued{false};
    bool m_loaded = false;
    bool m_paused = true;
    double m_position = 0;
    double m_duration = 0;
    double m_volume = 100;
    double m_rate = 1;
    QSize m_videoSize;
    Jump m_jump = Jump::None;
    // Each open() starts a generation; replies of an earlier one are ignored.
    quint64 m_openGeneration = 0;
    int m_pendingBeforeLoad = 0;
    QByteArray m_pendingUrl;
};

} // namespace qemi
