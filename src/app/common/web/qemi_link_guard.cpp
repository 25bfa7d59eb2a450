/*
 * Blocks requests for qemi: addresses that aren't main-frame navigations and logs them redacted;
 * requests of other schemes pass untouched.
 */
#include "app/common/web/qemi_link_guard.h"

#include "app/common/util/redact.h"
#include "app/common/web/qemi_scheme_handler.h"
#include "app/common/web/web_logging.h"

#include <QLoggingCategory>

namespace qemi {

void QemiLinkGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (info.requestUrl().scheme() != QLatin1String(QemiSchemeHandler::kScheme)) {
        return;
    }
    // Main-frame navigations go on to QemiSchemeHandler, which checks the page that opened them.
    if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame) {
        qCInfo(lcCommonWeb).noquote()
            << "blocked a page's load of" << redactSecrets(info.requestUrl().toString());
        info.block(true);
    }
}

} // namespace qemi
