#include "app/modules/videos/player/video_player.h"

#include "app/common/rest/guarded_get.h"
#include "app/common/rest/trust_store.h"
#include "app/modules/videos/player/seek_rules.h"
#include "app/modules/videos/player/video_controller.h"

#include "app/common/util/media_library.h"
#include "app/modules/videos/player/videos_logging.h"
#include <QMetaObject>
#include <mpv/client.h>

namespace qemi {
namespace {

// Properties observed, by their reply id.
enum Observed : quint64 { Pause = 1, TimePos, Duration, Volume, Speed, Width, Height };

void setOption(mpv_handle* mpv, const char* name, const QByteArray& value) {
    const int error = mpvApi().set_option_string(mpv, name, value.constData());
    if (error < 0) {
        qCWarning(lcPlayer) << "libmpv refused the option" << name << mpvApi().error_string(error);
    }
}

} // namespace

VideoPlayer::VideoPlayer(const Configuration& configuration, QObject* parent)
    : QObject(parent), m_configuration(configuration) {}

mpv_handle* VideoPlayer::handle() {
    if (!m_coreMade) {
        m_coreMade = true;
        makeCore();
    }
    return m_mpv;
}

void VideoPlayer::makeCore() {
    const Configuration& configuration = m_configuration;
    m_mpv = mpvApi().create();
    if (!m_mpv) {
        qCCritical(lcPlayer) << "libmpv could not create a player";
        return;
    }
    setOption(m_mpv, "title", configuration.title.toUtf8());
    // The picture goes through the render API only; no window, keys or scripts of mpv's own.
    setOption(m_mpv, "vo", "libmpv");
    setOption(m_mpv, "hwdec", "no");
    setOption(m_mpv, "idle", "yes");
    setOption(m_mpv, "keep-open", "yes");
    setOption(m_mpv, "input-default-bindings", "no");
    setOption(m_mpv, "input-vo-keyboard", "no");
    setOption(m_mpv, "osc", "no");
    setOption(m_mpv, "ytdl", "no");
    setOption(m_mpv, "load-scripts", "no");
    setOption(m_mpv, "load-stats-overlay", "no");
    setOption(m_mpv, "load-osd-console", "no");
    setOption(m_mpv, "load-auto-profiles", "no");
    setOption(m_mpv, "config", "no");
    setOption(m_mpv, "terminal", "no");
    // What streaming a lecture needs: about two minutes ahead at a lecture's bit rate, and enough
    // behind for the rewind button (mpv's own defaults keep 150 MiB ahead and 50 MiB behind).
    setOption(m_mpv, "demuxer-max-bytes", "32MiB");
    setOption(m_mpv, "demuxer-max-back-bytes", "8MiB");
    // Certificates are verified as the API client verifies them (libmpv does not by default),
    // against the same CAs: the system's, plus the extra CA of the settings when one is given.
    setOption(m_mpv, "tls-verify", "yes");
    if (const QString bundle = TrustStore::caBundleFile(); !bundle.isEmpty()) {
        setOption(m_mpv, "tls-ca-file", bundle.toUtf8());
    }
    // The desktop's sound servers, without SDL and JACK: two players probing SDL's audio at once
    // (no sound device, both starting) crash inside SDL, and JACK's client library can hang the
    // player's thread for good when no JACK server runs (it waits on its own message thread),
    // which then also blocks the window when the player goes. Without any device the sound goes
    // nowhere and the picture keeps its clock.
    setOption(m_mpv, "ao", "pipewire,pulse,alsa,null");
    // The software renderer scales as mpv's own window output does by default (bilinear), not
    // with its costlier default of lanczos.
    setOption(m_mpv, "zimg-scaler", "bilinear");
    setOption(m_mpv, "sws-scaler", "bilinear");
    const int error = mpvApi().initialize(m_mpv);
    if (error < 0) {
        qCCritical(lcPlayer) << "libmpv could not start a player:" << mpvApi().error_string(error);
        mpvApi().terminate_destroy(m_mpv);
        m_mpv = nullptr;
        return;
    }
    mpvApi().request_log_messages(m_mpv, configuration.logLevel.toUtf8().constData());
    mpvApi().observe_property(m_mpv, Pause, "pause", MPV_FORMAT_FLAG);
    mpvApi().observe_property(m_mpv, TimePos, "time-pos", MPV_FORMAT_DOUBLE);
    mpvApi().observe_property(m_mpv, Duration, "duration", MPV_FORMAT_DOUBLE);
    mpvApi().observe_property(m_mpv, Volume, "volume", MPV_FORMAT_DOUBLE);
    mpvApi().observe_property(m_mpv, Speed, "speed", MPV_FORMAT_DOUBLE);
    mpvApi().observe_property(m_mpv, Width, "dwidth", MPV_FORMAT_INT64);
    mpvApi().observe_property(m_mpv, Height, "dheight", MPV_FORMAT_INT64);
    mpvApi().set_wakeup_callback(
        m_mpv,
        [](void* self) {
            // Called on one of mpv's threads: hand over to the UI loop, once per batch.
            auto* player = static_cast<VideoPlayer*>(self);
            if (!player->m_drainQueued.exchange(true)) {
                QMetaObject::invokeMethod(player, "drainEvents", Qt::QueuedConnection);
            }
        },
        this);
    // What was set before the player was needed.
    if (m_volume != 100) {
        setDouble("volume", m_volume);
    }
    if (m_rate != 1) {
        setDouble("speed", m_rate);
    }
}

VideoPlayer::~VideoPlayer() {
    if (!m_mpv) {
        return;
    }
    mpvApi().set_wakeup_callback(m_mpv, nullptr, nullptr);
    // Every render context goes before the core it belongs to: the software one here; an OpenGL
    // one (GlVideoSurface) is freed on the render thread by its renderer, which holds a handle of
    // its own on the core until then. The core quits now and is destroyed when the last handle
    // lets go; waiting for that here (mpv_terminate_destroy) could wait on the render thread.
    delete m_controller.data();
    const char* quit[] = {"quit", nullptr};
    mpvApi().command(m_mpv, quit);
    mpvApi().destroy(m_mpv);
}

VideoController* VideoPlayer::videoController() {
    if (!m_controller && handle()) {
        m_controller = new VideoController(this);
        emit videoControllerChanged();
    }
    return m_controller;
}

VideoController* VideoPlayer::existingVideoController() const {
    return m_controller;
}

void VideoPlayer::open(const QUrl& url, bool play) {
    if (!handle()) {
        emit openFailed(QStringLiteral("the player is not available"));
        return;
    }
    ++m_openGeneration;
    m_jump = Jump::None;
    // Only https, or plain http to a loopback host: never a local file, a generated source
    // ("lavfi:", "av:"), an edit list or another of the player's own protocols.
    QString why;
    if (!GuardedGet::allows(url, false, &why)) {
        qCWarning(lcPlayer).noquote() << "media address refused:" << why;
        const quint64 generation = m_openGeneration;
        QMetaObject::invokeMethod(
            this,
            [this, generation, why] {
                if (generation == m_openGeneration) {
                    emit openFailed(why);
                }
            },
            Qt::QueuedConnection);
        return;
    }
    m_pendingUrl = url.toString(QUrl::FullyEncoded).toUtf8();

    // The pause flag is written first; the file is loaded once the write has been acknowledged
    // (asynchronous requests may otherwise run in any order).
    m_pendingBeforeLoad = 1;
    setPaused(!play);
    setFlag("pause", !play, tagged(SetPause));
}

void VideoPlayer::setNextStart(double seconds) {
    if (seconds <= 0 || m_pendingBeforeLoad == 0) {
        return; // no opening under way: its file may already be loading
    }
    // The opening under way loads its file once this is acknowledged too.
    ++m_pendingBeforeLoad;
    command({"set", "start", QByteArray::number(seconds, 'f', 3)}, tagged(SetStart));
}

void VideoPlayer::stop() {
    ++m_openGeneration;
    m_jump = Jump::None;
    m_pendingBeforeLoad = 0;
    command({"stop"});
    setLoaded(false);
    applyPosition(0);
}

void VideoPlayer::playOrPause() {
    if (m_paused) {
        play();
    } else {
        pause();
    }
}

// The state changes at once (so that a second toggle right after the first undoes it); the
// player's own report confirms it later.
void VideoPlayer::play() {
    setPaused(false);
    setFlag("pause", false);
}

void VideoPlayer::pause() {
    setPaused(true);
    setFlag("pause", true);
}

void VideoPlayer::seek(double seconds) {
    command({"seek", QByteArray::number(SeekRules::clampSeconds(seconds), 'f', 3), "absolute"});
}

void VideoPlayer::rewind() {
    m_jump = Jump::Back;
}

void VideoPlayer::forward() {
    m_jump = Jump::Forward;
}

void VideoPlayer::setVolume(double volume) {
    volume = qBound(0.0, volume, 100.0);
    setDouble("volume", volume);
    if (!qFuzzyCompare(m_volume, volume)) {
        m_volume = volume;
        emit volumeChanged();
    }
}

void VideoPlayer::setRate(double rate) {
    setDouble("speed", rate);
    if (!qFuzzyCompare(m_rate, rate)) {
        m_rate = rate;
        emit rateChanged();
    }
}

void VideoPlayer::applyPosition(double seconds) {
    seconds = SeekRules::clampSeconds(seconds);
    if (m_position != seconds) {
        m_position = seconds;
        emit positionChanged();
    }
    const Jump jump = std::exchange(m_jump, Jump::None);
    if (jump == Jump::Back) {
        seek(SeekRules::rewindTarget(seconds));
    } else if (jump == Jump::Forward) {
        seek(SeekRules::forwardTarget(seconds));
    }
}

void VideoPlayer::drainEvents() {
    m_drainQueued = false;
    while (m_mpv) {
        mpv_event* event = mpvApi().wait_event(m_mpv, 0);
        if (event->event_id == MPV_EVENT_NONE) {
            break;
        }
        handleEvent(*event);
    }
}

void VideoPlayer::handleEvent(const mpv_event& event) {
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE:
        onPropertyChange(event);
        break;
    case MPV_EVENT_SET_PROPERTY_REPLY:
    case MPV_EVENT_COMMAND_REPLY:
        onRequestReply(event.reply_userdata, event.error);
        break;
    case MPV_EVENT_FILE_LOADED:
        command({"set", "start", "none"}); // the start place served this file only
        setLoaded(true);
        emit opened();
        break;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        if (end->reason == MPV_END_FILE_REASON_ERROR) {
            setLoaded(false);
            emit openFailed(QString::fromUtf8(mpvApi().error_string(end->error)));
        } else if (end->reason != MPV_END_FILE_REASON_REDIRECT) {
            setLoaded(false);
        }
        break;
    }
    case MPV_EVENT_LOG_MESSAGE: {
        const auto* msg = static_cast<const mpv_event_log_message*>(event.data);
        const QString line = QStringLiteral("[%1] %2").arg(QString::fromUtf8(msg->prefix),
                                                           QString::fromUtf8(msg->text).trimmed());
        if (msg->log_level <= MPV_LOG_LEVEL_ERROR) {
            qCWarning(lcPlayer).noquote() << line;
        } else {
            qCDebug(lcPlayer).noquote() << line;
        }
        break;
    }
    default:
        break;
    }
}

void VideoPlayer::onPropertyChange(const mpv_event& event) {
    const auto* property = static_cast<const mpv_event_property*>(event.data);
    const bool has = property->format != MPV_FORMAT_NONE && property->data;
    switch (event.reply_userdata) {
    case Pause:
        setPaused(has ? *static_cast<int*>(property->data) != 0 : true);
        break;
    case TimePos:
        applyPosition(has ? *static_cast<double*>(property->data) : 0.0);
        break;
    case Duration: {
        const double d = SeekRules::clampSeconds(has ? *static_cast<double*>(property->data) : 0.0);
        if (m_duration != d) {
            m_duration = d;
            emit durationChanged();
        }
        break;
    }
    case Volume:
        if (has && m_volume != *static_cast<double*>(property->data)) {
            m_volume = *static_cast<double*>(property->data);
            emit volumeChanged();
        }
        break;
    case Speed:
        if (has && m_rate != *static_cast<double*>(property->data)) {
            m_rate = *static_cast<double*>(property->data);
            emit rateChanged();
        }
        break;
    case Width:
    case Height: {
        const int value = has ? static_cast<int>(*static_cast<qint64*>(property->data)) : 0;
        QSize size = m_videoSize;
        if (event.reply_userdata == Width) {
            size.setWidth(value);
        } else {
            size.setHeight(value);
        }
        if (size != m_videoSize) {
            m_videoSize = size;
            emit videoSizeChanged();
        }
        break;
    }
    default:
        break;
    }
}

void VideoPlayer::onRequestReply(quint64 tag, int error) {
    const quint64 request = tag & 0xf;
    if (error < 0) {
        qCWarning(lcPlayer) << "libmpv request failed:" << mpvApi().error_string(error);
    }
    if (request == Other || (tag >> 4) != m_openGeneration) {
        return; // not part of the current opening
    }
    if (request == LoadFile) {
        if (error < 0) {
            emit openFailed(QString::fromUtf8(mpvApi().error_string(error)));
        }
        return;
    }
    if (--m_pendingBeforeLoad == 0) {
        command({"loadfile", m_pendingUrl, "replace"}, tagged(LoadFile));
    }
}

void VideoPlayer::setLoaded(bool loaded) {
    if (m_loaded == loaded) {
        return;
    }
    const bool wasPlaying = playing();
    m_loaded = loaded;
    emit loadedChanged();
    if (playing() != wasPlaying) {
        emit playingChanged();
    }
}

void VideoPlayer::setPaused(bool paused) {
    if (m_paused == paused) {
        return;
    }
    const bool wasPlaying = playing();
    m_paused = paused;
    if (playing() != wasPlaying) {
        emit playingChanged();
    }
}

void VideoPlayer::command(const QList<QByteArray>& args, quint64 tag) {
    if (!m_mpv) {
        return;
    }
    QList<const char*> argv;
    for (const QByteArray& a : args) {
        argv.append(a.constData());
    }
    argv.append(nullptr);
    mpvApi().command_async(m_mpv, tag, argv.data());
}

void VideoPlayer::setFlag(const char* name, bool value, quint64 tag) {
    if (!m_mpv) {
        return;
    }
    int flag = value ? 1 : 0;
    mpvApi().set_property_async(m_mpv, tag, name, MPV_FORMAT_FLAG, &flag);
}

void VideoPlayer::setDouble(const char* name, double value) {
    if (!m_mpv) {
        return;
    }
    mpvApi().set_property_async(m_mpv, Other, name, MPV_FORMAT_DOUBLE, &value);
}

} // namespace qemi
