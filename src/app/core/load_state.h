#pragma once

#include <QObject>
#include <qqmlintegration.h>

namespace qemi {

// How far a page's content has come. Idle: nothing runs and what arrived last is shown (or
// nothing arrived yet). Loading: the first load runs with nothing to show. Failed: the last load
// failed. Refreshing: a load runs behind what is shown. QML reads it by name
// (`LoadState.Loading`).
namespace LoadState {
Q_NAMESPACE
QML_ELEMENT
enum Value {
    Idle,
    Loading,
    Failed,
    Refreshing,
};
Q_ENUM_NS(Value)
} // namespace LoadState

} // namespace qemi
