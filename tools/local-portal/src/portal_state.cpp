/*
 * Finds quizzes and assignments by id with a linear scan, and reveals quiz results once they are
 * due.
 */
#include "portal_state.h"

QuizRecord* PortalState::quiz(int id) {
    for (auto& quiz : quizzes) {
        if (quiz.id == id)
            return &quiz;
    }
    return nullptr;
}

const QuizRecord* PortalState::quiz(int id) const {
    // The cast is sound because the non-const lookup only reads the list.
    return const_cast<PortalState*>(this)->quiz(id);
}

AssignmentRecord* PortalState::assignment(int id) {
    for (auto& assignment : assignments) {
        if (assignment.id == id)
            return &assignment;
    }
    return nullptr;
}

const AssignmentRecord* PortalState::assignment(int id) const {
    return const_cast<PortalState*>(this)->assignment(id);
}

void PortalState::settleMarks(const QDateTime& now) {
    for (auto& quiz : quizzes) {
        if (quiz.marksDueAt && *quiz.marksDueAt <= now) {
            quiz.result = quiz.pendingResult;
            // Clearing the due time makes a later call skip this quiz.
            quiz.marksDueAt.reset();
        }
    }
}
