// The owning interface pointer against an object that counts its references and records its final release.
#include "com_ptr.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Counts references the way a COM object does, starting with the creator's one. finalReleases
// counts the drops to zero, and releasing more often than referenced fails the test.
struct Counted {
    int references = 1;  // the creating call's
    int finalReleases = 0;
    unsigned long AddRef() { return static_cast<unsigned long>(++references); }
    unsigned long Release() {
        EXPECT_GT(references, 0) << "released more often than referenced";
        if (--references == 0) ++finalReleases;
        return static_cast<unsigned long>(references);
    }
};

using vqx::ComPtr;

// Adopt takes over the existing reference without an AddRef, so the count stays 1 and the
// destructor's Release brings it to 0.
TEST(ComPtrTest, AdoptTakesTheCreatorsReferenceAndDestructionReleasesIt) {
    Counted object;
    {
        ComPtr<Counted> owner = ComPtr<Counted>::Adopt(&object);
        EXPECT_EQ(object.references, 1);
        EXPECT_EQ(owner.Get(), &object);
        EXPECT_TRUE(owner);
    }
    EXPECT_EQ(object.references, 0);
    EXPECT_EQ(object.finalReleases, 1);
}

// Copy construction and copy assignment each add a reference (1, 2, 3), while assigning a pointer
// to itself adds none. Moves empty the source and keep the count. At the end only first, assigned
// and moveAssigned hold references, so leaving the scope drops two and leaves first's one.
TEST(ComPtrTest, CopiesShareWithAReferenceEachMovesHandOverTheirs) {
    Counted object;
    ComPtr<Counted> first = ComPtr<Counted>::Adopt(&object);
    {
        ComPtr<Counted> copy(first);
        EXPECT_EQ(object.references, 2);
        ComPtr<Counted> assigned;
        assigned = copy;
        EXPECT_EQ(object.references, 3);
        const ComPtr<Counted>& same = assigned;
        assigned = same;  // to itself: still one reference
        EXPECT_EQ(object.references, 3);
        ComPtr<Counted> moved(std::move(copy));
        EXPECT_FALSE(copy);
        EXPECT_EQ(object.references, 3);
        ComPtr<Counted> moveAssigned;
        moveAssigned = std::move(moved);
        EXPECT_FALSE(moved);
        EXPECT_EQ(moveAssigned.Get(), &object);
        EXPECT_EQ(object.references, 3);
    }
    EXPECT_EQ(object.references, 1);
    EXPECT_EQ(object.finalReleases, 0);
}

// Copy-assigning over a held pointer releases the old object and adds one to the new one, taking
// second to 2. Move-assigning then drops owner's own reference and takes over other's, leaving
// second at 1. Attach and Reset release whatever is held, and Reset on an empty pointer releases
// nothing.
TEST(ComPtrTest, AssigningOverAHeldPointerReleasesTheOldObjectOnce) {
    Counted first, second, third;
    ComPtr<Counted> owner = ComPtr<Counted>::Adopt(&first);
    ComPtr<Counted> other = ComPtr<Counted>::Adopt(&second);
    owner = other;
    EXPECT_EQ(first.finalReleases, 1);
    EXPECT_EQ(second.references, 2);
    owner = std::move(other);
    EXPECT_EQ(second.references, 1);
    owner.Attach(&third);  // adopts, as a creating call's result
    EXPECT_EQ(second.finalReleases, 1);
    EXPECT_EQ(third.references, 1);
    owner.Reset();
    EXPECT_FALSE(owner);
    EXPECT_EQ(third.finalReleases, 1);
    owner.Reset();  // empty: nothing more to release
    EXPECT_EQ(third.finalReleases, 1);
    EXPECT_EQ(first.finalReleases + second.finalReleases, 2);
}

// Out and OutVoid release the held object and null the pointer before handing out its address. A
// creating call can then write a new pointer there without leaking, and the written pointer is
// held without an AddRef.
TEST(ComPtrTest, OutReleasesFirstAndDetachGivesTheReferenceAway) {
    Counted held, result;
    ComPtr<Counted> owner = ComPtr<Counted>::Adopt(&held);
    Counted** slot = owner.Out();
    EXPECT_EQ(held.finalReleases, 1) << "an out-parameter overwrites the pointer, so its reference goes first";
    EXPECT_EQ(*slot, nullptr);
    *slot = &result;  // as a creating call stores its result
    EXPECT_EQ(owner.Get(), &result);
    void** untyped = owner.OutVoid();
    EXPECT_EQ(result.finalReleases, 1);
    EXPECT_EQ(*untyped, nullptr);

    Counted kept;
    owner.Attach(&kept);
    Counted* detached = owner.Detach();
    EXPECT_EQ(detached, &kept);
    EXPECT_FALSE(owner);
    EXPECT_EQ(kept.references, 1) << "Detach neither adds nor releases a reference";
}

// Works on a plain pointer: releases once and sets the pointer to null, so a second call does
// nothing.
TEST(ComPtrTest, ReleaseInterfaceReleasesARawFieldOnceAndClearsIt) {
    Counted object;
    Counted* field = &object;
    vqx::ReleaseInterface(field);
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(object.finalReleases, 1);
    vqx::ReleaseInterface(field);  // cleared: nothing more to release
    EXPECT_EQ(object.finalReleases, 1);
}

}  // namespace
