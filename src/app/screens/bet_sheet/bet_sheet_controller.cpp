#include "app/screens/bet_sheet/bet_sheet_controller.h"

#include "app/services/preferences_service.h"
#include "app/services/table_session.h"
#include "app/shell/navigator.h"
#include "table/event_log.h"

namespace tallowick::app {

BetSheetController::BetSheetController(
    Navigator& navigator, TableSession& session, PreferencesService& prefs, QObject* parent)
    : SheetController(navigator, session, parent)
    , prefs_(prefs)
    , controls_(controls_for(View {}, false, false, false, prefs.prefs().use_bb))
{
    bet_.set_use_bb(prefs_.prefs().use_bb);
    bet_.clear();
    update_amount();
}

void BetSheetController::open_sheet(bool focus_field)
{
    const Table* game = session_.game();
    if (navigator_.is_open() || session_.paused() || !game || !session_.seat0_to_act()
        || !game->legal_actions(0).raise)
        return;
    show(QStringLiteral("选择下注金额"));
    if (focus_field && bet_.state().editable)
        emit focus_amount_field();
}

void BetSheetController::close_for_action()
{
    if (!is_open())
        return;
    dismiss();
    navigator_.sync();
}

void BetSheetController::refresh()
{
    const Table* game = session_.game();
    if (!game) {
        update_amount();
        return;
    }
    const View view = game->view_for(0);
    const Controls controls = controls_for(view, session_.paused(), navigator_.is_open(),
        navigator_.top() == QLatin1String("bet"), prefs_.prefs().use_bb);
    Decision decision;
    for (std::size_t i = 0; i < view.seats[0].hole.size() && i < 2; ++i)
        decision.hole[static_cast<qsizetype>(i)] = int(view.seats[0].hole[i]);
    for (std::size_t i = 0; i < view.board.size() && i < 5; ++i)
        decision.board[static_cast<qsizetype>(i)] = int(view.board[i]);
    const bool use_bb = prefs_.prefs().use_bb;
    decision.pot_text = QStringLiteral("底池 ")
        + QString::fromStdString(money(view.pot, view.big_blind, use_bb))
        + (use_bb ? QString() : QStringLiteral(" 筹码"));
    decision.four_color = prefs_.prefs().four_color;
    if (!(controls == controls_) || !(decision == decision_)) {
        controls_ = controls;
        decision_ = std::move(decision);
        emit controls_changed();
    }
    if (view.legal.valid && view.actor == 0) {
        const std::string key = bet_.decision_key();
        bet_.sync(view);
        // A redraw while the user types keeps showing what they typed; a new decision drops it.
        if (bet_.decision_key() != key)
            pending_amount_ = QString();
        else if (!pending_amount_.isNull())
            bet_.preview(parse_amount(pending_amount_));
    } else {
        bet_.clear();
        pending_amount_ = QString();
    }
    update_amount();
}

void BetSheetController::follow_unit()
{
    bet_.set_use_bb(prefs_.prefs().use_bb);
}

std::optional<double> BetSheetController::parse_amount(QString text)
{
    text.remove(QStringLiteral("BB")).replace(QChar(0xFF0E), QChar('.'));
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

void BetSheetController::amount_edited(const QString& text)
{
    pending_amount_ = text.isNull() ? QStringLiteral("") : text;
    if (session_.seat0_to_act())
        bet_.preview(parse_amount(text));
    update_amount();
}

void BetSheetController::amount_entered()
{
    if (bet_.state().submittable)
        submit_raise();
    else
        apply_amount_field();
}

void BetSheetController::apply_amount_field()
{
    if (pending_amount_.isNull())
        return;
    const std::optional<double> value = parse_amount(pending_amount_);
    pending_amount_ = QString();
    if (session_.seat0_to_act()) {
        if (value)
            bet_.amount_changed(*value);
        else
            bet_.sync_amount();
    }
    update_amount(true);
}

void BetSheetController::quick_size(int index)
{
    // Like the slider and −/+, a quick size replaces what was typed but not yet applied.
    pending_amount_ = QString();
    bet_.quick(index);
    update_amount();
}

void BetSheetController::adjust_amount(int delta)
{
    pending_amount_ = QString();
    bet_.adjust_bb(delta);
    update_amount();
}

void BetSheetController::slider_moved(qint64 value)
{
    pending_amount_ = QString();
    bet_.slide(value);
    update_amount();
}

void BetSheetController::submit_raise()
{
    // Only what the button shows is ever submitted.
    if (!session_.seat0_to_act() || !bet_.state().submittable)
        return;
    pending_amount_ = QString();
    const Chips total = bet_.selected_raise();
    close_for_action();
    emit action_requested(QStringLiteral("raise"), total);
}

void BetSheetController::submit_all_in()
{
    if (!session_.seat0_to_act())
        return;
    close_for_action();
    emit action_requested(QStringLiteral("all_in"), 0);
}

void BetSheetController::update_amount(bool force)
{
    Amount amount { bet_.state(), {} };
    // While the user types, the field keeps their text.
    if (!pending_amount_.isNull())
        amount.state.field_text = pending_amount_.toStdString();
    const Table* game = session_.game();
    const Phase phase = game ? game->phase() : Phase::Preflop;
    for (const BetControl::Quick& size : BetControl::quick_sizes(phase))
        amount.quick.append(QString::fromStdString(size.label));
    if (force || !(amount == amount_)) {
        amount_ = std::move(amount);
        emit amount_changed();
    }
}

} // namespace tallowick::app
