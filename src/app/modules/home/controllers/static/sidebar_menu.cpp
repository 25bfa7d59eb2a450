#include "app/modules/home/controllers/static/sidebar_menu.h"

#include "app/core/route_names.h"

namespace qemi::SidebarMenu {

namespace {

// The one section without a page of its own: its route opens the placeholder page.
constexpr const char* kBuyBooksRoute = "/buyBooksSubView";

// What tells the entries apart besides their titles: the entry that opens in place (Videos, onto
// its courses and lectures) and the one the sidebar keeps out of sight (Buy Books).
QVariantMap item(int id, const char* title, const char* heading, const char* route,
                 const char* icon) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("title"), QString::fromUtf8(title)},
            {QStringLiteral("heading"), QString::fromUtf8(heading)},
            {QStringLiteral("route"), QString::fromUtf8(route)},
            {QStringLiteral("iconImage"), QString::fromUtf8(icon)},
            {QStringLiteral("isSelected"), id == home},
            {QStringLiteral("expands"), id == videos},
            {QStringLiteral("hidden"), id == buyBooks}};
}

} // namespace

const QVariantList& sidebarMenuItems() {
    static const QVariantList items{
        item(home, "Home", "Welcome Back!", Routes::homeSubView, "home_icon"),
        item(profile, "Profile", "Profile Details", Routes::profileSubView, "profile_icon"),
        item(videos, "Videos", "Videos", Routes::videosSubView, "video_icon"),
        item(quiz, "Quiz", "Quiz", Routes::quizSubView, "quiz_icon"),
        item(assignment, "Assignment", "Assignment", Routes::assignmentSubView, "assignment_icon"),
        item(files, "Files", "Files", Routes::filesSubView, "files_icon"),
        item(discover, "Discover", "Discover", Routes::dynamicOptions, "discover_icon"),
        item(courseNotes, "Course Notes", "Course Notes", Routes::courseNotes, "notes_icon"),
        item(8, "Certificate", "Certificate", Routes::certificateView, "certificate_icon"),
        item(buyBooks, "Buy Books", "Buy Books", kBuyBooksRoute, "buy_books_icon"),
        item(10, "About", "About us", Routes::aboutSubView, "info_icon"),
        item(11, "Feedback", "Feedback", Routes::feedbackSubView, "feedback_icon"),
        item(contactUs, "Contact Us", "Contact us", Routes::contactusSubView, "contact_us_icon"),
        item(logout, "Logout", "Logout", Routes::loginView, "logout_icon"),
    };
    return items;
}

const QVariantList& mobileMenuItems() {
    // The sidebar's entries but Profile and Logout; Discover, Course Notes and Certificate lead to
    // the files page here.
    static const QVariantList items = [] {
        QVariantList tiles;
        for (const QVariant& v : sidebarMenuItems()) {
            QVariantMap tile = v.toMap();
            const int id = tile.value(QStringLiteral("id")).toInt();
            if (id == profile || id == logout) {
                continue;
            }
            if (id == discover || id == courseNotes || id == 8) {
                tile.insert(QStringLiteral("route"), QString::fromLatin1(Routes::filesSubView));
                tile.insert(QStringLiteral("iconImage"), QStringLiteral("files_icon"));
            }
            tiles.append(tile);
        }
        return tiles;
    }();
    return items;
}

} // namespace qemi::SidebarMenu
