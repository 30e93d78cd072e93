#pragma once

#include <cstdio>
#include <cstdlib>

// A property a fuzzing driver checks: when it does not hold, the input is a finding. The message goes
// to stderr and the process aborts, so that libFuzzer keeps the input and a replay test fails.
#define FUZZ_CHECK(condition, message)                                                                       \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "fuzz check failed: %s (%s)\n", message, #condition);                       \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)
