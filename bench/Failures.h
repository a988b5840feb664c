#pragma once

#include <cstdio>
#include <exception>

#include "platform/db/RuntimeError.h"

namespace vt::bench {

// Runs a benchmark's body and gives its exit code; a database error or any
// other failure is printed under the program's name and ends it with 1.
template <class Body>
int reportingFailures(const char* program, Body&& body) {
    try {
        return body();
    } catch (const vt::db::RuntimeError& error) {
        std::fprintf(stderr, "%s: %s\n", program, qPrintable(error.description()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", program, error.what());
    }
    return 1;
}

}  // namespace vt::bench
