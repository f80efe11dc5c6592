// Counts every heap allocation of the process, Qt's included, by standing in
// for malloc, calloc and realloc, and checks that lookups which hand back the
// caller's text allocate nothing.
#include "translation_fixture.h"

#include "i18n/message_catalogue.h"

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define TARNIVO_COUNTS_ALLOCATIONS 0
#else
#define TARNIVO_COUNTS_ALLOCATIONS 1
#endif

namespace {

std::atomic<long> allocations{0};

} // namespace

#if TARNIVO_COUNTS_ALLOCATIONS
// glibc's own entry points; the replacements count and forward to them, so
// free stays glibc's and matches every block.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);

void* malloc(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(block, size);
}
}
#endif

class LookupAllocationTest : public TranslationTest {
protected:
    void SetUp() override {
        TranslationTest::SetUp();
#if !TARNIVO_COUNTS_ALLOCATIONS
        GTEST_SKIP() << "the address sanitizer owns malloc in this build";
#endif
        InitFrom(FileBytes()
                     .Int32(30)
                     .Int32(3)
                     .Row({"Abstand", "distance"})
                     .Row({"Neigung"})
                     .Row({"Winkel", "Winkel"})
                     .bytes);
    }

    template <typename Lookup> long AllocationsOf(Lookup lookup) {
        const long before = allocations.load();
        lookup();
        return allocations.load() - before;
    }
};

TEST_F(LookupAllocationTest, ReturningTheCallersTextAllocatesNothing) {
    const QString keys[] = {QStringLiteral("Abstand"), QStringLiteral("Neigung"),
                            QStringLiteral("Winkel")};
    QString result;
    SetCurrentLanguage(0);
    EXPECT_EQ(AllocationsOf([&] {
                  for (int round = 0; round < 1000; ++round)
                      for (const QString& key : keys)
                          TranslateText(key, result);
              }),
              0);
    EXPECT_EQ(result, keys[2]);

    // Language 1: "Neigung" has no translation, "Winkel" one equal to its key.
    SetCurrentLanguage(1);
    EXPECT_EQ(AllocationsOf([&] {
                  TranslateText(keys[1], result);
                  TranslateText(keys[2], result);
              }),
              0);
    EXPECT_EQ(result, keys[2]);
}

TEST_F(LookupAllocationTest, MessagesAlreadyInTheTableAllocateNothing) {
    QString text;
    EXPECT_EQ(AllocationsOf([&] { GetMessageText(6, text); }), 0);
    EXPECT_EQ(text, QStringLiteral("Neigung"));
}

TEST_F(LookupAllocationTest, TheCounterSeesTheAllocationOfATranslation) {
    SetCurrentLanguage(1);
    QString result;
    EXPECT_GE(AllocationsOf([&] { TranslateText(QStringLiteral("Abstand"), result); }), 1);
    EXPECT_EQ(result, QStringLiteral("distance"));
}
