/*
 * Turns multipart request bodies into changes to ctx.state and JSON answers. An endpoint reads the
 * body into a Form, looks its parts up by name, and returns a refusal before it has changed the
 * state, so a refused request leaves nothing behind. Assignments, contact messages and feedback
 * are appended as records with the sent bytes. Chat attachments and profile images also go through
 * uniquePrefix and then storeUpload, in that order, because the prefix counts the uploads already
 * held. Times come from ctx.clock, so due dates, records and upload names follow one clock.
 */
#include "api_routes.h"
#include "local_portal_seed.h"
#include "multipart_parser.h"

#include <QFileInfo>
#include <QJsonObject>

// The multipart endpoints. Each one checks the parts it needs and answers 422 naming the first
// one missing, as the portal does.

namespace {

// Owns the parsed parts. text() and file() hand out pointers into the list, so those hold only
// while this Form lives and its list is unchanged; the endpoints keep it in a const local until
// they answer.
struct Form {
    QList<MultipartField> fields;

    // The first match wins. A file sent under the name of a text field does not count and is
    // reported as missing. A part with an empty value still gives a pointer; null means there was
    // no such part.
    const MultipartField* text(const QString& name) const {
        for (const auto& f : fields) {
            if (f.name == name && !f.isFile)
                return &f;
        }
        return nullptr;
    }
    // The counterpart for file parts: a plain text part of the same name is passed over.
    const MultipartField* file(const QString& name) const {
        for (const auto& f : fields) {
            if (f.name == name && f.isFile)
                return &f;
        }
        return nullptr;
    }
};

// Gives nothing when the parser rejects the body; the endpoints then answer as if their first
// required field were missing.
std::optional<Form> readForm(const HttpRequest& request) {
    auto fields = parseMultipart(request.header("content-type"), request.body);
    if (!fields)
        return std::nullopt;
    return Form{*fields};
}

// A file name safe to put in an address: letters, digits, ".", "-" and "_".
QString safeName(const QString& fileName) {
    // fileName() drops any leading folders, then the loop swaps each other character for one "-":
    // "notes/my essay.pdf" becomes "my-essay.pdf".
    QString name = QFileInfo(fileName).fileName();
    for (auto& c : name) {
        // isLetterOrNumber() also accepts letters such as "é", so the test against 128 is what
        // limits the result to ASCII.
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('.') &&
            c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('-');
    }
    // A name that ends in "/" has nothing left once the folders are dropped.
    return name.isEmpty() ? QStringLiteral("file") : name;
}

// Joins folder and name as they are, so the folder has to end in "/". The returned path is the key
// under which the bytes and content type are kept.
QString storeUpload(PortalContext& ctx, const QString& folder, const QString& name,
                    const MultipartField& file) {
    const QString path = folder + name;
    ctx.state.uploads.insert(path, {file.data, file.contentType});
    return path;
}

// The clock in milliseconds in base 36, then the number of uploads plus one. At 1000 ms with no
// uploads this is "rs-1"; a second upload in the same millisecond gets "rs-2", because the first
// is stored by then.
QString uniquePrefix(const PortalContext& ctx) {
    return QString::number(ctx.clock.now().toMSecsSinceEpoch(), 36) + QLatin1Char('-') +
           QString::number(ctx.state.uploads.size() + 1);
}

// Judges by the leading bytes, not by the file name or content type sent. RIFF is a container for
// other media too, so bytes 8 to 11 must read WEBP; on shorter data mid() returns what there is
// and the comparison fails.
bool looksLikeImage(const QByteArray& data) {
    return data.startsWith("\x89PNG\r\n\x1a\n") || data.startsWith("\xff\xd8\xff") ||
           data.startsWith("GIF87a") || data.startsWith("GIF89a") || data.startsWith("BM") ||
           (data.startsWith("RIFF") && data.mid(8, 4) == "WEBP");
}

// Expects data that has passed looksLikeImage. That is why RIFF alone is enough for webp here, and
// why the fallback can be png, the one format left.
QString imageExtension(const QByteArray& data) {
    if (data.startsWith("\xff\xd8\xff"))
        return QStringLiteral("jpg");
    if (data.startsWith("GIF8"))
        return QStringLiteral("gif");
    if (data.startsWith("BM"))
        return QStringLiteral("bmp");
    if (data.startsWith("RIFF"))
        return QStringLiteral("webp");
    return QStringLiteral("png");
}

} // namespace

HttpResponse submitAssignment(PortalContext& ctx, const HttpRequest& request) {
    const auto form = readForm(request);
    if (!form)
        return validationError(QStringLiteral("assignment_id"));
    // When several are absent, the answer names the earliest in this order. The later lookups of
    // these three fields dereference the result directly and depend on this loop.
    for (const char* name : {"assignment_id", "batch_id", "user_id"}) {
        if (!form->text(QString::fromLatin1(name)))
            return validationError(QString::fromLatin1(name));
    }
    const MultipartField* file = form->file(QStringLiteral("submissions_file"));
    if (!file)
        return validationError(QStringLiteral("submissions_file"));

    bool ok = false;
    // Text that is not a whole number leaves ok false and ends in the same 404 as an unknown id,
    // not in a 422.
    const int id = form->text(QStringLiteral("assignment_id"))->text().toInt(&ok);
    AssignmentRecord* assignment = ok ? ctx.state.assignment(id) : nullptr;
    if (!assignment)
        return HttpResponse::error(404, QStringLiteral("Assignment not found."));
    // Compared as text, so the id has to be written just as QString::number writes it; a leading
    // zero is refused.
    if (form->text(QStringLiteral("user_id"))->text() != QString::number(PortalSeed::studentId))
        return validationError(QStringLiteral("user_id"),
                               QStringLiteral("The selected user id is invalid."));
    if (assignment->submitted)
        return validationError(QStringLiteral("assignment_id"),
                               QStringLiteral("This assignment has already been submitted."));
    // Read once, so the due-date check and the stored time agree. The check is strict: a
    // submission at the exact due time is still accepted.
    const QDateTime now = ctx.clock.now();
    if (assignment->due < now)
        return validationError(QStringLiteral("assignment_id"),
                               QStringLiteral("The due date of this assignment has passed."));

    const MultipartField* remarks = form->text(QStringLiteral("remarks"));
    // Remarks are optional and become an empty string when absent. The record keeps the file name
    // as sent, while the answer below carries the safeName form.
    ctx.state.assignmentSubmissions.append({id, form->text(QStringLiteral("batch_id"))->text(),
                                            form->text(QStringLiteral("user_id"))->text(),
                                            remarks ? remarks->text() : QString(), file->fileName,
                                            file->data, now});
    // From here on a repeated request fails the submitted check above. Clearing rejected keeps the
    // assignment from being marked both submitted and rejected.
    assignment->submitted = true;
    assignment->rejected = false;
    assignment->resultForm = AssignmentRecord::ResultForm::Null;
    return HttpResponse::json(
        {{"success", true},
         {"message", "Assignment submitted successfully."},
         {"data", QJsonObject{{"assignment_id", id}, {"file_name", safeName(file->fileName)}}}});
}

HttpResponse submitContactMessage(PortalContext& ctx, const HttpRequest& request) {
    const auto form = readForm(request);
    // The message part has to be present even when only a file is sent; it may then be empty,
    // which the check further down allows.
    if (!form || !form->text(QStringLiteral("message")))
        return validationError(QStringLiteral("message"));
    if (!form->text(QStringLiteral("type")))
        return validationError(QStringLiteral("type"));
    const QString message = form->text(QStringLiteral("message"))->text();
    const MultipartField* file = form->file(QStringLiteral("attachment_file"));
    if (message.isEmpty() && !file)
        return validationError(
            QStringLiteral("message"),
            QStringLiteral("The message field is required when attachment file is not present."));

    const QDateTime now = ctx.clock.now();
    const QString timestamp = now.toString(QStringLiteral("dd MMM yyyy, hh:mm AP"));
    // One record holds text and file together, whereas the thread gets a separate entry for each,
    // text first and then the attachment, both with the same timestamp.
    ctx.state.contactSubmissions.append({message, form->text(QStringLiteral("type"))->text(),
                                         file ? file->fileName : QString(),
                                         file ? file->data : QByteArray(), now});
    if (!message.isEmpty())
        ctx.state.thread.append({message, std::nullopt, true, timestamp});
    if (file) {
        const QString name = uniquePrefix(ctx) + QLatin1Char('-') + safeName(file->fileName);
        const QString path = storeUpload(ctx, QStringLiteral("/uploads/chat/"), name, *file);
        ctx.state.thread.append({QString(), path, true, timestamp});
    }
    return HttpResponse::json({{"success", true}, {"message", "Message sent successfully."}});
}

// Unlike in submitContactMessage, the attachment is required here. Its bytes stay in the feedback
// record and are not added to ctx.state.uploads, so no path is made for them.
HttpResponse submitFeedback(PortalContext& ctx, const HttpRequest& request) {
    const auto form = readForm(request);
    if (!form || !form->text(QStringLiteral("batch_id")))
        return validationError(QStringLiteral("batch_id"));
    if (!form->text(QStringLiteral("feedback_message")))
        return validationError(QStringLiteral("feedback_message"));
    const MultipartField* file = form->file(QStringLiteral("attachment_file"));
    if (!file)
        return validationError(QStringLiteral("attachment_file"));
    ctx.state.feedbackSubmissions.append({form->text(QStringLiteral("batch_id"))->text(),
                                          form->text(QStringLiteral("feedback_message"))->text(),
                                          file->fileName, file->data, ctx.clock.now()});
    return HttpResponse::json(
        {{"success", true}, {"message", "Thank you for your feedback, we will respond shortly."}},
        201);
}

HttpResponse uploadProfileImage(PortalContext& ctx, const HttpRequest& request) {
    const auto form = readForm(request);
    // An unreadable form and a missing file both end as null and so share one answer.
    const MultipartField* file = form ? form->file(QStringLiteral("profile_image")) : nullptr;
    if (!file)
        return validationError(QStringLiteral("profile_image"));
    if (!looksLikeImage(file->data))
        return validationError(QStringLiteral("profile_image"),
                               QStringLiteral("The profile image must be an image."));
    // The extension comes from the bytes, so a PNG sent as "photo.jpg" is stored as .png. With
    // student id 7, the clock at 1000 ms and no uploads, the name is "student-7-rs-1.png".
    const QString name = QStringLiteral("student-%1-%2.%3")
                             .arg(PortalSeed::studentId)
                             .arg(uniquePrefix(ctx), imageExtension(file->data));
    storeUpload(ctx, QStringLiteral("/uploads/profileimage/"), name, *file);
    // Only the bare name is kept and returned, without the folder it is stored under.
    ctx.state.profileImageName = name;
    return HttpResponse::json({{"success", true},
                               {"message", "Profile image updated successfully."},
                               {"data", QJsonObject{{"profile_image", name}}}});
}
