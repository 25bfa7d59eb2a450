#pragma once

#include "app/common/rest/dio_reply.h"
#include "app/core/controller.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <memory>
#include <qqmlintegration.h>

namespace qemi {

class AppTimer;

// Joining the student's online class: the header's "Join Meeting" fetches the profile afresh and,
// when it holds a usable meeting link, opens the meeting screen, which loads the link (with the
// participant's display name) in an embedded web view with the page scripts that fill in the
// student's name and press the join controls.
//
// While the meeting screen shows, it watches whether the page can be joined inside the program:
// a page that fails to load, or shows none of its join controls within kJoinTimeoutMs, makes the
// screen offer the system browser instead; join controls that show later (a sign-in to the
// meeting service, a waiting room) withdraw the offer.
class MeetingController : public qemi::Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("found through the registry")
    Q_PROPERTY(bool isJoiningMeeting READ isJoiningMeeting NOTIFY isJoiningMeetingChanged)
    Q_PROPERTY(QString meetingLink READ meetingLink NOTIFY meetingChanged)
    // The link the meeting screen loads: the meeting link with the display name.
    Q_PROPERTY(QString meetingAddress READ meetingAddress NOTIFY meetingChanged)
    Q_PROPERTY(bool isGoogleMeet READ isGoogleMeet NOTIFY meetingChanged)
    Q_PROPERTY(QString studentName READ studentName NOTIFY meetingChanged)
    Q_PROPERTY(QString studentRollNo READ studentRollNo NOTIFY meetingChanged)
    // What the name filler writes into the meeting's name field.
    Q_PROPERTY(QString participantName READ participantName NOTIFY meetingChanged)
    // The page cannot be joined here: the screen offers "Open in browser".
    Q_PROPERTY(bool cannotJoinHere READ cannotJoinHere NOTIFY cannotJoinHereChanged)

public:
    static constexpr int kJoinTimeoutMs = 60000;

    explicit MeetingController(QObject* parent = nullptr);
    ~MeetingController() override;

    // Fetches the profile afresh; opens "/meetingView" when it holds a usable link, otherwise
    // says that no meeting is available; any failure shows the error toast.
    Q_INVOKABLE void joinMeeting();

    // The meeting screen starts: copies the student's name and roll number from the profile,
    // registers the page scripts on the web view and starts waiting for the join controls.
    // False when the view takes no scripts.
    Q_INVOKABLE bool setUpView(QObject* webView);
    // The same for a meeting page in a process of its own, which registers the scripts itself.
    Q_INVOKABLE void setUpPage();
    // What the screen's web view reports: a console message of the page, a failed load.
    Q_INVOKABLE void pageConsoleMessage(const QString& message);
    Q_INVOKABLE void pageLoadFailed(int errorCode, const QString& errorText);
    // One of the screen's own controls, pressed in a page's own process: "leave",
    // "openInBrowser" or "dismissOffer". Other names are ignored.
    Q_INVOKABLE void pageAction(const QString& name);
    // Opens the meeting in the system browser (the link with the display name, nothing else).
    Q_INVOKABLE void openInBrowser();
    // The student closes the offer of the system browser.
    Q_INVOKABLE void dismissOpenInBrowser();
    // The close button: back to the home screen.
    Q_INVOKABLE void leaveMeeting();
    // The meeting screen goes away.
    Q_INVOKABLE void viewClosed();

    bool isJoiningMeeting() const { return m_isJoiningMeeting; }
    const QString& meetingLink() const { return m_meetingLink; }
    QString meetingAddress() const;
    bool isGoogleMeet() const;
    const QString& studentName() const { return m_studentName; }
    const QString& studentRollNo() const { return m_studentRollNo; }
    QString participantName() const;
    bool cannotJoinHere() const { return m_cannotJoinHere; }

signals:
    void isJoiningMeetingChanged();
    void meetingChanged();
    void cannotJoinHereChanged();
    // joinMeeting ended: the screen opened (true) or a toast said why not (false).
    void joinFinished(bool opened);

private:
    void copyStudent();
    void waitForJoinControls();
    void setJoining(bool joining);
    void setCannotJoinHere(bool cannot);
    void endSession();

    bool m_isJoiningMeeting = false;
    QString m_meetingLink;
    QString m_studentName;
    QString m_studentRollNo;
    bool m_cannotJoinHere = false;
    std::unique_ptr<AppTimer> m_joinTimer;
    QPointer<DioReply> m_reply;
};

} // namespace qemi
