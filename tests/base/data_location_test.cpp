/*
 * Checks where the program looks for its read-only data tables and what it says when some are
 * absent. Each search test first fixes the environment variable with ScopedDataVariable, since it
 * outranks the other places, then lays out folders under a temporary directory and compares the
 * path found. The variable belongs to the whole process, so the guard must put it back before
 * another test runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "base/data_location.h"
#include "support/storage_fixtures.h"

namespace tallowick {
namespace {

using testing::TempDir;
using testing::write_bytes;

// Sets or clears TALLOWICK_DATA_DIR for one test and puts back what was there.
class ScopedDataVariable {
public:
    // A null value clears the variable; any other pointer sets it, replacing what was there.
    explicit ScopedDataVariable(const char* value)
    {
        const std::string name(DATA_DIR_VARIABLE);
        // The old value is copied before the change, because the pointer from getenv may no longer
        // be valid after setenv or unsetenv.
        if (const char* old = std::getenv(name.c_str()))
            old_ = old;
        if (value)
            ::setenv(name.c_str(), value, 1);
        else
            ::unsetenv(name.c_str());
    }
    ~ScopedDataVariable()
    {
        const std::string name(DATA_DIR_VARIABLE);
        if (old_)
            ::setenv(name.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    // Holds nothing when the variable was not set, so that the destructor removes it again instead
    // of leaving it set to an empty text.
    std::optional<std::string> old_;
};

// prefix/bin/tallowick-cli, as an installation lays it out.
std::filesystem::path installed_program(const TempDir& dir)
{
    std::filesystem::create_directories(dir / "prefix" / "bin");
    const std::filesystem::path program = dir / "prefix" / "bin" / "tallowick-cli";
    write_bytes(program, "");
    return program;
}

TEST(DataLocation, InstalledLayoutIsFoundFromTheExecutable)
{
    // A variable set in the developer's own shell would otherwise decide every answer below.
    ScopedDataVariable unset(nullptr);
    TempDir dir;
    const std::filesystem::path program = installed_program(dir);
    const std::filesystem::path data = dir / "prefix" / "share" / "tallowick" / "data";
    // Before the tables are installed the expected place is still named.
    EXPECT_EQ(locate_data_dir(program), data);
    std::filesystem::create_directories(data);
    EXPECT_EQ(locate_data_dir(program), data);
    // A data folder beside the executable comes first.
    std::filesystem::create_directories(dir / "prefix" / "bin" / "data");
    EXPECT_EQ(locate_data_dir(program), dir / "prefix" / "bin" / "data");
}

TEST(DataLocation, TheVariableComesBeforeEveryOtherPlace)
{
    TempDir dir;
    const std::filesystem::path program = installed_program(dir);
    std::filesystem::create_directories(dir / "prefix" / "share" / "tallowick" / "data");
    // This folder is never created, yet the search must still return it: a named place is taken as
    // given, with no fall back to the installed data.
    const std::string named = (dir / "elsewhere").string();
    {
        ScopedDataVariable set(named.c_str());
        EXPECT_EQ(locate_data_dir(program), named);
        EXPECT_EQ(locate_data_dir(executable_path()), named);
    }
    ScopedDataVariable empty("");
    EXPECT_EQ(locate_data_dir(program), dir / "prefix" / "share" / "tallowick" / "data");
}

TEST(DataLocation, ABuildFindsTheSourceTreeAndNeverTheWorkingDirectory)
{
    ScopedDataVariable unset(nullptr);
    const std::filesystem::path self = executable_path();
    EXPECT_EQ(self, std::filesystem::read_symlink("/proc/self/exe"));
    // Both sides are normalised, so links or dot-dot parts in either path do not matter; only the
    // folder they lead to is compared.
    EXPECT_EQ(std::filesystem::weakly_canonical(locate_data_dir(self)),
        std::filesystem::weakly_canonical(TALLOWICK_SOURCE_DIR "/data"));
    EXPECT_EQ(locate_data_dir(""), std::filesystem::path());
}

TEST(DataLocation, MissingTablesAreNamed)
{
    EXPECT_EQ(missing_data_message(TALLOWICK_SOURCE_DIR "/data"), std::nullopt);
    TempDir dir;
    // One table is present and the others are not, so the message has to tell them apart: it names
    // the four missing files and leaves this one out.
    write_bytes(dir / "pushfold.json", "{}");
    const std::optional<std::string> message = missing_data_message(dir.path());
    // Stops the test when there is no message, since the lines below dereference it.
    ASSERT_TRUE(message.has_value());
    EXPECT_NE(message->find(dir.path().string()), std::string::npos) << *message;
    EXPECT_EQ(message->find("pushfold.json"), std::string::npos) << *message;
    for (const char* name :
        { "preflop-equity.bin", "preflop.json", "range-calibration.json", "arena-evidence.json" })
        EXPECT_NE(message->find(name), std::string::npos) << name;
    EXPECT_NE(missing_data_message("").value().find("找不到只读数据目录"), std::string::npos);
}

} // namespace
} // namespace tallowick
