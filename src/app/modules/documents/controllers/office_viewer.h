#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

class QObject;

namespace qemi::OfficeViewer {

// The online office-document viewer: the address that shows a document, and the page scripts
// that tidy the viewer's own controls away. Each script runs in every document the web view
// creates, as soon as it is created, in a world of its own (its names never meet the page's):
//
//   A  "removeElement"    docx, doc, txt  removes "#WACRibbonPanel" (every 100 ms until removed)
//   B  "removeExcelMenu"  every type      removes the first div styled exactly
//                                         "background-color: var(--colorNeutralBackground3);"
//                                         (every 100 ms until removed)
//   C  "removeExcelAlert" every type      clicks the first button titled "Close" with the label
//                                         "Close" (every 1 ms, for the page's whole life)

// The address that shows filePath: the file itself for "pdf"; otherwise the viewer service's
// "/op/view.aspx" with the document's address as the one query value "src", percent-encoded
// (an "&" or "#" in the address stays part of it). host is a bare host name (https) or a base
// address with its scheme ("http://127.0.0.1:8080").
QUrl viewerAddress(const QString& filePath, const QString& host);

// The names of the scripts for a document type, in the order they are registered.
QStringList scriptNames(const QString& documentType);
// The scripts themselves: one map {name, sourceCode} each, in that order.
QVariantList scripts(const QString& documentType);
// Registers the scripts for the type with a web view (its userScripts), to run at document
// creation, in subframes too, in a world of their own. False when the view takes none.
bool registerScripts(QObject* webView, const QString& documentType);

} // namespace qemi::OfficeViewer
