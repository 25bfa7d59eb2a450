/*
 * Remembers where a student left each lecture, along with the chosen speed and volume, and brings
 * them back. Player signals update m_position and m_duration, keepPlace copies them into m_kept
 * and writes the file, and lectureChosen and lectureOpened use the kept place for the next start.
 * m_opening is true from the choice of a lecture until its file is loaded with a known length;
 * until then the player's positions are not taken as the lecture's own.
 */
#include "app/modules/videos/controllers/lecture_resume.h"

#include "app/common/session/session.h"
#include "app/common/storage/private_file.h"
#include "app/modules/videos/controllers/video_catalogue_controller.h"
#include "app/modules/videos/controllers/video_playback_controller.h"
#include "app/modules/videos/player/video_player.h"
#include "app/modules/videos/player/videos_logging.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

namespace qemi {

namespace {

const QString kFileName = QStringLiteral("lectures.json");
const QString kLectures = QStringLiteral("lectures");
const QString kAt = QStringLiteral("at");
const QString kDuration = QStringLiteral("duration");
const QString kRate = QStringLiteral("rate");
const QString kVolume = QStringLiteral("volume");

} // namespace

LectureResume::LectureResume(VideoPlaybackController* playback, VideoCatalogueController* catalogue,
                             QObject* parent)
    : QObject(parent), m_playback(playback), m_catalogue(catalogue) {
    VideoPlayer* player = m_playback->coursePlayer();
    connect(&Session::instance(), &Session::profileChanged, this, &LectureResume::studentChanged);
    connect(&Session::instance(), &Session::ended, this, &LectureResume::endSession);
    connect(m_catalogue, &VideoCatalogueController::currentVideoChanged, this,
            &LectureResume::lectureChosen);
    // Either signal may be the one that completes the load, so both lead to lectureOpened, which
    // acts once per chosen lecture.
    connect(player, &VideoPlayer::opened, this, &LectureResume::lectureOpened);
    connect(player, &VideoPlayer::durationChanged, this, &LectureResume::lectureOpened);
    connect(player, &VideoPlayer::positionChanged, this, &LectureResume::positionMoved);
    connect(player, &VideoPlayer::playingChanged, this, [this, player] {
        if (!player->playing() && player->isLoaded() && !m_opening) {
            keepPlace(); // paused, or played to its end
        }
    });
    // A change made with nobody signed in is not taken as a student's choice.
    connect(player, &VideoPlayer::rateChanged, this, [this, player] {
        if (m_student) {
            m_rate = player->rate();
        }
    });
    connect(player, &VideoPlayer::volumeChanged, this, [this, player] {
        if (m_student) {
            m_volume = player->volume();
        }
    });
    connect(qApp, &QCoreApplication::aboutToQuit, this, &LectureResume::keepPlace);
}

LectureResume::~LectureResume() {
    if (m_student) {
        save();
    }
}

// Backs up by kRewindSeconds, or starts over when that would reach the beginning or when the place
// lies within kFinishedWithinSeconds of the end. A duration of 0 counts as unknown, and then only
// the first test applies.
double LectureResume::startFor(double left, double duration) {
    if (left <= kRewindSeconds || (duration > 0 && left >= duration - kFinishedWithinSeconds)) {
        return 0;
    }
    return left - kRewindSeconds;
}

std::optional<double> LectureResume::keptPosition(qint64 lectureId) const {
    const auto kept = m_kept.constFind(lectureId);
    return kept == m_kept.cend() ? std::nullopt : std::optional<double>(kept->at);
}

QString LectureResume::filePath() const {
    return m_student ? PrivateFile::ofStudent(*m_student, kFileName) : QString();
}

void LectureResume::studentChanged() {
    const ProfileData* profile = Session::instance().profileData();
    if (!m_playback || !profile || (m_student && *m_student == profile->data.id)) {
        return;
    }
    m_student = profile->data.id;
    load();
    // The student's own speed and volume, or the player's defaults for a student without any.
    VideoPlayer* player = m_playback->coursePlayer();
    // setRate and setVolume can trigger the handlers that write m_rate and m_volume, so the loaded
    // values are copied first and put back after. A student with no saved volume gets 100, yet
    // m_volume stays empty and save writes none.
    const std::optional<double> rate = m_rate;
    const std::optional<double> volume = m_volume;
    player->setRate(rate.value_or(1.0));
    player->setVolume(volume.value_or(100.0));
    m_rate = rate;
    m_volume = volume;
}

void LectureResume::endSession() {
    // Needs m_student and m_lecture, so it runs before they are cleared.
    keepPlace();
    m_student.reset();
    m_lecture.reset();
    m_opening = false;
    m_kept.clear();
    m_rate.reset();
    m_volume.reset();
}

void LectureResume::lectureChosen() {
    keepPlace(); // the lecture left
    if (!m_catalogue) {
        return;
    }
    const QVariantMap lecture = m_catalogue->currentVideo();
    m_lecture = lecture.isEmpty()
                    ? std::nullopt
                    : std::optional<qint64>(lecture.value(QStringLiteral("videoId")).toLongLong());
    // While this is set, keepPlace does not store the zeros below over the lecture's real place.
    m_opening = m_lecture.has_value();
    m_position = 0;
    m_duration = 0;
    // The file opens at the resumed place (its address is still being looked up here).
    if (m_lecture && m_playback) {
        const auto kept = m_kept.constFind(*m_lecture);
        if (kept != m_kept.cend()) {
            // Uses the length kept with the place, as the new file's own is not known yet.
            m_playback->coursePlayer()->setNextStart(startFor(kept->at, kept->duration));
        }
    }
}

void LectureResume::lectureOpened() {
    VideoPlayer* player = m_playback ? m_playback->coursePlayer() : nullptr;
    if (!player || !m_opening || !m_lecture || !player->isLoaded() || player->duration() <= 0) {
        return; // not the chosen lecture's file yet, or its length is not known yet
    }
    m_opening = false;
    m_duration = player->duration();
    const std::optional<double> left = keptPosition(*m_lecture);
    // Worked out again with the length the player now reports. The check below allows one second:
    // for a start of 95, a player at 94.5 is left alone and one at 0 is moved.
    const double start = left ? startFor(*left, m_duration) : 0;
    // Opened there already, unless the file was loaded before its place was known.
    if (start > 0 && player->position() < start - 1) {
        qCDebug(lcPlayer) << "lecture" << *m_lecture << "resumes at" << start;
        player->seek(start);
    }
    // Set by hand, so leaving before the next position signal keeps this place and not the 0 from
    // lectureChosen.
    m_position = start;
}

void LectureResume::positionMoved() {
    VideoPlayer* player = m_playback ? m_playback->coursePlayer() : nullptr;
    // Only the chosen lecture's own positions: not the one before while it opens, nor the
    // player's return to 0 when it stops.
    if (player && m_lecture && !m_opening && player->isLoaded()) {
        m_position = player->position();
        m_duration = player->duration();
    }
}

// A lecture still opening is not stored, which leaves its earlier place as it was. The file is
// written all the same, so speed and volume are saved even without a lecture.
void LectureResume::keepPlace() {
    if (!m_student) {
        return;
    }
    if (m_lecture && !m_opening) {
        m_kept.insert(*m_lecture, {m_position, m_duration});
    }
    save();
}

// Lecture ids are JSON keys and therefore strings; a key that is no number, or an entry without a
// numeric position, is skipped. A missing length becomes 0, which startFor treats as unknown.
void LectureResume::load() {
    m_kept.clear();
    m_rate.reset();
    m_volume.reset();
    bool unreadable = false;
    const QJsonObject root = PrivateFile::readObject(filePath(), &unreadable);
    if (unreadable) {
        qCWarning(lcPlayer) << "the lecture places cannot be read";
        return;
    }
    const QJsonObject lectures = root.value(kLectures).toObject();
    for (auto it = lectures.constBegin(); it != lectures.constEnd(); ++it) {
        bool ok = false;
        const qint64 id = it.key().toLongLong(&ok);
        const QJsonObject kept = it.value().toObject();
        if (ok && kept.value(kAt).isDouble()) {
            m_kept.insert(id, {kept.value(kAt).toDouble(), kept.value(kDuration).toDouble()});
        }
    }
    if (root.value(kRate).isDouble()) {
        m_rate = root.value(kRate).toDouble();
    }
    if (root.value(kVolume).isDouble()) {
        m_volume = root.value(kVolume).toDouble();
    }
}

// Writes the whole file anew; callers check m_student first. A speed or volume that is not set is
// left out, so the next load finds none and studentChanged falls back to the defaults.
void LectureResume::save() const {
    QJsonObject lectures;
    for (auto it = m_kept.cbegin(); it != m_kept.cend(); ++it) {
        lectures.insert(QString::number(it.key()),
                        QJsonObject{{kAt, it->at}, {kDuration, it->duration}});
    }
    QJsonObject root{{kLectures, lectures}};
    if (m_rate) {
        root.insert(kRate, *m_rate);
    }
    if (m_volume) {
        root.insert(kVolume, *m_volume);
    }
    if (!PrivateFile::write(filePath(), QJsonDocument(root).toJson(QJsonDocument::Compact))) {
        qCWarning(lcPlayer) << "the lecture places cannot be written";
    }
}

} // namespace qemi
