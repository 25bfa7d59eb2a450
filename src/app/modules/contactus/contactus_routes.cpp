#include "app/modules/contactus/contactus_routes.h"

#include "app/core/route_names.h"
#include "app/modules/contactus/bindings/contact_us_binding.h"

namespace qemi::ContactUsRoutes {

QList<RouteDef> homePages() {
    return {
        {QString::fromLatin1(Routes::contactusSubView),
         // The module's files are under its URI, Qemi.ContactUs (qmlPage would spell the
         // folder "Contactus").
         QUrl(QStringLiteral("qrc:/Qemi/ContactUs/views/ContactUsSubView.qml")),
         &ContactUsBinding::registerController, QStringLiteral("fade"),
         Registry::resolver<ContactUsController>()},
    };
}

} // namespace qemi::ContactUsRoutes
