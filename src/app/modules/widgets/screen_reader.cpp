/*
 * Raises an accessibility alert event for an item, or does nothing when it is null or
 * accessibility is inactive.
 */
#include "app/modules/widgets/screen_reader.h"

#include <QAccessible>
#include <QQuickItem>

namespace qemi {

void ScreenReader::announce(QQuickItem* item) {
    if (!item || !QAccessible::isActive()) {
        return;
    }
    QAccessibleEvent alert(item, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

} // namespace qemi
