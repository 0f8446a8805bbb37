#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include "records/opponent_profiles.h"
#include "table/player_names.h"
#include "records/preferences.h"
#include "base/settings_file.h"
#include "records/opponent_profiles.h"
#include "records/preferences.h"
#include "support/storage_fixtures.h"
#include "table/player_names.h"

namespace tallowick {
namespace {

using testing::TempDir;

Json load_text(const TempDir& dir, const std::string& text, bool default_sidebar = false)
{
    testing::write_bytes(dir / "preferences.cfg", text);
    return Preferences::load_values(dir / "preferences.cfg", default_sidebar);
}

std::vector<std::string> default_names()
{
    return { PlayerNames::DEFAULTS.begin(), PlayerNames::DEFAULTS.end() };
}

TEST(Preferences, MissingFileGivesDefaultsWithTheCallersSidebar)
{
    TempDir dir;
    for (bool sidebar : { false, true }) {
        const Json values = Preferences::load_values(dir / "missing.cfg", sidebar);
        const Json expected = {
            { "sound", 1 },
            { "haptics", false },
            { "performance", 0 },
            { "bb", true },
            { "speed", 1 },
            { "fast_fold", true },
            { "sidebar", sidebar },
            { "felt", 0 },
            { "four_color", false },
            { "motion", true },
            { "confirm_all_in", true },
            { "live_teaching", true },
            { "review_teaching", true },
            { "difficulty", 1 },
            { "coach_after", false },
            { "coach_auto", false },
            { "coach_detail", 0 },
            { "coach_side", 1 },
            { "text_size", 1 },
            { "seat_names", default_names() },
            { "opponents", Profiles::to_json(Profiles::fresh()) },
            { "players", 2 },
            { "depth", 100 },
        };
        EXPECT_EQ(values, expected);
    }
}

// A FIFO in place of the settings file (which would block a plain open until a writer came)
// and a folder in its place both give the defaults at once.
TEST(Preferences, SpecialFilesGiveDefaultsWithoutWaiting)
{
    const TempDir dir;
    const Json defaults = Preferences::load_values(dir / "missing.cfg");
    ASSERT_EQ(::mkfifo((dir / "preferences.cfg").c_str(), 0600), 0);
    EXPECT_EQ(Preferences::load_values(dir / "preferences.cfg"), defaults);
    std::filesystem::create_directory(dir / "folder.cfg");
    EXPECT_EQ(Preferences::load_values(dir / "folder.cfg"), defaults);
}

TEST(Preferences, StoredValuesFallBackOrAreLimited)
{
    TempDir dir;
    struct Case {
        const char* line;
        const char* key;
        Json expected;
    };
    const Case cases[] = {
        { "[ui]\nspeed=7", "speed", 2 },
        { "[ui]\nfelt=2", "felt", 1 },
        { "[ui]\nbb=1", "bb", true },
        { "[ui]\nsound=-3", "sound", 0 },
        { "[ui]\ntext_size=2.0", "text_size", 2 },
        { "[ui]\nspeed=1.5", "speed", 1 },
        { "[ui]\nspeed=\"2\"", "speed", 1 },
        { "[ui]\nhaptics=\"true\"", "haptics", false },
        { "[ui]\nhaptics=true", "haptics", true },
        { "[ui]\ndifficulty=99999999999999999999", "difficulty", 1 },
        { "[ui]\nmotion=", "motion", true },
        { "[ui]\nmotion=false\nmotion=nonsense", "motion", false },
        { "[ui]\nsidebar=true", "sidebar", true },
        { "[ui]\nsidebar=1", "sidebar", false },
        { "speed=2", "speed", 1 },
        { "[table]\nspeed=2", "speed", 1 },
        { "[table]\nplayers=9", "players", 6 },
        { "[table]\nplayers=1", "players", 2 },
        { "[table]\nplayers=true", "players", 2 },
        { "[table]\ndepth=40", "depth", 100 },
        { "[table]\ndepth=200.0", "depth", 200 },
        { "[table]\ndepth=15", "depth", 15 },
        { "\xEF\xBB\xBF[ui]\r\nspeed = 0\r\n", "speed", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(load_text(dir, c.line)[c.key], c.expected) << c.line;
}

TEST(Preferences, SeatNamesComeFromTheOlderSectionOnlyWhenTheTableHasNone)
{
    TempDir dir;
    const std::string older
        = "[ai]\nseats=[{\"name\":\"老王\"},7,{\"name\":\"  小李 \"},{\"level\":1}]\n";
    std::vector<std::string> expected = default_names();
    expected[0] = "老王";
    expected[2] = "小李";
    EXPECT_EQ(load_text(dir, older)["seat_names"], Json(expected));

    const std::string both = older + "[table]\nseat_names=[\"阿新\"]\n";
    expected = default_names();
    expected[0] = "阿新";
    EXPECT_EQ(load_text(dir, both)["seat_names"], Json(expected));
    EXPECT_EQ(load_text(dir, "[ai]\nseats=\"x\"\n")["seat_names"], Json(default_names()));
}

// A name cut on a blank, or carrying a direction override, loads as a name that saves and
// loads again unchanged.
TEST(Preferences, CleanedNamesSurviveASaveUnchanged)
{
    TempDir dir;
    const Json values = load_text(dir,
        testing::read_bytes(
            TALLOWICK_SOURCE_DIR "/tests/fuzz/corpus/preferences_fuzz/cut_on_a_blank.cfg"));
    EXPECT_EQ(values["seat_names"][0], "abcdefghijk");
    EXPECT_EQ(values["seat_names"][1], "阿岚");
    ASSERT_FALSE(Preferences::save_values(values, dir / "again.cfg"));
    EXPECT_EQ(Preferences::load_values(dir / "again.cfg"), values);
}

TEST(Preferences, SavedValuesLoadBackUnchanged)
{
    TempDir dir;
    Json values = Preferences::load_values(dir / "missing.cfg");
    values["speed"] = 2;
    values["four_color"] = true;
    values["seat_names"][3] = "新名字=好";
    values["opponents"][1] = { { "difficulty", 2 }, { "aggression", 1 } };
    values["players"] = 6;
    values["depth"] = 200;
    values["unknown"] = "dropped";
    const std::filesystem::path path = dir / "data" / "preferences.cfg";
    ASSERT_FALSE(Preferences::save_values(values, path));
    values.erase("unknown");
    EXPECT_EQ(Preferences::load_values(path), values);

    const std::string text = testing::read_bytes(path);
    EXPECT_EQ(text.substr(0, 14), "[ui]\nsound=1\nh");
    EXPECT_NE(text.find("\n[table]\nseat_names=[\"小夏\""), std::string::npos);
    EXPECT_NE(text.find("\nplayers=6\ndepth=200\n"), std::string::npos);
    EXPECT_TRUE(temporaries_of(path).empty());
}

TEST(Preferences, SavingFillsInDefaultsForMissingOrMistypedValues)
{
    TempDir dir;
    const Json values = { { "speed", "fast" }, { "bb", false }, { "players", 12 }, { "depth", 7 } };
    ASSERT_FALSE(Preferences::save_values(values, dir / "preferences.cfg"));
    const Json loaded = Preferences::load_values(dir / "preferences.cfg");
    EXPECT_EQ(loaded["speed"], 1);
    EXPECT_EQ(loaded["bb"], false);
    EXPECT_EQ(loaded["players"], 6);
    EXPECT_EQ(loaded["depth"], 100);
    EXPECT_EQ(loaded["seat_names"], Json(default_names()));
}

TEST(Preferences, FailedSavesKeepThePreviousFile)
{
    TempDir dir;
    Json values = Preferences::load_values(dir / "missing.cfg");
    values["speed"] = 0;
    const std::filesystem::path path = dir / "preferences.cfg";
    testing::fail_each_call(
        path, "[ui]\nspeed=2\n", [] {},
        [&] { return static_cast<bool>(Preferences::save_values(values, path)); });
    EXPECT_EQ(Preferences::load_values(path)["speed"], 0);
}

TEST(Preferences, OversizedFileIsIgnored)
{
    TempDir dir;
    const std::string text = "[ui]\nspeed=2\n" + std::string(Preferences::MAX_BYTES, '#');
    EXPECT_EQ(load_text(dir, text)["speed"], 1);
}

TEST(PreferencesRecord, LoadsAssignsAndListsTheUiValues)
{
    TempDir dir;
    Json loaded = Preferences::load_values(dir / "missing.cfg", true);
    loaded["speed"] = 0;
    loaded.erase("text_size");
    Preferences record;
    record.text_size = 2;
    record.load(loaded);
    EXPECT_EQ(record.speed_index, 0);
    EXPECT_TRUE(record.show_sidebar);
    EXPECT_EQ(record.text_size, 1);

    const Json values = record.values();
    EXPECT_FALSE(values.contains("difficulty"));
    EXPECT_EQ(values.size(), 18U);
    EXPECT_EQ(values["speed"], 0);
    Preferences copy;
    copy.load(values);
    EXPECT_EQ(copy.values(), values);

    // The settings screen's dictionary: optional keys fall back, required ones must be there.
    Json screen = { { "bb", false }, { "speed", 2 }, { "fast_fold", false }, { "sidebar", true },
        { "felt", 1 }, { "four_color", true }, { "motion", false }, { "confirm_all_in", false } };
    Preferences assigned;
    assigned.sound_level = 2;
    assigned.haptics_enabled = true;
    assigned.coach_side = 0;
    ASSERT_TRUE(assigned.assign(screen));
    EXPECT_EQ(assigned.sound_level, 1);
    EXPECT_FALSE(assigned.haptics_enabled);
    EXPECT_EQ(assigned.coach_side, 1);
    EXPECT_EQ(assigned.felt_theme, 1);
    EXPECT_FALSE(assigned.use_bb);
    for (const char* key : { "bb", "felt", "confirm_all_in" }) {
        Json incomplete = screen;
        incomplete.erase(key);
        Preferences unchanged;
        EXPECT_FALSE(unchanged.assign(incomplete)) << key;
        EXPECT_EQ(unchanged.values(), Preferences().values()) << key;
    }
}

TEST(SettingsFile, ParsesSectionsAndSkipsWhatItCannotRead)
{
    const Json sections = SettingsFile::parse("; comment\nloose=1\n[ui]\nspeed=2\nbroken\n=3\n"
                                              "bad={\n[x\n[table]\nnames=[\"a\",\"b\"]\n"
                                              "[ui]\nmotion=false\n");
    EXPECT_EQ(sections,
        (Json { { "ui", { { "speed", 2 }, { "motion", false } } },
            { "table", { { "names", { "a", "b" } } } } }));
    EXPECT_EQ(SettingsFile::format(sections),
        "[ui]\nspeed=2\nmotion=false\n\n[table]\nnames=[\"a\",\"b\"]\n");
}

} // namespace
} // namespace tallowick
