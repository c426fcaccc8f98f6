// A row of a test run in a process of its own, for rows that may end the process (a crash, a
// run-time check of the sanitizers): the test binary is started again for that test alone and
// runs up to the row (a death test of the "threadsafe" style), so that a row that ends the process
// fails as that row, and the rows after it still run. The row passes where it returns with no
// failure; its failures are printed by the process that ran it.
#pragma once
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>

namespace testing_support {

inline void ExpectRowEndsNormally(const std::string& row, const std::function<void()>& body)
{
    SCOPED_TRACE(row);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The process that runs the row reports nothing of its own: its failures are caught
            // here and written to its error output, which the row's failure shows.
            ::testing::TestPartResultArray results;
            {
                ::testing::ScopedFakeTestPartResultReporter reporter(
                    ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
                body();
            }
            bool failed = ::testing::Test::HasFailure();
            for (int i = 0; i < results.size(); ++i) {
                const ::testing::TestPartResult& r = results.GetTestPartResult(i);
                if (!r.failed())
                    continue;
                failed = true;
                std::fprintf(stderr, "%s:%d: %s\n", r.file_name() ? r.file_name() : "?", r.line_number(), r.message());
            }
            std::fflush(nullptr);
            // No exit handlers: the row's verdict is its failures, not the clean-up of a process
            // that ends in the middle of a test.
            ::_exit(failed ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "")
        << "the row ended the process or failed: " << row;
}

} // namespace testing_support
