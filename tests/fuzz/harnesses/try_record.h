#pragma once

#include "app/data/json_reader.h"

namespace qemi::fuzz {

// Runs one record reader on the input; a broken record (JsonError) is an answer the callers
// show as their failure state, anything else escapes.
template <class Read> void tryRecord(Read read) {
    try {
        read();
    } catch (const JsonError&) {
    }
}

} // namespace qemi::fuzz
