#pragma once

#include "app/data/models/user_profile.h"

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

namespace qemi {

// The signed-in student's session: the stored token as read at sign-in, the device identity, the
// loaded profile and a generation counter. One per process.
//
// end() is the one "the session ended" signal of the program: logout and the API client's return
// to sign-in both raise it. Everything that keeps per-student state or runs a poll listens to
// ended() and clears or stops itself; an answer that was on its way when the session ended is
// recognised by its generation and dropped.
class Session : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // What views may show of the student (empty without a profile).
    Q_PROPERTY(QString userName READ userName NOTIFY profileChanged)
    Q_PROPERTY(QString userEmail READ userEmail NOTIFY profileChanged)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY profileChanged)

public:
    static Session& instance();
    static Session* create(QQmlEngine*, QJSEngine*);

    // A session starts: the token read from the store (empty when none could be read).
    void begin(const QString& token);
    // Stores the device identity read for this session.
    void setHardwareId(const QString& id);
    // Replaces the profile as a whole (never edited in place).
    void setProfile(UserProfilePtr profile);
    // Ends the session: the generation moves on, token, identity and profile are forgotten, and
    // ended() is emitted (every time, so a second return to sign-in stops what a new sign-in
    // started in between).
    void end();

    const QString& token() const { return m_token; }
    const QString& hardwareId() const { return m_hardwareId; }
    const UserProfilePtr& profile() const { return m_profile; }
    // The profile's data block, or null when no profile with data is loaded.
    const ProfileData* profileData() const;
    quint64 generation() const { return m_generation; }
    // Whether an answer requested in the given generation still belongs to the session.
    bool isCurrent(quint64 generation) const { return generation == m_generation; }

    QString userName() const;
    QString userEmail() const;
    bool hasProfile() const { return profileData() != nullptr; }

signals:
    void profileChanged();
    void ended();

private:
    Session() = default;

    QString m_token;
    QString m_hardwareId;
    UserProfilePtr m_profile;
    quint64 m_generation = 0;
};

} // namespace qemi
