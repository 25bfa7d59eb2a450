/*
 * Keeps the one Session that C++ and QML share. begin() and setProfile() fill it; end() empties it
 * and moves the generation on.
 */
#include "app/common/session/session.h"

#include <QQmlEngine>

namespace qemi {

Session& Session::instance() {
    static Session* session = new Session;
    return *session;
}

Session* Session::create(QQmlEngine*, QJSEngine*) {
    // Otherwise the QML engine could take the object for its own and delete it while C++ still
    // uses it.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void Session::begin(const QString& token) {
    m_token = token;
}

void Session::setHardwareId(const QString& id) {
    m_hardwareId = id;
}

void Session::setProfile(UserProfilePtr profile) {
    m_profile = std::move(profile);
    emit profileChanged();
}

const ProfileData* Session::profileData() const {
    return m_profile && m_profile->data ? &*m_profile->data : nullptr;
}

QString Session::userName() const {
    const ProfileData* data = profileData();
    return data ? data->data.name : QString();
}

QString Session::userEmail() const {
    const ProfileData* data = profileData();
    return data ? data->data.email : QString();
}

void Session::end() {
    // Moved on before the signals below, so their listeners already find older answers stale:
    // isCurrent(3) is false once this is 4.
    ++m_generation;
    m_token.clear();
    m_hardwareId.clear();
    const bool hadProfile = m_profile != nullptr;
    m_profile.reset();
    if (hadProfile) {
        emit profileChanged();
    }
    emit ended();
}

} // namespace qemi
