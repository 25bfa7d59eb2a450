#pragma once

#include <QObject>
#include <qqmlintegration.h>

namespace qemi {

// The kinds of application event. An event carries no data: only its kind.
namespace AppEvent {
Q_NAMESPACE
QML_ELEMENT
enum Kind {
    LoginSuccess,
    SetHome,
    SetVideo,
    CloseDrawer,
    StartFetchingQuiz,
    StopFetchingQuiz,
    StartFetchingAssignment,
    StopFetchingAssignment,
    CollapseExpansionTile,
};
Q_ENUM_NS(Kind)
} // namespace AppEvent

} // namespace qemi
