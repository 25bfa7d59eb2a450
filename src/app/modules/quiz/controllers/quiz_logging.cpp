/*
 * Defines the logging category that quiz messages are written under.
 */
#include "app/modules/quiz/controllers/quiz_logging.h"

Q_LOGGING_CATEGORY(lcQuiz, "qemi.quiz")
