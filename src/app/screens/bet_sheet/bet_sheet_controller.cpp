#include "app/screens/bet_sheet/bet_sheet_controller.h"

#include "app/services/preferences_service.h"
#include "app/services/table_session.h"
#include "app/shell/navigator.h"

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
    if (!(controls == controls_)) {
        controls_ = controls;
        emit controls_changed();
    }
    if (view.legal.valid && view.actor == 0)
        bet_.sync(view);
    else
        bet_.clear();
    update_amount();
}

void BetSheetController::follow_unit()
{
    bet_.set_use_bb(prefs_.prefs().use_bb);
}

void BetSheetController::amount_edited(const QString& text)
{
    pending_amount_ = text;
}

void BetSheetController::apply_amount_field()
{
    if (pending_amount_.isNull())
        return;
    QString text = pending_amount_;
    pending_amount_ = QString();
    text.remove(QStringLiteral("BB")).replace(QChar(0xFF0E), QChar('.'));
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (ok && session_.seat0_to_act())
        bet_.amount_changed(value);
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
    bet_.set_target(value);
    update_amount();
}

void BetSheetController::submit_raise()
{
    if (!session_.seat0_to_act())
        return;
    apply_amount_field();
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
