#pragma once

#include "app/core/controller.h"

#include <qqmlintegration.h>

namespace qemi {

// Decides at start whether a session exists: with a stored token LoginSuccess is fired (the home
// controller then opens the home screen), otherwise the sign-in screen replaces the landing one.
class LandingController : public qemi::Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("found through the registry")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
public:
    using Controller::Controller;

    bool isLoading() const { return m_isLoading; }
    void onReady() override { fetchUserToken(); }
    Q_INVOKABLE void fetchUserToken();

signals:
    void isLoadingChanged();

private:
    bool m_isLoading = false;
};

} // namespace qemi
