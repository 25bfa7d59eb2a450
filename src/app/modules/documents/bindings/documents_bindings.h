#pragma once

#include "app/core/registry.h"
#include "app/modules/documents/controllers/certificate_controller.h"
#include "app/modules/documents/controllers/course_notes_controller.h"
#include "app/modules/documents/controllers/files_controller.h"

namespace qemi {

// The files page: a factory, built when the page first asks for it.
struct FilesBinding {
    static void dependencies() {
        Registry::instance().lazyPut<FilesController>([] { return new FilesController; });
    }
};

// The course-notes page makes its controller and registers it (a registered one stays); the
// viewer pages find it there.
struct CourseNotesBinding {
    static void dependencies() {
        Registry::instance().ensure<CourseNotesController>(
            [] { return new CourseNotesController; });
    }
};

// The certificate page makes its controller and registers it.
struct CertificateBinding {
    static void dependencies() {
        Registry::instance().ensure<CertificateController>(
            [] { return new CertificateController; });
    }
};

} // namespace qemi
