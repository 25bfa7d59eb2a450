/*
 * Generates the portal's sample documents in memory and writes them below the media folder. PDFs
 * are painted page by page with QPainter, while the Word and PowerPoint files are small Open XML
 * packages: XML parts joined into a zip by ZipWriter. In such a package the parts find each other
 * by path and relationship id, so a name changed in one part has to change in the parts that refer
 * to it. writeDocuments() is the entry point and decides which content goes to which path.
 */
#include "portal_assets.h"
#include "zip_writer.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

// Paints one PDF page per entry of pages, each with the title on top, the wrapped text below and a
// page number at the foot. Text too long for its page does not flow on to the next, so callers
// split it themselves.
QByteArray pdf(const QString& title, const QStringList& pages) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("QEMI"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Sets the unit for all the numbers below: at 96 to the inch, the 16 pixel text prints at 12
    // points (16 / 96 * 72) and the 28 pixel heading at 21.
    writer.setResolution(96);
    QPainter p(&writer);
    const QRect area = p.viewport().adjusted(60, 60, -60, -60);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // The writer starts out on its first page, so a new one is begun only from the second
        // entry on; otherwise the document would open with a blank page.
        if (i > 0)
            writer.newPage();
        // Set again for every page, because the body font has replaced it by the end of the
        // previous one.
        QFont heading(QStringLiteral("DejaVu Sans"));
        heading.setPixelSize(28);
        heading.setBold(true);
        p.setFont(heading);
        // The bottom edge moves up by all but 60 of the height, which leaves a strip 60 high: an
        // area 1000 high has its bottom raised by 940. The body starts at 80, so 20 stay free
        // between them.
        p.drawText(area.adjusted(0, 0, 0, -area.height() + 60), Qt::AlignLeft | Qt::AlignTop,
                   title);
        QFont text(QStringLiteral("DejaVu Sans"));
        text.setPixelSize(16);
        p.setFont(text);
        p.drawText(area.adjusted(0, 80, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   pages.at(i));
        // Drawn in the body font over the whole area, with the alignment placing it in the bottom
        // right corner. i counts from 0, so the first of three pages reads "Page 1 of 3".
        p.drawText(area, Qt::AlignRight | Qt::AlignBottom,
                   QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size()));
    }
    // Finishes the PDF: its closing tables reach the buffer only when painting ends, so the bytes
    // must not be taken earlier.
    p.end();
    return buffer.data();
}

// An XML declaration has to be the very first thing in a part, so each part is built by appending
// to this.
QByteArray xmlHeader() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
}

// Builds a package of just three parts: the content types, the root relationship and the document.
// Each string becomes one paragraph with a single unformatted run.
QByteArray docx(const QStringList& paragraphs) {
    QByteArray body;
    // The characters toHtmlEscaped() replaces (<, >, & and the double quote) become entities that
    // XML predefines too, so the text cannot break the markup. xml:space keeps blanks at the ends
    // of a paragraph.
    for (const auto& paragraph : paragraphs)
        body += "<w:p><w:r><w:t xml:space=\"preserve\">" + paragraph.toHtmlEscaped().toUtf8() +
                "</w:t></w:r></w:p>";
    ZipWriter zip;
    // Gives every part its type: the defaults go by file extension, and the override names the
    // main document, which would otherwise count as plain XML.
    zip.add(QStringLiteral("[Content_Types].xml"),
            xmlHeader() +
                "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                "<Default Extension=\"rels\" ContentType=\"application/"
                "vnd.openxmlformats-package.relationships+xml\"/>"
                "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
                "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
                "</Types>");
    // A reader enters the package here: this relationship leads to the main part, so its target
    // must match the path used for the document below.
    zip.add(QStringLiteral("_rels/.rels"),
            xmlHeader() +
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                "relationships\"><Relationship Id=\"rId1\" Type=\"http://"
                "schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                "Target=\"word/document.xml\"/></Relationships>");
    zip.add(QStringLiteral("word/document.xml"),
            xmlHeader() +
                "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
                "main\"><w:body>" +
                body + "</w:body></w:document>");
    return zip.finish();
}

// Builds a presentation with one slide that holds only the title. A reader goes from the root
// relationship to presentation.xml, from there through rId2 to slide1.xml.
QByteArray pptx(const QString& title) {
    // Both the presentation and the slide use these prefixes, so each root element declares them.
    const QByteArray ns = "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                          "relationships\" xmlns:p=\"http://schemas.openxmlformats.org/"
                          "presentationml/2006/main\"";
    ZipWriter zip;
    zip.add(QStringLiteral("[Content_Types].xml"),
            xmlHeader() +
                "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                "<Default Extension=\"rels\" ContentType=\"application/"
                "vnd.openxmlformats-package.relationships+xml\"/>"
                "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                "<Override PartName=\"/ppt/presentation.xml\" ContentType=\"application/"
                "vnd.openxmlformats-officedocument.presentationml.presentation.main+xml\"/>"
                "<Override PartName=\"/ppt/slides/slide1.xml\" ContentType=\"application/"
                "vnd.openxmlformats-officedocument.presentationml.slide+xml\"/></Types>");
    zip.add(QStringLiteral("_rels/.rels"),
            xmlHeader() +
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                "relationships\"><Relationship Id=\"rId1\" Type=\"http://"
                "schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                "Target=\"ppt/presentation.xml\"/></Relationships>");
    // The target is relative to the ppt folder, where presentation.xml lies, not to the package
    // root.
    zip.add(QStringLiteral("ppt/_rels/presentation.xml.rels"),
            xmlHeader() + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                          "relationships\"><Relationship Id=\"rId2\" Type=\"http://"
                          "schemas.openxmlformats.org/officeDocument/2006/relationships/slide\" "
                          "Target=\"slides/slide1.xml\"/></Relationships>");
    // r:id must equal the relationship id above. The format has slide ids start at 256. Sizes are
    // in EMU, 914400 to the inch, so the slide measures 13.33 by 7.5 inches, which is 16:9.
    zip.add(QStringLiteral("ppt/presentation.xml"),
            xmlHeader() + "<p:presentation " + ns +
                "><p:sldIdLst><p:sldId id=\"256\" r:id=\"rId2\"/></p:sldIdLst>"
                "<p:sldSz cx=\"12192000\" cy=\"6858000\"/><p:notesSz cx=\"6858000\" "
                "cy=\"9144000\"/></p:presentation>");
    zip.add(QStringLiteral("ppt/slides/slide1.xml"),
            xmlHeader() + "<p:sld " + ns +
                "><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/>"
                "<p:nvPr/></p:nvGrpSpPr><p:grpSpPr/><p:sp><p:nvSpPr><p:cNvPr id=\"2\" "
                "name=\"Title\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr/><p:txBody>"
                "<a:bodyPr/><a:p><a:r><a:t>" +
                title.toHtmlEscaped().toUtf8() +
                "</a:t></a:r></a:p></p:txBody></p:sp></p:spTree></p:cSld></p:sld>");
    return zip.finish();
}

// A long reader: 300 pages of running text. "selector" stands on pages 5, 120 and 299 only (twice
// on page 120), so a search can be counted and followed.
QByteArray courseReader() {
    QStringList pages;
    for (int page = 1; page <= 300; ++page) {
        // Integer division makes the chapter: pages 1 to 9 are chapter 1, page 10 opens chapter 2,
        // and page 300 is alone in chapter 31. The section is the page number itself.
        QString text = QStringLiteral("Chapter %1, section %2.\n\n").arg(page / 10 + 1).arg(page);
        for (int line = 0; line < 12; ++line)
            text += QStringLiteral("Markup describes structure and styles describe looks; "
                                   "keep them apart and both stay easy to change. ");
        // Neither the filler nor the title contains the word, so a search of the whole document
        // finds it four times: once here on each page and twice on page 120.
        if (page == 5 || page == 299)
            text += QStringLiteral("\n\nA selector picks the elements a rule applies to.");
        if (page == 120)
            text += QStringLiteral("\n\nThe class selector and the id selector compared.");
        pages << text;
    }
    return pdf(QStringLiteral("Course Reader"), pages);
}

} // namespace

// Writes the files one after another and stops at the first that fails, so false can leave earlier
// files in place. The arguments are built as the chain reaches them: the long reader is not
// rendered if the write before it failed.
bool writeDocuments(const QDir& media) {
    const QByteArray notes = pdf(
        QStringLiteral("Week 1: HTML Notes"),
        {QStringLiteral("An HTML document has a head and a body. The head describes the page; the "
                        "body holds what the reader sees.\n\nEvery page starts with "
                        "<!DOCTYPE html>."),
         QStringLiteral("Headings run from h1 to h6. Paragraphs use p. Links use a with an href "
                        "attribute.\n\nImages need an alt text."),
         QStringLiteral("Exercise: write a page about yourself with a heading, two paragraphs "
                        "and three links.")});
    const QByteArray handbook =
        pdf(QStringLiteral("Orientation Handbook"),
            {QStringLiteral("Welcome to QEMI. This handbook explains how lectures, quizzes and "
                            "assignments work, and how to reach the staff."),
             QStringLiteral("Quizzes are timed. Assignments are handed in as one file before the "
                            "due date.")});
    const QByteArray logo = pdf(QStringLiteral("QEMI logo sketch"), {QStringLiteral("QEMI")});
    // Filler with no drawing in it: eight characters and 4088 zero bytes, 4096 in all. Taking the
    // prefix's own size off keeps the total if the prefix changes.
    QByteArray figma = "fig-kiwi";
    figma += QByteArray(4096 - figma.size(), '\0');

    return writeFile(media, QStringLiteral("notes/week1-html-notes.pdf"), notes) &&
           writeFile(media, QStringLiteral("notes/course-reader.pdf"), courseReader()) &&
           writeFile(media, QStringLiteral("chat/week2-notes.pdf"), notes) &&
           writeFile(media, QStringLiteral("notes/project-guidelines.docx"),
                     docx({QStringLiteral("Project Guidelines"),
                           QStringLiteral("Hand in one zip file with your pages and styles."),
                           QStringLiteral("Marks: structure 40%, styling 40%, polish 20%.")})) &&
           writeFile(media, QStringLiteral("notes/week2-styling.pptx"),
                     pptx(QStringLiteral("Week 2: Styling"))) &&
           writeFile(media, QStringLiteral("files/orientation-handbook.pdf"), handbook) &&
           writeFile(media, QStringLiteral("files/project-brief.docx"),
                     docx({QStringLiteral("Project Brief"),
                           QStringLiteral("Build a small website for a local bakery.")})) &&
           writeFile(media, QStringLiteral("files/wireframes.fig"), figma) &&
           writeFile(media, QStringLiteral("files/logo-sketch.ai"), logo);
}
