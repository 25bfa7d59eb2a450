/*
 * Builds the portal's starting state: catalogue, quizzes, assignments, documents and chat thread.
 * Each seed function fills its own lists and reads none of the others, so their order in seeded is
 * free. Quiz, assignment and chat times are counted from the given now, which keeps an open item
 * open whenever the portal starts, while the catalogue and documents are fixed. Many records are
 * filled by position, so their braces must follow the member order in portal_state.h.
 */
#include "local_portal_seed.h"
#include "portal_state.h"

namespace {

// Shifts the calendar day of now and sets the clock time; the time of day in now has no effect.
// With now on the 10th at 15:00, days -2 and 23:59 give the 8th at 23:59. The result is in local
// time, while the date comes from whatever zone now carries.
QDateTime dayAt(const QDateTime& now, int days, int hour, int minute) {
    return QDateTime(now.date().addDays(days), QTime(hour, minute));
}

// Chat times are stored as finished text. The AP in the format switches hh to the 12-hour clock,
// so 14:15 comes out as 02:15 PM. Such text does not sort by time, so the thread's order has to
// come from the list.
QString chatTime(const QDateTime& now, int days, int hour, int minute) {
    return dayAt(now, days, hour, minute).toString(QStringLiteral("dd MMM yyyy, hh:mm AP"));
}

void seedCatalogue(PortalState& s) {
    using namespace PortalSeed;
    // The members are id, title, type and batch. The JavaScript category has no batch although its
    // video carries one, and no video below names the workshop category, which gives the empty
    // case.
    s.categories = {
        {categoryGettingStarted, QStringLiteral("Getting Started"), 1, batchId},
        {categoryHtmlCss, QStringLiteral("HTML & CSS Fundamentals"), 1, batchId},
        {categoryJavaScript, QStringLiteral("JavaScript Essentials"), 2, std::nullopt},
        {categoryWorkshop, QStringLiteral("Career Workshop"), 2, batchId},
    };
    const QString hd = QStringLiteral("/media/lectures/lecture-720p.mp4");
    const QString sd = QStringLiteral("/media/lectures/lecture-360p.mp4");
    const QString thumb = QStringLiteral("/media/images/lecture-thumbnail.png");
    // A notes path that names no file, as opposed to no path at all. The videos cover all three
    // cases: a document, this bare path, and std::nullopt.
    const QString emptyNotes = QStringLiteral("/public/notes");
    // By position: id, title, description, batch, category, link flag, media, thumbnail, notes.
    // The last two and the description are optional, and std::nullopt there is distinct from an
    // empty string. A member added in the middle of VideoRecord would shift the values after it.
    s.videos = {
        {videoWelcomeLecture, QStringLiteral("Welcome to the Course"),
         QStringLiteral("How the course runs: weekly lectures, quizzes every Friday and one "
                        "project at the end. Download the notes before you start."),
         batchId, categoryGettingStarted, false, hd, thumb,
         QStringLiteral("/media/notes/week1-html-notes.pdf")},
        {videoToolsSetup, QStringLiteral("Setting Up Your Tools"),
         QStringLiteral("Install a code editor and a modern browser, then follow along."), batchId,
         categoryGettingStarted, false, sd, std::nullopt, std::nullopt},
        {videoPortalTour, QStringLiteral("A Tour of the Portal"), std::nullopt, batchId,
         categoryGettingStarted, false, sd, thumb, emptyNotes},
        {511, QStringLiteral("Your First Web Page"),
         QStringLiteral("Document structure, headings, paragraphs and links."), batchId,
         categoryHtmlCss, false, hd, thumb, QStringLiteral("/media/notes/week1-html-notes.pdf")},
        {512, QStringLiteral("Selectors and the Cascade"), std::nullopt, batchId, categoryHtmlCss,
         false, sd, thumb, QStringLiteral("/media/notes/week2-styling.pptx")},
        {521, QStringLiteral("Values, Types and Variables"),
         QStringLiteral("Numbers, strings, booleans and how to name them."), batchId,
         categoryJavaScript, false, hd, std::nullopt, emptyNotes},
    };
}

// The correct answer is the text of an option, not its index, so rewording an option means
// rewording the answer too. Options that name elements hold their angle brackets as plain
// characters.
QList<QuestionRecord> htmlQuestions() {
    return {
        {QStringLiteral("Which element holds the visible content of a page?"),
         {QStringLiteral("<head>"), QStringLiteral("<body>"), QStringLiteral("<meta>"),
          QStringLiteral("<title>")},
         QStringLiteral("<body>")},
        {QStringLiteral("Which attribute gives an image its text alternative?"),
         {QStringLiteral("title"), QStringLiteral("src"), QStringLiteral("alt")},
         QStringLiteral("alt")},
        {QStringLiteral("Which element makes a link?"),
         {QStringLiteral("<a>"), QStringLiteral("<link>"), QStringLiteral("<href>"),
          QStringLiteral("<nav>")},
         QStringLiteral("<a>")},
        {QStringLiteral("HTML stands for ..."),
         {QStringLiteral("Hyper Text Markup Language"), QStringLiteral("High Tech Modern Language"),
          QStringLiteral("Home Tool Markup Language")},
         QStringLiteral("Hyper Text Markup Language")},
    };
}

// A shorter set with four, three and two options, so a question cannot be assumed to have a fixed
// number of choices. Here too the answer repeats one option letter for letter.
QList<QuestionRecord> cssQuestions() {
    return {
        {QStringLiteral("Which selector matches an element with id \"menu\"?"),
         {QStringLiteral(".menu"), QStringLiteral("#menu"), QStringLiteral("menu"),
          QStringLiteral("*menu")},
         QStringLiteral("#menu")},
        {QStringLiteral("Which property changes the text colour?"),
         {QStringLiteral("color"), QStringLiteral("font-color"), QStringLiteral("text-color")},
         QStringLiteral("color")},
        {QStringLiteral("Is \"display: flex\" a layout mode?"),
         {QStringLiteral("Yes"), QStringLiteral("No")},
         QStringLiteral("Yes")},
    };
}

// Starts from the defaults of QuizRecord: one attempt allowed and one left, not submitted, no
// result and no marking time. Every quiz gets the HTML questions whatever its title says; a caller
// that wants others replaces them afterwards.
QuizRecord quiz(int id, const QString& title, const QString& description, int minutes,
                const QDateTime& due) {
    QuizRecord q;
    q.id = id;
    q.title = title;
    q.description = description;
    q.minutes = minutes;
    q.due = due;
    q.questions = htmlQuestions();
    return q;
}

// Makes one quiz for each state a quiz can be shown in. Each differs from the plain open one in
// just the fields that put it in its state, so a change to the defaults in quiz reaches all of
// them.
void seedQuizzes(PortalState& s, const QDateTime& now) {
    using namespace PortalSeed;
    QuizRecord open = quiz(quizOpen, QStringLiteral("HTML Basics Check"),
                           QStringLiteral("Ten minutes on the structure of a web page."), 10,
                           dayAt(now, 3, 23, 59));
    // Due tomorrow at 18:00, which is at least 18 hours away even when the portal starts just
    // before midnight.
    QuizRecord oneMinute =
        quiz(quizOpenOneMinute, QStringLiteral("CSS Selectors Sprint"),
             QStringLiteral("A one-minute warm-up on selectors."), 1, dayAt(now, 1, 18, 0));
    oneMinute.questions = cssQuestions();
    // Both numbers must move together: attempts is what is allowed and attemptsLeft what remains.
    // This is the one seeded quiz that can be taken twice.
    oneMinute.attempts = oneMinute.attemptsLeft = 2;

    QuizRecord passed =
        quiz(quizPassed, QStringLiteral("Git Fundamentals"),
             QStringLiteral("Commits, branches and merges."), 15, dayAt(now, -2, 23, 59));
    passed.submitted = true;
    passed.attemptsLeft = 0;
    // The marks are fixed values and are not worked out from the questions.
    passed.result = QuizResultRecord{9, QStringLiteral("pass")};

    // Unlike the passed quiz, this one is due tomorrow, so it shows a result although its date has
    // not gone by.
    QuizRecord failed =
        quiz(quizFailed, QStringLiteral("JavaScript Types"),
             QStringLiteral("Primitive types and conversions."), 20, dayAt(now, 1, 23, 59));
    failed.submitted = true;
    failed.attemptsLeft = 0;
    failed.result = QuizResultRecord{3, QStringLiteral("fail")};

    // Due yesterday at noon, so between 12 and 36 hours ago. It is not submitted and still has its
    // attempt, which leaves the date as the sole reason it is closed.
    QuizRecord expiredByDate =
        quiz(quizExpiredByDate, QStringLiteral("Responsive Design"),
             QStringLiteral("Media queries and fluid layouts."), 15, dayAt(now, -1, 12, 0));

    QuizRecord noAttempts =
        quiz(quizNoAttemptsLeft, QStringLiteral("Accessibility Basics"),
             QStringLiteral("Landmarks, labels and contrast."), 10, dayAt(now, 5, 23, 59));
    // The reverse of the quiz above: the date is five days ahead and nothing is submitted, but no
    // attempt is left. The allowed number stays at 1.
    noAttempts.attemptsLeft = 0;

    // Submitted without a result. Since marksDueAt stays unset, settleMarks passes over it, and it
    // keeps waiting however far the clock is moved.
    QuizRecord awaiting =
        quiz(quizAwaitingMarks, QStringLiteral("HTTP Essentials"),
             QStringLiteral("Requests, responses and status codes."), 10, dayAt(now, 2, 23, 59));
    awaiting.submitted = true;
    awaiting.attemptsLeft = 0;

    QuizRecord noNumber =
        quiz(quizMarkedNoNumber, QStringLiteral("Browser DevTools"),
             QStringLiteral("Inspect, debug and measure."), 10, dayAt(now, 4, 23, 59));
    noNumber.submitted = true;
    noNumber.attemptsLeft = 0;
    // A result that has a verdict but no number. It differs from the awaiting quiz, whose result
    // is absent altogether, so readers must test the result and its marks separately.
    noNumber.result = QuizResultRecord{std::nullopt, QStringLiteral("pass")};

    s.quizzes = {open, oneMinute, passed, failed, expiredByDate, noAttempts, awaiting, noNumber};
}

// Leaves the record not submitted, not rejected and with ResultForm::Null. The callers below set
// only what departs from that.
AssignmentRecord assignment(int id, const QString& title, const QString& description,
                            const QDateTime& due) {
    AssignmentRecord a;
    a.id = id;
    a.title = title;
    a.description = description;
    a.due = due;
    return a;
}

void seedAssignments(PortalState& s, const QDateTime& now) {
    using namespace PortalSeed;
    AssignmentRecord open = assignment(
        assignmentOpen, QStringLiteral("Personal Profile Page"),
        QStringLiteral("Build a one-page profile with a photo, a heading and three links."),
        dayAt(now, 5, 23, 59));
    AssignmentRecord noResultKey =
        assignment(assignmentOpenNoResultKey, QStringLiteral("Styling a Recipe Card"),
                   QStringLiteral("Style the given recipe markup with your own stylesheet."),
                   dayAt(now, 2, 17, 0));
    // Still open and unsubmitted like the first, but with the Missing form, so both ways of having
    // no result occur among open assignments.
    noResultKey.resultForm = AssignmentRecord::ResultForm::Missing;

    // Handed in, past its date and without a result, since the form stays Null.
    AssignmentRecord awaiting =
        assignment(assignmentAwaitingMarks, QStringLiteral("Git Practice Repository"),
                   QStringLiteral("Push a repository with at least five meaningful commits."),
                   dayAt(now, -1, 23, 59));
    awaiting.submitted = true;

    AssignmentRecord rejectedOpen =
        assignment(assignmentRejectedOpen, QStringLiteral("Semantic Blog Layout"),
                   QStringLiteral("Lay out a blog post with header, article, aside and footer."),
                   dayAt(now, 3, 23, 59));
    // A rejected assignment is not marked as submitted. With the due date three days ahead, this
    // one can be told from the closed rejection below by its date.
    rejectedOpen.rejected = true;
    rejectedOpen.resultForm = AssignmentRecord::ResultForm::Present;
    // By position: title, total, result, status and remarks. The title is written out a second
    // time here, so renaming an assignment means changing both places.
    rejectedOpen.result = {QStringLiteral("Semantic Blog Layout"), 0, QStringLiteral("fail"),
                           QStringLiteral("Rejected"),
                           QStringLiteral("The zip file was empty, please upload it again.")};

    AssignmentRecord rejectedClosed = assignment(
        assignmentRejectedClosed, QStringLiteral("Form Validation"),
        QStringLiteral("Validate a sign-up form without any library."), dayAt(now, -3, 23, 59));
    // Rejected after its date and without a result: the form stays Null, so the rejected flag must
    // not be taken as a sign that remarks exist.
    rejectedClosed.rejected = true;

    AssignmentRecord approved =
        assignment(assignmentApproved, QStringLiteral("Landing Page Clone"),
                   QStringLiteral("Recreate the given landing page as closely as you can."),
                   dayAt(now, -6, 23, 59));
    approved.submitted = true;
    approved.resultForm = AssignmentRecord::ResultForm::Present;
    approved.result = {QStringLiteral("Landing Page Clone"), 18, QStringLiteral("pass"),
                       QStringLiteral("Approved"),
                       QStringLiteral("Clean markup and a faithful layout. Well done!")};

    AssignmentRecord failed = assignment(
        assignmentFailed, QStringLiteral("Flexbox Gallery"),
        QStringLiteral("A responsive photo gallery using flexbox only."), dayAt(now, -4, 23, 59));
    failed.submitted = true;
    failed.resultForm = AssignmentRecord::ResultForm::Present;
    // The result says fail while the status is still pending, so neither field can be derived from
    // the other.
    failed.result = {QStringLiteral("Flexbox Gallery"), 7, QStringLiteral("fail"),
                     QStringLiteral("Pending review"),
                     QStringLiteral("The gallery breaks below 600 pixels.")};

    s.assignments = {open, noResultKey, awaiting, rejectedOpen, rejectedClosed, approved, failed};
}

void seedDocuments(PortalState& s) {
    // By position: id, name, type, size, date, token and media path. The media path is relative to
    // the media folder, unlike the notes and certificates below, whose paths start with /media/.
    // Sizes are display text and do not follow the real file. Entry 805 has neither size nor date,
    // and 807 shares its bytes with 801 under another token, so a path does not identify an entry.
    s.userFiles = {
        {801, QStringLiteral("Orientation Handbook"), QStringLiteral("pdf"),
         QStringLiteral("24 KB"), QStringLiteral("2024-02-01"), QStringLiteral("uf-7c1d2e90a4"),
         QStringLiteral("files/orientation-handbook.pdf")},
        {802, QStringLiteral("Project Brief"), QStringLiteral("docx"), QStringLiteral("2 KB"),
         QStringLiteral("2024-02-12"), QStringLiteral("uf-3b88f01c52"),
         QStringLiteral("files/project-brief.docx")},
        {803, QStringLiteral("Campus Photo"), QStringLiteral("jpg"), QStringLiteral("41 KB"),
         QStringLiteral("2024-02-20"), QStringLiteral("uf-90aa1d7e33"),
         QStringLiteral("files/campus-photo.jpg")},
        {804, QStringLiteral("Wireframes"), QStringLiteral("fig"), QStringLiteral("4 KB"),
         QStringLiteral("2024-03-02"), QStringLiteral("uf-c4e5f6a7b8"),
         QStringLiteral("files/wireframes.fig")},
        {805, QStringLiteral("Logo Sketch"), QStringLiteral("ai"), std::nullopt, std::nullopt,
         QStringLiteral("uf-0d1e2f3a4b"), QStringLiteral("files/logo-sketch.ai")},
        {806, QStringLiteral("Week 1 Slides"), QStringLiteral("pptx"), QStringLiteral("3 KB"),
         QStringLiteral("2024-03-04"), QStringLiteral("uf-5566778899"),
         QStringLiteral("notes/week2-styling.pptx")},
        // A file the portal names only by its type, with a token that needs encoding in a query.
        {807, std::nullopt, QStringLiteral("pdf"), QStringLiteral("24 KB"),
         QStringLiteral("2024-03-05T09:30:00Z"), QStringLiteral("tok+A/b=c~d_e.f-g"),
         QStringLiteral("files/orientation-handbook.pdf")},
    };
    // The file name is a title without an extension, so the kind of document shows only in the
    // path. The descriptions are HTML and between them hold a link, a list and a letter outside
    // ASCII, which needs this source to be read as UTF-8.
    s.notes = {
        {901, QStringLiteral("Week 1: HTML Notes"),
         QStringLiteral("/media/notes/week1-html-notes.pdf"),
         QStringLiteral("<p>Read these before the <b>HTML Basics Check</b>. More examples on "
                        "<a href=\"https://developer.mozilla.org/en-US/docs/Web/HTML\">MDN</a>."
                        "</p>")},
        {902, QStringLiteral("Week 2: Styling Slides"),
         QStringLiteral("/media/notes/week2-styling.pptx"),
         QStringLiteral("<p>The slides of the styling lecture, with Zoë's colour palettes.</p>")},
        {903, QStringLiteral("Project Guidelines"),
         QStringLiteral("/media/notes/project-guidelines.docx"),
         QStringLiteral("<ul><li>Marking scheme</li><li>Hand-in rules</li></ul>")},
    };
    // The file name differs from the last part of the path: what the student sees and what is
    // stored are independent.
    s.certificates = {
        {1, QStringLiteral("certificate-web-development.png"), QStringLiteral("ct-1207-web"),
         QStringLiteral("/media/certificates/certificate-1207.png"), QStringLiteral("png")},
    };
}

void seedThread(PortalState& s, const QDateTime& now) {
    // Listed from oldest to newest, and a new entry has to keep that order. A message has either
    // text or an attachment path; file messages leave the text empty. The flag after the path is
    // true for the student's own messages.
    s.thread = {
        {QStringLiteral("Hello Ayesha, welcome to QEMI support! How can we help you?"),
         std::nullopt, false, chatTime(now, -3, 9, 30)},
        {QStringLiteral("Hi! I can't find the notes for week 2."), std::nullopt, true,
         chatTime(now, -3, 9, 42)},
        {QString(), QStringLiteral("/uploads/chat/week2-notes.pdf"), false,
         chatTime(now, -3, 10, 5)},
        {QString(), QStringLiteral("/uploads/chat/timetable.png"), false, chatTime(now, -3, 10, 6)},
        {QString(), QStringLiteral("/uploads/chat/screenshot.jpg"), true,
         chatTime(now, -2, 14, 15)},
        {QStringLiteral("Thanks, that's the one. See you in class!"), std::nullopt, true,
         chatTime(now, -2, 14, 16)},
        {QStringLiteral("You're welcome. Good luck with the quiz!"), std::nullopt, false,
         chatTime(now, -2, 15, 0)},
    };
}

} // namespace

// The one now is handed to each dated step, so a start around midnight cannot spread the data over
// two different days. Submissions, progress reports and uploads are not seeded and start empty.
PortalState PortalState::seeded(const QDateTime& now) {
    PortalState s;
    s.studentName = QString::fromUtf8(PortalSeed::studentName);
    s.fatherName = QStringLiteral("Imran Khan");
    s.email = QString::fromUtf8(PortalSeed::studentEmail);
    s.phone = QStringLiteral("+92 300 1234567");
    s.rollNo = QStringLiteral("QEMI-24-017");
    s.address = QStringLiteral("House 14, Street 7, Gulberg III, Lahore");
    s.profileImageName = QString::fromUtf8(PortalSeed::profileImageName);
    s.joinedAt = dayAt(now, -60, 9, 0);
    seedCatalogue(s);
    seedQuizzes(s, now);
    seedAssignments(s, now);
    seedDocuments(s);
    seedThread(s, now);
    return s;
}
