#pragma once

#include <QMetaObject>
#include <QString>
#include <functional>

class QObject;

namespace qemi {

// Calls shown each time route becomes the current page of the navigator: opened, or uncovered
// again when the page above it goes. Nothing is called once context is destroyed. A section
// that must be fresh whenever the student comes back to it fetches from here.
QMetaObject::Connection whenRouteShown(QObject* context, int navigatorId, const QString& route,
                                       std::function<void()> shown);

} // namespace qemi
