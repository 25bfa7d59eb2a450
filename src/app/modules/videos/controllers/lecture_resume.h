#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

namespace qemi {

class VideoCatalogueController;
class VideoPlaybackController;

// Where the student left each lecture, and the playback speed and volume the student chose,
// kept per student in a private file of the program's data folder. A lecture opened again
// starts 5 seconds before where it was left (from the start when it was watched to its last 10
// seconds). A place is kept when the lecture is left, paused, when the session ends and when the
// program ends.
class LectureResume : public QObject {
    Q_OBJECT
public:
    static constexpr double kRewindSeconds = 5;
    static constexpr double kFinishedWithinSeconds = 10;

    LectureResume(VideoPlaybackController* playback, VideoCatalogueController* catalogue,
                  QObject* parent = nullptr);
    ~LectureResume() override;

    // Where a lecture left at left seconds of duration starts again (0: from the start).
    static double startFor(double left, double duration);
    // The place kept for a lecture of the signed-in student.
    std::optional<double> keptPosition(qint64 lectureId) const;
    // The signed-in student's file; empty without a student.
    QString filePath() const;

private:
    struct Kept {
        double at = 0;
        double duration = 0;
    };

    void studentChanged();
    void endSession();
    void lectureChosen();
    void lectureOpened();
    void positionMoved();
    // Keeps the current lecture's place and writes the file.
    void keepPlace();
    void load();
    void save() const;

    // Both live as long as the program, like this; the pointers only guard the teardown.
    QPointer<VideoPlaybackController> m_playback;
    QPointer<VideoCatalogueController> m_catalogue;
    std::optional<qint64> m_student;
    std::optional<qint64> m_lecture;
    // The lecture chosen whose file has not opened yet: the player still shows the one before.
    bool m_opening = false;
    double m_position = 0;
    double m_duration = 0;
    QHash<qint64, Kept> m_kept;
    std::optional<double> m_rate;
    std::optional<double> m_volume;
};

} // namespace qemi
