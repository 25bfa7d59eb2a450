#include "app/modules/home/controllers/static/sidebar_menu.h"

namespace qemi::SidebarMenu {

namespace {

QVariantMap item(int id, const char* title, const char* heading, const char* route,
                 const char* icon) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("title"), QString::fromUtf8(title)},
            {QStringLiteral("heading"), QString::fromUtf8(heading)},
            {QStringLiteral("route"), QString::fromUtf8(route)},
            {QStringLiteral("iconImage"), QString::fromUtf8(icon)},
            {QStringLiteral("isSelected"), id == home}};
}

} // namespace

const QVariantList& sidebarMenuItems() {
    static const QVariantList items{
        item(0, "Home", "Welcome Back!", "/homeSubView", "home_icon"),
        item(1, "Profile", "Profile Details", "/profileSubView", "profile_icon"),
        item(2, "Videos", "Videos", "/videosSubView", "video_icon"),
        item(3, "Quiz", "Quiz", "/quizSubView", "quiz_icon"),
        item(4, "Assignment", "Assignment", "/assignmentSubView", "assignment_icon"),
        item(5, "Files", "Files", "/filesSubView", "files_icon"),
        item(6, "Discover", "Discover", "/dynamicOptions", "discover_icon"),
        item(7, "Course Notes", "Course Notes", "/courseNotes", "notes_icon"),
        item(8, "Certificate", "Certificate", "/certificateView", "certificate_icon"),
        item(9, "Buy Books", "Buy Books", "/buyBooksSubView", "buy_books_icon"),
        item(10, "About", "About us", "/aboutSubView", "info_icon"),
        item(11, "Feedback", "Feedback", "/feedbackSubView", "feedback_icon"),
        item(12, "Contact Us", "Contact us", "/contactusSubView", "contact_us_icon"),
        item(13, "Logout", "Logout", "/loginView", "logout_icon"),
    };
    return items;
}

const QVariantList& mobileMenuItems() {
    // Discover, Course Notes and Certificate lead to the files page here.
    static const QVariantList items{
        item(0, "Home", "Welcome Back!", "/homeSubView", "home_icon"),
        item(2, "Videos", "Videos", "/videosSubView", "video_icon"),
        item(3, "Quiz", "Quiz", "/quizSubView", "quiz_icon"),
        item(4, "Assignment", "Assignment", "/assignmentSubView", "assignment_icon"),
        item(5, "Files", "Files", "/filesSubView", "files_icon"),
        item(6, "Discover", "Discover", "/filesSubView", "files_icon"),
        item(7, "Course Notes", "Course Notes", "/filesSubView", "files_icon"),
        item(8, "Certificate", "Certificate", "/filesSubView", "files_icon"),
        item(9, "Buy Books", "Buy Books", "/buyBooksSubView", "buy_books_icon"),
        item(10, "About", "About us", "/aboutSubView", "info_icon"),
        item(11, "Feedback", "Feedback", "/feedbackSubView", "feedback_icon"),
        item(12, "Contact Us", "Contact us", "/contactusSubView", "contact_us_icon"),
    };
    return items;
}

} // namespace qemi::SidebarMenu
