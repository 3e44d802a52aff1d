/*
 * Checks that TAutoPointer deletes its object through a Base pointer, so the derived destructor
 * runs. It must do this on a normal scope exit and when an exception unwinds the scope, and it may
 * also hold null.
 */
#include "common/containers/AutoPointer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct Base {
    virtual ~Base() = default;
};

struct Counted : Base {
    explicit Counted(int* deletions) : deletions_(deletions) {}
    ~Counted() override { ++*deletions_; }
    int* deletions_;
};

TEST(AutoPointer, DeletesThroughTheVirtualDestructorAlsoOnException)
{
    int deletions = 0;
    {
        TAutoPointer<Base> owned(new Counted(&deletions));
        EXPECT_NE(owned.Get(), nullptr);
    }
    EXPECT_EQ(deletions, 1);
    try {
        TAutoPointer<Base> owned(new Counted(&deletions));
        throw std::runtime_error("leave the scope");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(deletions, 2);
    TAutoPointer<Base> none(nullptr);
    EXPECT_EQ(none.Get(), nullptr);
}

} // namespace
