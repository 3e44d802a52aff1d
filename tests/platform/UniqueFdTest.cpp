/*
 * Checks that UniqueFd owns at most one descriptor: a move hands it over and leaves the source
 * empty, a move assignment closes what the target held without changing errno, Close can be called
 * again and then returns 0, Release gives the descriptor up without closing it, and a negative
 * value counts as holding nothing.
 */
#include "platform/UniqueFd.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

using sorvi::platform::UniqueFd;

namespace {

bool IsOpen(int fd)
{
    // F_GETFD fails on a descriptor that is not open, so this tells open from closed without
    // changing either.
    return ::fcntl(fd, F_GETFD) != -1;
}

} // namespace

TEST(UniqueFdTest, ClosesWhatItHoldsExactlyOnceAndKeepsErrno)
{
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    const int readEnd = ends[0];
    const int writeEnd = ends[1];
    {
        UniqueFd first(readEnd);
        UniqueFd second(writeEnd);
        UniqueFd moved(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(moved.Get(), readEnd);
        errno = ENOSPC;
        moved = std::move(second); // closes the read end
        EXPECT_EQ(errno, ENOSPC);
        EXPECT_FALSE(IsOpen(readEnd));
        EXPECT_TRUE(IsOpen(writeEnd));
        EXPECT_EQ(moved.Close(), 0);
        EXPECT_FALSE(IsOpen(writeEnd));
        EXPECT_EQ(moved.Close(), 0); // nothing held any more
    }

    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    {
        UniqueFd kept(ends[0]);
        UniqueFd dropped(ends[1]);
        EXPECT_EQ(kept.Release(), ends[0]);
    }
    EXPECT_TRUE(IsOpen(ends[0])); // released: the caller closes it
    EXPECT_FALSE(IsOpen(ends[1]));
    ::close(ends[0]);
    EXPECT_FALSE(UniqueFd(-5));
}
