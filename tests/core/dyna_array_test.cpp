/*
 * Tests TDynaArray, which keeps fixed-size records in one block that grows and shrinks by
 * buffersize records. It moves an optional caller-owned cursor pointer and the index aobjnr with
 * each change, and it reports failed allocations through a settable reporter. The fixture hooks
 * Collect in as the reporter, and tests may swap in Limited as the block allocator to make chosen
 * allocations fail. TearDown puts both hooks back.
 */
#include "core/dyna_array.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A record the size of a stored measurement element.
struct Record179 {
    // 179 bytes give a non-round step size: 100 records make 17900 bytes.
    std::array<std::uint8_t, 179> bytes;
};
static_assert(sizeof(Record179) == 179);

struct Small {
    std::int32_t value;
};

std::vector<std::string> reported;
void Collect(const std::string& message) {
    reported.push_back(message);
}

int allowedAllocations = 0;
// Grants allowedAllocations blocks and then fails; calloc hands out zeroed blocks.
void* Limited(std::size_t bytes) {
    if (allowedAllocations <= 0)
        return nullptr;
    --allowedAllocations;
    return std::calloc(bytes, 1);
}

class DynaArrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        reported.clear();
        dyna::SetFailureReporter(Collect);
    }
    void TearDown() override {
        dyna::SetFailureReporter(nullptr);
        dyna::SetBlockAllocator(nullptr);
    }
};

} // namespace

TEST_F(DynaArrayTest, GrowsAndShrinksInWholeSteps) {
    TDynaArray<Record179> array;
    EXPECT_EQ(array.amemsize(), 0u);
    Record179* first = array.Add();
    ASSERT_NE(first, nullptr);
    // The first Add allocates a whole step of 100 records at once.
    EXPECT_EQ(array.amemsize(), 17900u);
    for (int i = 1; i < 100; ++i)
        array.Add()->bytes[0] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(array.amemsize(), 17900u);
    array.Add()->bytes[0] = 100;
    EXPECT_EQ(array.count(), 101u);
    // Record 101 needs a second step, so the block doubles to 35800 bytes and the old records are
    // copied over.
    EXPECT_EQ(array.amemsize(), 35800u);
    EXPECT_EQ(array.at(99).bytes[0], 99) << "old records were copied into the larger block";

    EXPECT_TRUE(array.Delete(100));
    // Back at 100 records, the block shrinks to one step.
    EXPECT_EQ(array.amemsize(), 17900u);
    for (std::uint32_t i = 1; i < 100; ++i)
        ASSERT_EQ(array.at(i).bytes[0], i) << "record " << i << " survived the shrink";

    for (int i = 99; i >= 0; --i)
        array.Delete(i);
    EXPECT_EQ(array.count(), 0u);
    EXPECT_EQ(array.amemsize(), 0u) << "the last deletion releases the block";
}

TEST_F(DynaArrayTest, RaisedStepHoldsEverythingInOneBlock) {
    TDynaArray<Small> array;
    array.buffersize = 100000;
    array.Add();
    EXPECT_EQ(array.amemsize(), 100000u * sizeof(Small));
}

TEST_F(DynaArrayTest, ExternalCursorFollowsEveryChange) {
    // No real record has this value, so the check shows that the constructor left the cursor
    // alone.
    Small* cursor = reinterpret_cast<Small*>(0x1); // untouched by construction
    TDynaArray<Small> array(&cursor);
    EXPECT_EQ(cursor, reinterpret_cast<Small*>(0x1));
    Small* added = array.Add();
    EXPECT_EQ(cursor, added);
    array.Add()->value = 7;
    array.GetObject(0);
    EXPECT_EQ(cursor, &array.at(0));
    EXPECT_EQ(array.aobjnr, 0);
    array.Delete(0);
    // Deleting the current record clears both the cursor and the index, while the old record 1
    // moves down to index 0.
    EXPECT_EQ(cursor, nullptr);
    EXPECT_EQ(array.aobjnr, -1);
    EXPECT_EQ(array.at(0).value, 7);
}

TEST_F(DynaArrayTest, WalkProtocolVisitsEveryRecordOnce) {
    Small* cursor = nullptr;
    TDynaArray<Small> array(&cursor);
    for (int i = 0; i < 5; ++i)
        array.Add()->value = i * 10;

    std::vector<int> seen;
    std::vector<int> indices;
    array.First();
    while (array.WhileNext()) {
        seen.push_back(cursor->value);
        // During the walk, aobjnr already points past the record WhileNext just set, hence the -
        // 1.
        indices.push_back(array.aobjnr - 1);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 10, 20, 30, 40}));
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(array.WhileNext());
}

TEST_F(DynaArrayTest, CursorAfterCreateDeleteAndClear) {
    Small* cursor = nullptr;
    TDynaArray<Small> array(&cursor);

    // Empty: First changes nothing, not even the caller's variable.
    Small sentinel{};
    cursor = &sentinel;
    array.First();
    EXPECT_EQ(cursor, &sentinel);
    EXPECT_FALSE(array.WhileNext());
    EXPECT_FALSE(array.Next());
    cursor = nullptr;

    array.Add()->value = 1;
    array.Add()->value = 2;
    array.Delete(1);
    // After Delete the walk needs First, while Next starts at record 0.
    EXPECT_FALSE(array.WhileNext());
    EXPECT_TRUE(array.Next());
    EXPECT_EQ(cursor->value, 1);
    EXPECT_FALSE(array.Next()) << "already on the last record";

    array.Add();
    array.Clear();
    EXPECT_EQ(cursor, nullptr);
    EXPECT_EQ(array.count(), 0u);
    EXPECT_EQ(array.amemsize(), 0u);
    EXPECT_FALSE(array.WhileNext());
    EXPECT_FALSE(array.Next());
}

TEST_F(DynaArrayTest, InsertBoundsAndOrder) {
    TDynaArray<Small> array;
    array.Add()->value = 1;
    array.Add()->value = 3;
    EXPECT_EQ(array.Insert(-1), nullptr);
    // Index 3 is past count 2; only indices from 0 to count are accepted.
    EXPECT_EQ(array.Insert(3), nullptr);
    EXPECT_EQ(array.count(), 2u);

    Small* middle = array.Insert(1);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->value, 0) << "inserted records are zero";
    middle->value = 2;
    // The inserted record becomes the current one.
    EXPECT_EQ(array.aobjnr, 1);

    Small* appended = array.Insert(3); // count appends
    ASSERT_NE(appended, nullptr);
    appended->value = 4;
    ASSERT_EQ(array.count(), 4u);
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(array.at(i).value, static_cast<int>(i) + 1);
}

TEST_F(DynaArrayTest, DeleteOutOfRangeChangesNothing) {
    TDynaArray<Small> array;
    EXPECT_FALSE(array.Delete(0));
    array.Add()->value = 5;
    EXPECT_FALSE(array.Delete(1));
    EXPECT_FALSE(array.Delete(-1));
    EXPECT_EQ(array.count(), 1u);
    EXPECT_EQ(array.at(0).value, 5);
}

TEST_F(DynaArrayTest, ChangeSwapsAndMovesCursor) {
    TDynaArray<Small> array;
    for (int i = 0; i < 3; ++i)
        array.Add()->value = i;
    array.Change(0, 2);
    EXPECT_EQ(array.at(0).value, 2);
    EXPECT_EQ(array.at(2).value, 0);
    // Change swaps the two records and makes the second index current.
    EXPECT_EQ(array.aobjnr, 2);
    array.Change(1, 1);
    EXPECT_EQ(array.at(1).value, 1);
    EXPECT_EQ(array.aobjnr, 1);
    array.Change(0, 3); // out of range: nothing
    EXPECT_EQ(array.at(0).value, 2);
    EXPECT_EQ(array.aobjnr, 1);
}

TEST_F(DynaArrayTest, RecordAddedAfterDeletionIsZero) {
    TDynaArray<Small> array;
    array.Add()->value = 1;
    array.Add()->value = 99;
    // The next Add must clear this slot, or it would still show 99.
    array.Delete(1); // slot 1 still holds 99 inside the block
    Small* again = array.Add();
    EXPECT_EQ(again->value, 0);
}

TEST_F(DynaArrayTest, FirstAllocationFailureIsReportedAndChangesNothing) {
    allowedAllocations = 0;
    dyna::SetBlockAllocator(Limited);
    TDynaArray<Record179> array;
    EXPECT_EQ(array.Add(), nullptr);
    EXPECT_EQ(array.count(), 0u);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0],
              "Error 1 while trying to allocate 17900 bytes of RAM. Not enough memory.");
}

TEST_F(DynaArrayTest, GrowthFailureKeepsTheOldBlock) {
    allowedAllocations = 1;
    dyna::SetBlockAllocator(Limited);
    TDynaArray<Small> array;
    // The one granted block holds 100 Small records, 400 bytes, so the 101st Add needs 800.
    for (int i = 0; i < 100; ++i)
        ASSERT_NE(array.Add(), nullptr);
    array.at(99).value = 42;
    EXPECT_EQ(array.Add(), nullptr);
    // Insert also needs the larger block, so it fails too and gives the second report.
    EXPECT_EQ(array.Insert(0), nullptr);
    EXPECT_EQ(array.count(), 100u);
    EXPECT_EQ(array.at(99).value, 42);
    EXPECT_EQ(array.amemsize(), 400u);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0].rfind(
                  "Error 2 while trying to allocate 800 bytes of RAM. Not enough memory.", 0),
              0u);
}

TEST_F(DynaArrayTest, ShrinkFailureLeavesTheArrayUnchanged) {
    TDynaArray<Small> array;
    for (int i = 0; i < 101; ++i)
        array.Add()->value = i;
    allowedAllocations = 0;
    dyna::SetBlockAllocator(Limited);
    // 101 records occupy 800 bytes. Deleting one would move them into a 400-byte block that cannot
    // be had, so nothing is deleted.
    EXPECT_FALSE(array.Delete(0));
    EXPECT_EQ(array.count(), 101u);
    EXPECT_EQ(array.at(0).value, 0);
    EXPECT_EQ(array.at(100).value, 100);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "Error 3 while trying to allocate 400 bytes of RAM. Not enough memory.");
    dyna::SetBlockAllocator(nullptr);
    EXPECT_TRUE(array.Delete(100));
    EXPECT_EQ(array.amemsize(), 400u);
}

#ifndef NDEBUG
// Builds with asserts (make sanitize) stop at an index outside the array
// instead of reading past its block.
TEST(DynaArrayDeathTest, AnIndexOutsideTheArrayStopsWhereAssertsRun) {
    // The threadsafe style runs each death statement in a fresh run of the test binary instead of
    // a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TDynaArray<Small> array;
    array.Add()->value = 1;
    // Each death check matches the word index in the assert message.
    EXPECT_DEATH(array.GetObject(1), "index");
    EXPECT_DEATH(array.GetObject(-1), "index");
    EXPECT_DEATH(array.at(1), "index < count_");
}
#endif
