#include "app/services/cue_player.h"

#include <QAudio>
#include <QGuiApplication>
#include <QSoundEffect>
#include <QUrl>
#include <algorithm>

#include "table/table.h"
#include "ui/platform.h"

namespace tallowick::app {

namespace {

std::optional<std::size_t> cue_index(const QString& name)
{
    for (std::size_t i = 0; i < CuePlayer::CUES.size(); ++i) {
        if (name == QLatin1String(CuePlayer::CUES[i].data(), CuePlayer::CUES[i].size()))
            return i;
    }
    return std::nullopt;
}

// Seat 0 shares some pot with at least one other winner.
bool split_for_user(const HandResult& result)
{
    return std::any_of(result.pots.begin(), result.pots.end(), [](const Pot& pot) {
        return pot.winners.size() >= 2
            && std::find(pot.winners.begin(), pot.winners.end(), 0) != pot.winners.end();
    });
}

// Seat 0 took back more than it put in.
bool won_by_user(const HandResult& result)
{
    const auto payout = result.payouts.find(0);
    const Chips paid = result.contributions.empty() ? 0 : result.contributions.front();
    return payout != result.payouts.end() && payout->second > paid;
}

} // namespace

CuePlayer::CuePlayer(QObject* parent)
    : QObject(parent)
{
}

CuePlayer::~CuePlayer() = default;

double CuePlayer::volume_for(int level)
{
    if (level <= 0)
        return 0.0;
    if (level == 1)
        return QAudio::convertVolume(
            SOFT_DB, QAudio::DecibelVolumeScale, QAudio::LinearVolumeScale);
    return 1.0;
}

void CuePlayer::configure(int sound, bool haptics)
{
    level_ = std::clamp(sound, 0, 2);
    haptics_ = haptics;
    for (QSoundEffect* effect : effects_) {
        if (effect)
            effect->setVolume(static_cast<float>(volume()));
    }
    if (level_ == 0)
        stop_sound();
}

void CuePlayer::set_active(bool active)
{
    active_ = active;
    if (!active_)
        stop_sound();
}

bool CuePlayer::headless() const
{
    if (headless_override_)
        return *headless_override_;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return true;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

bool CuePlayer::mobile() const
{
    return mobile_override_.value_or(ui::Platform::mobile());
}

void CuePlayer::cue(const QString& name, bool vibrate)
{
    if (!active_)
        return;
    const std::optional<std::size_t> index = cue_index(name);
    if (!index)
        return;
    last_cue_ = name;
    emit cued(name);
    if (level_ > 0 && !headless())
        play_sound(*index);
    if (vibrate && haptics_ && mobile()) {
        ++vibrations_;
        emit vibrate_requested(VIBRATION_MS);
    }
}

void CuePlayer::play_sound(std::size_t index)
{
    if (!effects_[0]) {
        // Load every sound at once, so that the later cues are ready when they come.
        for (std::size_t i = 0; i < CUES.size(); ++i) {
            auto* effect = new QSoundEffect(this);
            effect->setSource(QUrl(QStringLiteral("qrc:/assets/audio/%1.wav")
                                       .arg(QLatin1String(CUES[i].data(), CUES[i].size()))));
            effect->setVolume(static_cast<float>(volume()));
            effects_[i] = effect;
        }
    }
    stop_sound();
    playing_ = effects_[index];
    playing_->play();
    ++plays_;
}

bool CuePlayer::sound_ready(const QString& name) const
{
    const std::optional<std::size_t> index = cue_index(name);
    return index && effects_[*index] && effects_[*index]->status() == QSoundEffect::Ready;
}

void CuePlayer::stop_sound()
{
    if (playing_)
        playing_->stop();
    playing_ = nullptr;
}

void CuePlayer::sync(const Table* game, std::string_view session_id, bool blocked)
{
    if (!game)
        return;
    std::string stamp(session_id);
    stamp += ':';
    stamp += std::to_string(game->hand_number());
    const std::size_t event_count = game->events().size();
    const int actor = game->actor();

    if (stamp != last_stamp_) {
        last_stamp_ = std::move(stamp);
        last_event_count_ = event_count;
        last_actor_ = actor;
        if (!blocked)
            cue(QStringLiteral("deal"), actor == 0);
        return;
    }
    if (event_count == last_event_count_)
        return;
    last_event_count_ = event_count;

    if (!blocked) {
        if (game->phase() == Phase::Complete) {
            if (const std::optional<HandResult>& result = game->result()) {
                if (split_for_user(*result))
                    cue(QStringLiteral("split"));
                else if (won_by_user(*result))
                    cue(QStringLiteral("win"));
            }
        } else if (actor == 0 && last_actor_ != 0) {
            cue(QStringLiteral("turn"), true);
        } else {
            cue(QStringLiteral("chips"));
        }
    }
    last_actor_ = actor;
}

} // namespace tallowick::app
