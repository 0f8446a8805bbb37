#include <gtest/gtest.h>

#include "cards/preflop_equity.h"
#include "support/storage_fixtures.h"

namespace tallowick {
namespace {

// The cache goes through the atomic writer: the saved bytes are the shipped file's, nothing is
// left beside it, and a failed write (or a missing folder) keeps the old file.
TEST(PreflopEquity, SaveWritesTheSameBytesAtomically)
{
    const std::filesystem::path shipped = TALLOWICK_SOURCE_DIR "/data/preflop-equity.bin";
    const PreflopEquity cache = PreflopEquity::load(shipped).value();
    testing::TempDir dir;
    const std::filesystem::path target = dir / "preflop-equity.bin";
    ASSERT_TRUE(cache.save(target));
    EXPECT_EQ(testing::read_bytes(target), testing::read_bytes(shipped));
    EXPECT_TRUE(temporaries_of(target).empty());

    testing::write_bytes(target, "old");
    testing::FailingFileIo io;
    io.fail_at = 2; // the flush of the temporary file
    {
        ScopedFileIo scoped(io);
        EXPECT_FALSE(cache.save(target));
    }
    EXPECT_EQ(testing::read_bytes(target), "old");
    EXPECT_TRUE(temporaries_of(target).empty());
    EXPECT_FALSE(cache.save(dir / "absent" / "preflop-equity.bin"));
}

} // namespace
} // namespace tallowick
