#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <optional>
#include <string>
#include <string_view>

class QSoundEffect;

namespace tallowick {
class Table;
}

namespace tallowick::app {

// The short sounds, and on phones the short vibration, that mark what happens at the live
// table: a new deal, chips moving, the user's turn, a win or a split pot. The controller hands
// it the table after every refresh; it compares the table with what it saw last and plays at
// most one cue for the change. There is a single player, so a new cue cuts off the one still
// sounding. Sounds are only loaded when one is first played, so a headless run never opens the
// audio output.
class CuePlayer : public QObject {
    Q_OBJECT

public:
    // The cue names, each the base name of its sound under ":/assets/audio/".
    static constexpr std::array<std::string_view, 5> CUES
        = { "deal", "chips", "turn", "win", "split" };
    static constexpr int VIBRATION_MS = 35;
    // The soft level plays this many decibels below the standard one.
    static constexpr double SOFT_DB = -8.0;

    explicit CuePlayer(QObject* parent = nullptr);
    ~CuePlayer() override;

    // Sound level 0 (mute), 1 (soft) or 2 (standard), clamped to that range, and whether the
    // user wants vibrations. Muting stops a sound that is still playing.
    void configure(int sound, bool haptics);
    int level() const { return level_; }
    bool haptics() const { return haptics_; }
    // The linear gain a level plays at: 0, the soft level's decibels converted, or 1.
    static double volume_for(int level);

    // Plays the named cue and, when `vibrate` is set, vibrates. Does nothing while inactive or
    // for a name that is not a cue. The sound is skipped when muted or headless; the vibration
    // happens only on a phone with haptics on, whatever the sound level.
    void cue(const QString& name, bool vibrate = false);

    // Compares the live table with what the last call saw and plays the one cue the change
    // deserves. The hand stamp (session id, a colon, hand number) tells a new hand, or a new or
    // resumed table, from the same hand going on. While `blocked` (paused, a modal layer open,
    // a smoke run) nothing plays, but what was seen is still remembered, so the change is not
    // cued later when the block lifts. A null table does nothing.
    void sync(const Table* game, std::string_view session_id, bool blocked);

    // The app losing focus or being paused makes the player inactive and silences it; while
    // inactive no cue plays.
    void set_active(bool active);
    bool active() const { return active_; }

    // The last cue accepted, empty before the first.
    QString last_cue() const { return last_cue_; }
    // How many vibrations were requested, and how many sounds were started.
    int vibrations() const { return vibrations_; }
    int plays() const { return plays_; }
    // The volume the sounds are set to: that of the current level.
    double volume() const { return volume_for(level_); }

    // Whether the named cue's sound has been loaded and decoded; false before the first sound.
    bool sound_ready(const QString& name) const;

    // Overrides what the platform says: whether the display is headless (no sound is played)
    // and whether the device is a phone (vibrations are requested).
    void set_headless_for_test(bool headless) { headless_override_ = headless; }
    void set_mobile_for_test(bool mobile) { mobile_override_ = mobile; }

signals:
    // A cue was accepted (sounded or not), in the order they come.
    void cued(const QString& name);
    // Asks the platform layer to vibrate for `ms` milliseconds. Only raised on a phone.
    void vibrate_requested(int ms);

private:
    bool headless() const;
    bool mobile() const;
    void play_sound(std::size_t index);
    void stop_sound();

    int level_ = 1;
    bool haptics_ = false;
    bool active_ = true;
    QString last_cue_;
    int vibrations_ = 0;
    int plays_ = 0;

    std::optional<std::string> last_stamp_;
    std::size_t last_event_count_ = 0;
    int last_actor_ = -1;

    std::optional<bool> headless_override_;
    std::optional<bool> mobile_override_;
    // One effect per cue, in the order of CUES, made on the first sound; null before.
    std::array<QSoundEffect*, CUES.size()> effects_ {};
    QSoundEffect* playing_ = nullptr;
};

} // namespace tallowick::app
