#pragma once

#include <QObject>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/services/one_shot_timer.h"
#include "opponents/local_bot.h"
#include "records/opponent_profiles.h"
#include "records/session.h"
#include "table/table.h"

namespace tallowick::app {

class PreferencesService;
class StorageWriter;

// The one live table with a computer opponent per seat: deals, lets the computers act after a
// delay, takes seat 0's actions, pauses, and resumes a table saved by an earlier run. Whenever
// the table changes it stores what changed (the finished hand, the running table) on the
// storage writer's thread and then says `changed`; the screens only read it. Everything runs on
// the GUI thread; the only asynchrony is the computer's one-shot timer and the writer's
// announcements, so every timer-driven entry checks its guards again.
class TableSession : public QObject {
    Q_OBJECT

public:
    static constexpr std::array<double, 3> SPEEDS = { 1.0, 0.65, 0.25 };
    static constexpr double FAST_FOLD_DELAY = 0.08;

    struct Options {
        std::filesystem::path data_dir; // per-user data; empty in tests that store nothing
        bool smoke = false; // headless end-to-end run: nothing read or written, no timer
        bool capture = false; // screenshot run: finished hands stored, nothing else
        std::unique_ptr<OneShotTimer> timer; // nullptr: the real Qt timer
        // ≥ 0: tables and opponents draw from generators seeded from it (tests); else entropy.
        std::int64_t seed = -1;
    };

    TableSession(Options options, PreferencesService& prefs, QObject* parent = nullptr);
    ~TableSession() override;

    // Whether something covers the table (a modal layer): the computers wait and no hand is
    // dealt while it does.
    void set_covered(std::function<bool()> covered) { covered_ = std::move(covered); }

    const Table* game() const { return game_ ? &*game_ : nullptr; }
    bool paused() const { return paused_; }
    bool smoke() const { return smoke_; }
    int player_count() const { return player_count_; }
    int starting_bb() const;
    const TableStorage& storage() const { return storage_; }
    const std::map<int, LocalBot>& bots() const { return bots_; }
    const std::vector<OpponentChange>& opponent_changes() const { return opponent_changes_; }
    OneShotTimer& timer() { return *timer_; }
    // Seat 0 is to act in a running hand.
    bool seat0_to_act() const;
    // Names the decision in front of the table, so that an answer given later can tell whether
    // the table moved on meanwhile.
    std::string action_stamp() const;
    // A table file was found at start-up, or the running table stores one.
    bool session_file() const { return session_file_; }
    // What the opponents of the running table play with, as stored with each hand.
    TableSettings table_settings() const;

    // The refused action's (or the computer's failed step's) text, handed over once.
    std::string take_error() { return std::exchange(error_, {}); }

    // A new table of `count` seats at the preferences' starting depth; deals its first hand.
    void start_table(int count);
    // Deals the next hand (unless paused or covered).
    void next_hand();
    // One action of `seat`; the table's refusal is kept for the turn label.
    void act(int seat, const std::string& action, Chips amount = 0);
    // Runs the computer's step now, as the timer would.
    void step_computer();
    void toggle_pause();
    // The app lost focus: the table pauses without a change of its own being announced.
    void pause_for_focus_loss();
    // Whether a saved table can be restored: no table yet and a table file stored.
    bool can_resume() const;
    // Restores the saved table, paused. Returns the failure text, or "" when restored.
    std::string resume();
    // Looks at the table file at start-up: the resume choice's text, and whether it can resume.
    struct SavedTable {
        bool exists = false;
        bool possible = false;
        std::string text;
    };
    SavedTable check_saved_table();
    // The opponents' settings changed: the computers play on with them from this point.
    void apply_opponents();

    void schedule_computer();
    void stop_computer();
    // Submits the writes the table's state asks for: the finished hand (retried after a
    // failure) and the running table.
    void save_changes();
    // On the way out: the running table is written and every write waited for.
    void save_and_flush();

signals:
    void changed();
    // A new table, a new hand or a resumed table: the decision of seat 0 starts afresh.
    void decision_reset();
    // A new table is about to be dealt: the layers over the table close.
    void table_starting();
    // A write ended; the failure notes may have changed.
    void storage_changed();

private:
    Profile resolved(int seat) const;
    std::vector<Profile> snapshot() const;
    void apply_names();
    void rebuild_bots();
    bool covered() const { return covered_ && covered_(); }
    // Stores, then announces a change of the table.
    void note_change();
    bool collect_writes();
    void writes_done();

    PreferencesService& prefs_;
    bool smoke_;
    std::int64_t seed_;
    std::unique_ptr<OneShotTimer> timer_;
    std::unique_ptr<StorageWriter> writer_;
    TableStorage storage_;
    std::function<bool()> covered_;

    std::optional<Table> game_;
    std::map<int, LocalBot> bots_;
    LocalBot default_bot_;
    int tables_started_ = 0;
    int player_count_ = 2;
    std::vector<OpponentChange> opponent_changes_;
    bool paused_ = false;
    bool session_file_ = false;
    std::string error_;
};

} // namespace tallowick::app
