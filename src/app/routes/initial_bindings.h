#pragma once

namespace qemi {

// The controllers that exist from the start: the home and auth controllers for the whole process,
// factories for the others that are always available.
struct InitialBindings {
    static void dependencies();
};

} // namespace qemi
