#pragma once

#include <gtest/gtest.h>

// The tests that look a code up read the kody.fdb the build made from the
// post-code list. A build without the list made an empty table: they fail at
// once, with one line naming where the list was looked for.
#ifdef KORTUM_POSTCODES_LIST
#define ASSERT_POST_CODE_LIST() static_cast<void>(0)
#else
#define ASSERT_POST_CODE_LIST()                                                                \
    FAIL() << "No post-code list at " KORTUM_POSTCODES_CSV                                     \
              ": point the CMake cache variable POSTCODES_CSV at the list (C;V, UTF-8)"
#endif
