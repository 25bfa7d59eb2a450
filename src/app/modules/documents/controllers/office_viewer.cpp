/*
 * Builds the address that shows a document and supplies the page scripts that remove or close
 * parts of the online viewer. scriptNames decides which scripts a document type gets and in what
 * order, and sourceOf turns each name into its JavaScript. Both scripts, which returns them as
 * plain maps, and registerScripts, which inserts them into a web view, go through these two, so
 * they agree for a given type.
 */
#include "app/modules/documents/controllers/office_viewer.h"

#include "app/data/models/course_notes_model.h"

#include <QVariantMap>
#include <QWebEngineScript>

namespace qemi::OfficeViewer {

namespace {

const QString kRibbon = QStringLiteral("removeElement");
const QString kExcelMenu = QStringLiteral("removeExcelMenu");
const QString kExcelAlert = QStringLiteral("removeExcelAlert");

// Script A: the ribbon panel of word-processing documents.
const char* const kRibbonSource = R"JS(
var intervalId = null;
function removeElement() {
    var element = document.querySelector("#WACRibbonPanel");
    if (element) {
        element.remove();
        if (intervalId !== null) {
            clearInterval(intervalId);
            intervalId = null;
        }
        return true;
    }
    return false;
}
if (!removeElement()) {
    intervalId = setInterval(removeElement, 100);
}
)JS";

// Script B: the spreadsheet viewer's menu bar.
const char* const kExcelMenuSource = R"JS(
var id = null;
function removeExcelMenu() {
    var divs = document.getElementsByTagName("div");
    for (var i = 0; i < divs.length; ++i) {
        if (divs[i].getAttribute("style") === "background-color: var(--colorNeutralBackground3);") {
            divs[i].remove();
            if (id !== null) {
                clearInterval(id);
                id = null;
            }
            return true;
        }
    }
    return false;
}
if (!removeExcelMenu()) {
    id = setInterval(removeExcelMenu, 100);
}
)JS";

// Script C: the viewer's notices, closed by their Close button whenever one turns up.
const char* const kExcelAlertSource = R"JS(
function removeExcelAlert() {
    var button = document.querySelector('button[title="Close"][aria-label="Close"]');
    if (button) {
        button.click();
    }
}
removeExcelAlert();
var ids = setInterval(removeExcelAlert, 1);
)JS";

// The last return serves as the case for kExcelAlert, so a name added to scriptNames needs its own
// branch here or it would receive the alert script.
QString sourceOf(const QString& name) {
    if (name == kRibbon) {
        return QString::fromUtf8(kRibbonSource);
    }
    if (name == kExcelMenu) {
        return QString::fromUtf8(kExcelMenuSource);
    }
    return QString::fromUtf8(kExcelAlertSource);
}

} // namespace

QUrl viewerAddress(const QString& filePath, const QString& host) {
    if (Document::documentType(filePath) == QLatin1String("pdf")) {
        return QUrl(filePath);
    }
    // A host without a scheme is given https, while one that carries its own scheme keeps it.
    const QString base =
        host.contains(QLatin1String("://")) ? host : QStringLiteral("https://") + host;
    QByteArray address = base.toUtf8();
    // Trailing slashes go, so that adding the path below does not produce a double slash.
    while (address.endsWith('/')) {
        address.chop(1);
    }
    // The whole file address is encoded as one value: a name such as "a b&c.docx" becomes
    // "a%20b%26c.docx", so the "&" does not begin a second query parameter.
    address += "/op/view.aspx?src=" + QUrl::toPercentEncoding(filePath);
    // The bytes are already percent-encoded and are parsed as such; StrictMode yields an invalid
    // URL for malformed input instead of trying to repair it.
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

QStringList scriptNames(const QString& documentType) {
    QStringList names;
    // A "docx" gets three scripts, ribbon first, while an "xlsx" gets the two added below.
    if (documentType == QLatin1String("docx") || documentType == QLatin1String("doc") ||
        documentType == QLatin1String("txt")) {
        names << kRibbon;
    }
    names << kExcelMenu << kExcelAlert;
    return names;
}

QVariantList scripts(const QString& documentType) {
    QVariantList list;
    for (const QString& name : scriptNames(documentType)) {
        list.append(QVariantMap{{QStringLiteral("name"), name},
                                {QStringLiteral("sourceCode"), sourceOf(name)}});
    }
    return list;
}

bool registerScripts(QObject* webView, const QString& documentType) {
    // The collection is reached through the property system and invokeMethod, so this code needs
    // no C++ type for it. A null view, a view without the property and a null collection all end
    // in false.
    QObject* collection = webView ? webView->property("userScripts").value<QObject*>() : nullptr;
    if (!collection) {
        return false;
    }
    for (const QString& name : scriptNames(documentType)) {
        QWebEngineScript script;
        script.setName(name);
        script.setSourceCode(sourceOf(name));
        // At document creation the viewer's elements are usually not there yet, which is why the
        // scripts repeat on a timer instead of looking once.
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        // This world shares the page's DOM but not its JavaScript variables. The scripts inserted
        // here share the world with each other, so their globals (intervalId, id, ids) must keep
        // different names.
        script.setWorldId(QWebEngineScript::ApplicationWorld);
        // A selector run in the top document does not reach into frames, so the scripts must run
        // inside each frame too.
        script.setRunsOnSubFrames(true);
        // The argument type has to match the collection's insert method exactly, as it is looked
        // up at run time. On failure the scripts inserted before this one stay in place.
        if (!QMetaObject::invokeMethod(collection, "insert", Q_ARG(QWebEngineScript, script))) {
            return false;
        }
    }
    return true;
}

} // namespace qemi::OfficeViewer
