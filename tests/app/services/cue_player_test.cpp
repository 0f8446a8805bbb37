// The cue player watching real hands of a seeded table with blinds 5/10, synced after every
// step as the controller does: which cue each change gives, vibrations on a phone, blocked
// refreshes, and the sound files it ships.
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "app/services/cue_player.h"
#include "table/table.h"
#include "support/decks.h"

using tallowick::Card;
using tallowick::DECK_SIZE;
using tallowick::Phase;
using tallowick::Table;
using tallowick::app::CuePlayer;

namespace {

struct Step {
    int seat;
    const char* action;
    tallowick::Chips to = 0;
};

// A deck that deals `holes` (indexed by seat, two card texts each) with `button` on the button
// and then the five `board` cards.
std::vector<Card> ordered_deck(const QStringList& holes, const QStringList& board, int button)
{
    const int n = static_cast<int>(holes.size());
    std::vector<std::vector<std::string>> dealt;
    for (int k = 0; k < n; ++k) {
        const QStringList pair = holes[(button + 1 + k) % n].split(' ');
        dealt.push_back({ pair[0].toStdString(), pair[1].toStdString() });
    }
    std::vector<std::string> cards;
    for (const QString& c : board)
        cards.push_back(c.toStdString());
    return tallowick::testing::deck_with(dealt, cards);
}

// A seeded table and a cue player that sees it after every step, as a phone with haptics on
// and a headless display (so no audio device is opened).
struct Watch {
    explicit Watch(int seats)
        : table(std::vector<tallowick::Chips>(static_cast<std::size_t>(seats), 1000), 5, 10, 11)
    {
        player.set_headless_for_test(true);
        player.set_mobile_for_test(true);
        player.configure(1, true);
    }

    // Syncs and returns the cues this sync gave, joined by commas.
    QString sync(bool blocked = false)
    {
        cued.clear();
        player.sync(&table, session, blocked);
        QStringList names;
        for (const QList<QVariant>& args : cued)
            names << args.at(0).toString();
        return names.join(',');
    }

    // Starts a hand with `button` on the button and returns the cues of the sync after it.
    QString deal(int button, const std::vector<Card>& deck = {})
    {
        if (!table.start_hand(button, deck).empty())
            return QStringLiteral("refused");
        return sync();
    }

    // Plays one action and returns the cues of the sync after it.
    QString act(const Step& step)
    {
        const std::string refusal = table.act(step.seat, step.action, step.to);
        if (!refusal.empty())
            return QStringLiteral("refused: ") + QString::fromStdString(refusal);
        return sync();
    }

    // Checks, or calls when checking is not allowed, until the hand ends; the cues of the sync
    // after each action, joined by spaces ("-" for none).
    QString check_down()
    {
        QStringList all;
        while (table.phase() != Phase::Complete) {
            const int seat = table.actor();
            const QString cues = act({ seat, table.legal_actions(seat).check ? "check" : "call" });
            if (cues.startsWith(QStringLiteral("refused")))
                return cues;
            all << (cues.isEmpty() ? QStringLiteral("-") : cues);
        }
        return all.join(' ');
    }

    Table table;
    CuePlayer player;
    QSignalSpy cued { &player, &CuePlayer::cued };
    std::string session = "1700000000-42";
};

} // namespace

class CuePlayerTest : public QObject {
    Q_OBJECT

private slots:
    // Three seats, button 0, so seat 0 acts first: the deal vibrates; the user's fold is chips;
    // the others' play goes on as chips; the finish, lost by the folded user, is silent.
    void folding_plays_chips_then_nothing_at_the_finish()
    {
        Watch w(3);
        QCOMPARE(w.deal(0), QStringLiteral("deal"));
        QCOMPARE(w.player.vibrations(), 1);
        const std::vector<std::pair<Step, QString>> steps = {
            { { 0, "fold" }, "chips" },
            { { 1, "call" }, "chips" },
            { { 2, "check" }, "chips" }, // the flop comes in the same sync
            { { 1, "raise", 20 }, "chips" },
            { { 2, "fold" }, "" },
        };
        for (const auto& [step, expected] : steps)
            QCOMPARE(w.act(step), expected);
        QCOMPARE(w.table.phase(), Phase::Complete);
        QCOMPARE(w.player.last_cue(), QStringLiteral("chips"));
        QCOMPARE(w.player.vibrations(), 1);
    }

    // Heads-up with seat 1 on the button: it acts first, so the deal does not vibrate, and its
    // call makes it the user's turn. After the user checks the flop opens with the user to act
    // again: that is chips, not a second turn.
    void users_turn_vibrates_only_when_it_begins()
    {
        Watch w(2);
        QCOMPARE(w.deal(1), QStringLiteral("deal"));
        QCOMPARE(w.player.vibrations(), 0);
        QCOMPARE(w.act({ 1, "call" }), QStringLiteral("turn"));
        QCOMPARE(w.player.vibrations(), 1);
        QCOMPARE(w.act({ 0, "check" }), QStringLiteral("chips"));
        QCOMPARE(w.table.actor(), 0);
        QCOMPARE(w.act({ 0, "raise", 20 }), QStringLiteral("chips"));
        QCOMPARE(w.act({ 1, "raise", 60 }), QStringLiteral("turn"));
        QCOMPARE(w.player.vibrations(), 2);
    }

    void turn_vibration_data()
    {
        QTest::addColumn<bool>("mobile");
        QTest::addColumn<bool>("haptics");
        QTest::addColumn<int>("sound");
        QTest::addColumn<int>("vibrations");
        QTest::newRow("phone, haptics on") << true << true << 2 << 1;
        QTest::newRow("phone, haptics on, muted") << true << true << 0 << 1;
        QTest::newRow("phone, haptics off") << true << false << 2 << 0;
        QTest::newRow("desktop, haptics on") << false << true << 2 << 0;
    }

    // The user's turn asks for one vibration of 35 ms on a phone with haptics on, whatever the
    // sound level; elsewhere it still cues the turn but never vibrates.
    void turn_vibration()
    {
        QFETCH(bool, mobile);
        QFETCH(bool, haptics);
        QFETCH(int, sound);
        QFETCH(int, vibrations);
        Watch w(2);
        w.player.set_mobile_for_test(mobile);
        w.player.configure(sound, haptics);
        QSignalSpy vibrate(&w.player, &CuePlayer::vibrate_requested);
        w.deal(1);
        QCOMPARE(w.act({ 1, "call" }), QStringLiteral("turn"));
        QCOMPARE(w.player.vibrations(), vibrations);
        QCOMPARE(vibrate.size(), vibrations);
        if (vibrations)
            QCOMPARE(vibrate.first().at(0).toInt(), CuePlayer::VIBRATION_MS);
    }

    // Several events between two refreshes give a single cue: here the computers' call and
    // check, the flop and their two checks before the user's turn.
    void several_events_in_one_sync_give_one_cue()
    {
        Watch w(3);
        QCOMPARE(w.deal(0), QStringLiteral("deal"));
        QCOMPARE(w.act({ 0, "call" }), QStringLiteral("chips"));
        const std::size_t seen = w.table.events().size();
        for (const Step& step :
            std::vector<Step> { { 1, "call" }, { 2, "check" }, { 1, "check" }, { 2, "check" } })
            QCOMPARE(w.table.act(step.seat, step.action, step.to), std::string());
        QCOMPARE(w.table.actor(), 0);
        QCOMPARE(w.table.events().size(), seen + 5);
        QCOMPARE(w.sync(), QStringLiteral("turn"));
        // An unchanged table gives nothing.
        QCOMPARE(w.sync(), QString());
    }

    // Seat 0 raises and the big blind folds: a win without showdown.
    void winning_without_showdown_plays_win()
    {
        Watch w(2);
        w.deal(0);
        QCOMPARE(w.act({ 0, "raise", 30 }), QStringLiteral("chips"));
        QCOMPARE(w.act({ 1, "fold" }), QStringLiteral("win"));
        QVERIFY(!w.table.result()->showdown);
    }

    void showdown_data()
    {
        QTest::addColumn<QStringList>("holes");
        QTest::addColumn<QStringList>("board");
        QTest::addColumn<QString>("finish");
        const QStringList broadway = { "As", "Ks", "Qh", "Jd", "Tc" };
        const QStringList dry = { "2s", "7h", "9d", "Jc", "Kd" };
        QTest::newRow("both play the board")
            << QStringList { "2c 3d", "2d 3c" } << broadway << "split";
        QTest::newRow("user wins") << QStringList { "Ah Ac", "Qd Qc" } << dry << "win";
        QTest::newRow("user loses") << QStringList { "Qd Qc", "Ah Ac" } << dry << "";
        QTest::newRow("user splits and gains from a third seat")
            << QStringList { "Ah 5d", "Ac 5h", "2c 3d" }
            << QStringList { "As", "Ks", "Qh", "Jd", "8c" } << "split";
        QTest::newRow("two others split, user loses")
            << QStringList { "2c 3d", "Ah 5d", "Ac 5h" }
            << QStringList { "As", "Ks", "Qh", "Jd", "8c" } << "";
        QTest::newRow("three-way split")
            << QStringList { "2c 3d", "2d 3c", "4c 5d" } << broadway << "split";
    }

    // Checked-down hands with fixed decks: every street is chips or the user's turn, and the
    // showdown gives split when the user shares a pot, win when it gains, else nothing.
    void showdown()
    {
        QFETCH(QStringList, holes);
        QFETCH(QStringList, board);
        QFETCH(QString, finish);
        Watch w(static_cast<int>(holes.size()));
        QCOMPARE(w.deal(0, ordered_deck(holes, board, 0)), QStringLiteral("deal"));
        const QStringList cues = w.check_down().split(' ');
        QVERIFY(w.table.result()->showdown);
        for (qsizetype i = 0; i + 1 < cues.size(); ++i)
            QVERIFY2(cues[i] == "chips" || cues[i] == "turn", qPrintable(cues.join(' ')));
        QCOMPARE(cues.last(), finish.isEmpty() ? QStringLiteral("-") : finish);
    }

    // While blocked nothing plays, but the counters move on: lifting the block replays nothing,
    // and the next change is cued as usual.
    void blocked_syncs_advance_without_cues()
    {
        Watch w(2);
        w.table.start_hand(1);
        QCOMPARE(w.sync(true), QString());
        QCOMPARE(w.table.act(1, "call"), std::string());
        QCOMPARE(w.sync(true), QString());
        QCOMPARE(w.sync(false), QString());
        QCOMPARE(w.player.vibrations(), 0);
        QCOMPARE(w.act({ 0, "check" }), QStringLiteral("chips"));
        // The user's turn seen while blocked is not announced again later.
        QCOMPARE(w.table.act(0, "check"), std::string());
        QCOMPARE(w.table.act(1, "check"), std::string());
        QCOMPARE(w.sync(true), QString());
        QCOMPARE(w.table.actor(), 0);
        QCOMPARE(w.sync(false), QString());
    }

    // A resumed session is a new stamp seen while paused: silent, and silent when unpaused
    // too. Resumed on the user's turn, the user's own check that opens the flop with the user
    // to act again is chips: the turn was already the user's. A new session id with the same
    // hand number is a new table and deals again.
    void resumed_table_is_silent()
    {
        Watch w(2);
        QCOMPARE(w.deal(1), QStringLiteral("deal"));
        QCOMPARE(w.table.act(1, "call"), std::string());
        w.session = "1700000100-7";
        QCOMPARE(w.sync(true), QString());
        QCOMPARE(w.sync(false), QString());
        QCOMPARE(w.act({ 0, "check" }), QStringLiteral("chips"));
        QCOMPARE(w.table.actor(), 0);
        w.session = "1700000200-9";
        QCOMPARE(w.sync(false), QStringLiteral("deal"));
        QCOMPARE(w.player.vibrations(), 1);
        QCOMPARE(w.act({ 0, "check" }), QStringLiteral("chips"));
    }

    // An inactive player (app paused or unfocused) plays nothing, not even a vibration, and an
    // unknown name is no cue; becoming active again restores cues.
    void inactive_and_unknown_cues_do_nothing()
    {
        Watch w(2);
        w.player.set_active(false);
        w.player.cue("turn", true);
        w.player.cue("deal");
        QCOMPARE(w.player.last_cue(), QString());
        QCOMPARE(w.player.vibrations(), 0);
        w.player.set_active(true);
        w.player.cue("fanfare", true);
        QCOMPARE(w.player.last_cue(), QString());
        QCOMPARE(w.player.vibrations(), 0);
        w.player.cue("split");
        QCOMPARE(w.player.last_cue(), QStringLiteral("split"));
        QCOMPARE(w.cued.size(), 1);
    }

    void levels_data()
    {
        QTest::addColumn<int>("sound");
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("volume");
        QTest::newRow("below range") << -3 << 0 << 0.0;
        QTest::newRow("mute") << 0 << 0 << 0.0;
        // -8 dB as an amplitude ratio: 10^(-8/20).
        QTest::newRow("soft") << 1 << 1 << 0.398107;
        QTest::newRow("standard") << 2 << 2 << 1.0;
        QTest::newRow("above range") << 9 << 2 << 1.0;
    }

    void levels()
    {
        QFETCH(int, sound);
        QFETCH(int, level);
        QFETCH(double, volume);
        CuePlayer player;
        player.configure(sound, false);
        QCOMPARE(player.level(), level);
        QVERIFY2(std::abs(player.volume() - volume) < 1e-5,
            qPrintable(QString::number(player.volume())));
    }

    void sounds_started_data()
    {
        QTest::addColumn<int>("sound");
        QTest::addColumn<bool>("headless");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("plays");
        QTest::newRow("standard") << 2 << false << true << 3;
        QTest::newRow("soft") << 1 << false << true << 3;
        QTest::newRow("muted") << 0 << false << true << 0;
        QTest::newRow("headless") << 2 << true << true << 0;
        QTest::newRow("inactive") << 2 << false << false << 0;
    }

    // A sound starts for every accepted cue that is audible: a level above 0, a display, an
    // active app. Each new one replaces the one before.
    void sounds_started()
    {
        QFETCH(int, sound);
        QFETCH(bool, headless);
        QFETCH(bool, active);
        QFETCH(int, plays);
        CuePlayer player;
        player.set_headless_for_test(headless);
        player.configure(sound, false);
        player.set_active(active);
        for (const char* name : { "deal", "chips", "turn" })
            player.cue(name);
        QCOMPARE(player.plays(), plays);
        QCOMPARE(player.last_cue(), active ? QStringLiteral("turn") : QString());
    }

    // The first audible cue loads every sound from the resources, and each decodes.
    void sounds_load()
    {
        CuePlayer player;
        player.set_headless_for_test(false);
        QVERIFY(!player.sound_ready("deal"));
        player.configure(2, false);
        player.cue("deal");
        for (std::string_view cue : CuePlayer::CUES) {
            const QString name = QLatin1String(cue.data(), cue.size());
            QTRY_VERIFY2(player.sound_ready(name), qPrintable(name));
        }
    }

    // The shipped sounds: RIFF/WAVE PCM, 44.1 kHz, 16-bit mono, under half a second, peaking
    // near -6 dBFS and starting and ending at silence so that cutting one off never clicks.
    void sound_files()
    {
        for (std::string_view cue : CuePlayer::CUES) {
            const QString path = QStringLiteral(":/assets/audio/%1.wav")
                                     .arg(QLatin1String(cue.data(), cue.size()));
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            const QByteArray bytes = file.readAll();
            QVERIFY2(bytes.size() > 44, qPrintable(path));
            const auto u16 = [&](qsizetype at) {
                return static_cast<quint16>(
                    static_cast<quint8>(bytes[at]) | static_cast<quint8>(bytes[at + 1]) << 8);
            };
            const auto u32 = [&](qsizetype at) {
                return static_cast<quint32>(u16(at)) | static_cast<quint32>(u16(at + 2)) << 16;
            };
            QCOMPARE(bytes.mid(0, 4), QByteArray("RIFF"));
            QCOMPARE(u32(4), static_cast<quint32>(bytes.size() - 8));
            QCOMPARE(bytes.mid(8, 4), QByteArray("WAVE"));
            qsizetype at = 12;
            bool format_seen = false;
            qsizetype data_at = 0;
            qsizetype data_size = 0;
            while (at + 8 <= bytes.size()) {
                const QByteArray id = bytes.mid(at, 4);
                const quint32 size = u32(at + 4);
                QVERIFY2(at + 8 + size <= static_cast<quint32>(bytes.size()), qPrintable(path));
                if (id == "fmt ") {
                    QCOMPARE(u16(at + 8), quint16(1)); // PCM
                    QCOMPARE(u16(at + 10), quint16(1)); // mono
                    QCOMPARE(u32(at + 12), quint32(44100));
                    QCOMPARE(u16(at + 22), quint16(16));
                    format_seen = true;
                } else if (id == "data") {
                    data_at = at + 8;
                    data_size = size;
                }
                at += 8 + size + (size & 1);
            }
            QVERIFY2(format_seen && data_size > 0, qPrintable(path));
            const qsizetype samples = data_size / 2;
            QVERIFY2(samples < 44100 / 2, qPrintable(path));
            const auto sample
                = [&](qsizetype i) { return static_cast<qint16>(u16(data_at + 2 * i)); };
            int peak = 0;
            for (qsizetype i = 0; i < samples; ++i)
                peak = std::max(peak, std::abs(static_cast<int>(sample(i))));
            const double peak_db = 20.0 * std::log10(peak / 32768.0);
            QVERIFY2(peak_db > -7.0 && peak_db < -5.0, qPrintable(path));
            for (qsizetype i : { qsizetype(0), samples - 1 })
                QVERIFY2(std::abs(sample(i)) < 100, qPrintable(path));
        }
    }
};

QTEST_MAIN(CuePlayerTest)
#include "cue_player_test.moc"
