// Settings handed back to the running table: preferences, the opponents' levels and styles
// (recorded in the hand from the point they changed) and the seat names.
#include <QTemporaryDir>
#include <QTest>

#include "app_harness.h"
#include "records/history.h"
#include "records/preferences.h"

using tallowick::test::Harness;
using namespace tallowick;

namespace {

std::filesystem::path path_of(const QTemporaryDir& dir)
{
    return dir.path().toStdString();
}

// Seat 1 plays `profile`; every other slot keeps following the default level.
Json with_seat_one(const Json& values, Profile profile)
{
    // Edits a copy, so a caller can build several changes from the same base values, each
    // independent of the one before.
    Json edited = values;
    std::vector<Profile> profiles = Profiles::fresh();
    // Index 0 of the list belongs to seat 1: the tests read this profile back from bots().at(1).
    profiles[0] = profile;
    edited["opponents"] = Profiles::to_json(profiles);
    return edited;
}

} // namespace

// Each test makes its own temporary folder and a Harness on it, so the preferences and table files
// of one test are not seen by the next.
class PreferencesServiceTest : public QObject {
    Q_OBJECT

private slots:
    void opponents_change_from_the_point_of_the_hand_they_were_changed()
    {
        // Declared before the Harness and so destroyed after it: the folder must outlive the
        // program that writes into it.
        QTemporaryDir dir;
        Harness h(path_of(dir));
        h.lobby().select_count(3);
        QVERIFY(h.click(QStringLiteral("lobby_start")));
        // Play has to rest at the player's turn first. Otherwise a computer could act later and
        // the event count compared below would move.
        h.run_computers();
        QVERIFY(h.my_turn());
        const Json before = h.prefs().settings_values();
        // The list already holds one entry from the start of the table, so the first change brings
        // it to two.
        QCOMPARE(h.session().opponent_changes().size(), std::size_t { 1 });

        QVERIFY(h.prefs().apply_settings(with_seat_one(before, Profile { 2, 2 })));
        const auto& bot = h.session().bots().at(1);
        QCOMPARE(std::make_pair(bot.difficulty, bot.style), std::make_pair(2, 2));
        QCOMPARE(h.game().seat(1).style, std::string("进阶 · 偏激进"));
        // The number of events so far is also the index the next event will get, so the entry
        // marks the new profiles as valid from there on.
        const int at = static_cast<int>(h.game().events().size());
        QCOMPARE(h.session().opponent_changes().size(), std::size_t { 2 });
        QCOMPARE(h.session().opponent_changes().back().event, at);

        // A second change at the same point replaces that entry instead of adding one.
        QVERIFY(h.prefs().apply_settings(with_seat_one(before, Profile { 0, 1 })));
        QCOMPARE(h.session().opponent_changes().size(), std::size_t { 2 });
        // The parentheses keep the macro from splitting the braced list at its comma.
        QCOMPARE(h.session().opponent_changes().back().profiles.front(), (Profile { 0, 1 }));
        QCOMPARE(h.session().bots().at(1).difficulty, 0);

        // The table file carries the change (it is written on the writer's thread).
        QTRY_VERIFY(History::read_record(path_of(dir) / Session::FILE_NAME)
                        .record.value("opponent_changes", Json::array())
                        .size()
            == 2);
    }

    void preferences_and_names_are_applied_and_saved()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir));
        QVERIFY(h.click(QStringLiteral("lobby_start")));
        Json values = h.prefs().settings_values();
        values["speed"] = 2;
        values["bb"] = false;
        // One name is enough: entry 0 lands on seat 1, as with the opponents' profiles.
        values["seat_names"] = Json::array({ "阿杰" });
        QVERIFY(h.prefs().apply_settings(values));
        QCOMPARE(h.prefs().prefs().speed_index, 2);
        QVERIFY(!h.prefs().prefs().use_bb);
        QCOMPARE(h.game().seat(1).name, std::string("阿杰"));
        // Read without waiting, unlike the table file above: the preferences must be on disk by
        // the time apply_settings returns.
        const Json stored = Preferences::load_values(path_of(dir) / Preferences::FILE_NAME);
        QCOMPARE(stored["speed"].get<int>(), 2);
        QCOMPARE(stored["seat_names"][0].get<std::string>(), std::string("阿杰"));
        // The interval says something only while a computer is about to act, so the check is
        // skipped when the player is to move.
        if (!h.my_turn())
            QCOMPARE(h.timer->interval(), 250);
    }

    void incomplete_settings_change_nothing()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir));
        Json values = h.prefs().settings_values();
        // One missing key must reject the whole set. Speed 0 differs from the current 1, so an
        // index still at 1 shows that the keys that are present were not applied either.
        values.erase("confirm_all_in");
        values["speed"] = 0;
        QVERIFY(!h.prefs().apply_settings(values));
        QCOMPARE(h.prefs().prefs().speed_index, 1);
        QVERIFY(!std::filesystem::exists(path_of(dir) / Preferences::FILE_NAME));
    }
};

// Qt's moc output for a class declared in a .cpp has to be included in that same .cpp, hence the
// include after this line.
QTEST_MAIN(PreferencesServiceTest)
#include "preferences_service_test.moc"
