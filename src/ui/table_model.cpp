#include "ui/table_model.h"

#include <QPointF>
#include <algorithm>

#include "table/event_log.h"
#include "records/opponent_profiles.h"
#include "table/player_names.h"
#include "table/table.h"
#include "table/table_json.h"
#include "ui/outcome.h"
#include "ui/style.h"

namespace tallowick::ui {

namespace {

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

struct Pill {
    const char* status;
    QRgb background;
    QRgb text;
};

constexpr Pill PILLS[] = {
    { "加注", 0x5a4524, 0xf2d79d },
    { "全押", 0x5c2f39, 0xf6c1c7 },
    { "跟注", 0x1c4a40, 0xa9e6d2 },
    { "过牌", 0x22363d, 0xc9d3d1 },
    { "思考中", 0x4a3f24, 0xf2d79d },
    { "已暂停", 0x2a3236, 0xc9d3d1 },
};

Chips payout_of(const View& view, int seat)
{
    if (!view.result)
        return 0;
    const auto it = view.result->payouts.find(seat);
    return it == view.result->payouts.end() ? 0 : it->second;
}

std::string result_key(const View& view)
{
    if (view.phase != Phase::Complete || !view.result)
        return {};
    return std::to_string(view.hand) + ":" + result_json(view.result).dump();
}

} // namespace

QString street_name(Phase phase)
{
    switch (phase) {
    case Phase::Preflop:
        return QStringLiteral("翻牌前");
    case Phase::Flop:
        return QStringLiteral("翻牌");
    case Phase::Turn:
        return QStringLiteral("转牌");
    case Phase::River:
        return QStringLiteral("河牌");
    case Phase::Complete:
        return QStringLiteral("本手结束");
    default:
        return {};
    }
}

TableModel::TableModel(QObject* parent)
    : QObject(parent)
{
}

QVariantList TableModel::seats() const
{
    QVariantList list;
    for (SeatEntry* entry : entries_)
        list.append(QVariant::fromValue(static_cast<QObject*>(entry)));
    return list;
}

SeatEntry* TableModel::seat_at(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return entries_[static_cast<std::size_t>(index)];
}

QRectF TableModel::centre_rect() const
{
    return table_layout::centre_block(view_size_, count());
}

void TableModel::set_view_size(const QSizeF& size)
{
    if (size == view_size_)
        return;
    view_size_ = size;
    layout();
    emit layout_changed();
}

void TableModel::set_minimum_height(int height)
{
    if (height == minimum_height_)
        return;
    minimum_height_ = height;
    emit layout_changed();
}

void TableModel::set_effects(bool on)
{
    if (on == effects_)
        return;
    effects_ = on;
    if (!on)
        emit stop_motion();
    emit preferences_changed();
}

void TableModel::set_preferences(int felt, bool four_color, bool motion)
{
    felt_ = felt == 1 ? 1 : 0;
    four_color_ = four_color;
    const bool motion_stopped = motion_ && !motion;
    motion_ = motion;
    if (motion_stopped)
        emit stop_motion();
    emit preferences_changed();
    if (view_)
        render();
}

QString TableModel::status_of(const View& view, const Seat& seat, bool paused, bool use_bb)
{
    if (!seat.in_hand)
        return QStringLiteral("已出局");
    if (view.phase == Phase::Complete && view.result) {
        if (!Outcome::took_part(*view.result, seat.id))
            return seat.folded ? QStringLiteral("已弃牌") : QString();
        const Chips net = Outcome::net(*view.result, seat.id);
        const auto rank = view.result->ranks.find(seat.id);
        if (view.result->showdown && rank != view.result->ranks.end())
            return qs(rank->second.name) + QLatin1Char(' ')
                + (net > 0 ? QStringLiteral("+") : QString())
                + qs(money(net, view.big_blind, use_bb));
        return qs(Outcome::net_text(net, view.big_blind, use_bb));
    }
    if (seat.folded)
        return QStringLiteral("已弃牌");
    if (seat.stack == 0)
        return QStringLiteral("全押");
    if (seat.id == view.actor) {
        if (paused)
            return QStringLiteral("已暂停");
        return seat.id == 0 ? QStringLiteral("轮到你") : QStringLiteral("思考中");
    }
    for (auto it = view.events.rbegin(); it != view.events.rend(); ++it) {
        if (it->kind == EventKind::Street)
            break;
        if (it->kind != EventKind::Action || it->seat != seat.id)
            continue;
        if (it->phase != view.phase)
            break;
        switch (it->action) {
        case Action::Check:
            return QStringLiteral("过牌");
        case Action::Call:
            return QStringLiteral("跟注");
        case Action::Raise:
            return opens_betting(view.events.begin(), &*it) ? QStringLiteral("下注")
                                                            : QStringLiteral("加注");
        case Action::Fold:
            return QStringLiteral("已弃牌");
        }
    }
    return {};
}

void TableModel::update_table(const View& view, bool use_bb, bool paused)
{
    std::optional<View> before = std::move(view_);
    const bool seat_count_changed = !before || before->seats.size() != view.seats.size();
    view_ = view;
    use_bb_ = use_bb;
    paused_ = paused;
    if (seat_count_changed) {
        emit stop_motion();
        while (entries_.size() > view.seats.size()) {
            entries_.back()->deleteLater();
            entries_.pop_back();
        }
        while (entries_.size() < view.seats.size())
            entries_.push_back(new SeatEntry(this));
        emit seats_changed();
        emit layout_changed();
    }
    // Remember where the chips in front of the seats were, for the collect movement.
    std::vector<QRectF> markers_before;
    for (SeatEntry* entry : entries_)
        markers_before.push_back(entry->marker_rect);
    render();
    if (effects_ && motion_ && Style::instance()->motion()) {
        QVariantList collect;
        const bool same_hand = before && before->hand == view.hand && !seat_count_changed;
        if (same_hand && before->phase != view.phase) {
            for (std::size_t i = 0; i < before->seats.size() && i < markers_before.size(); ++i)
                if (before->seats[i].street_bet > 0)
                    collect.append(markers_before[i].center());
            if (!collect.isEmpty())
                emit collect_requested(collect);
        }
        request_motion(before);
        if (same_hand && view.phase == Phase::Complete && before->phase != Phase::Complete) {
            QVariantList winners;
            for (const Seat& seat : view.seats)
                if (payout_of(view, seat.id) > 0)
                    winners.append(seat.id);
            if (!winners.isEmpty())
                emit payout_requested(winners, collect.isEmpty() ? 0.0 : COLLECT_SECONDS);
        }
    }
    const std::string key = result_key(view);
    if (!key.empty() && key != last_result_key_ && motion_ && Style::instance()->motion())
        emit result_fade_requested();
    last_result_key_ = key;
}

void TableModel::request_motion(const std::optional<View>& before)
{
    const View& view = *view_;
    const bool new_hand = !before || before->hand != view.hand;
    if (new_hand) {
        emit stop_motion();
        if (view.seats.empty() || view.seats[0].hole.empty() || view.button < 0)
            return;
        std::vector<int> order;
        const int n = static_cast<int>(view.seats.size());
        for (int k = 1; k <= n; ++k) {
            const int id = (view.button + k) % n;
            if (view.seats[static_cast<std::size_t>(id)].in_hand)
                order.push_back(id);
        }
        QVariantList deals;
        const int dealt = static_cast<int>(order.size());
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < dealt; ++i) {
                const int k = pass * dealt + i;
                deals.append(QVariantMap {
                    { QStringLiteral("seat"), order[static_cast<std::size_t>(i)] },
                    { QStringLiteral("card"), pass }, { QStringLiteral("delay"), k * DEAL_GAP } });
            }
        emit deal_requested(deals);
        return;
    }
    if (before->phase == view.phase && before->seats.size() == view.seats.size()) {
        QVariantList grew;
        for (std::size_t i = 0; i < view.seats.size(); ++i)
            if (view.seats[i].street_bet > before->seats[i].street_bet)
                grew.append(static_cast<int>(i));
        if (!grew.isEmpty())
            emit bets_requested(grew);
    }
    if (view.pot > before->pot && view.phase != Phase::Complete)
        emit pot_pop_requested();
}

void TableModel::fill_seat(SeatEntry& e, const Seat& seat, int count)
{
    const Style& ui = *Style::instance();
    const View& view = *view_;
    const bool complete = view.phase == Phase::Complete;
    const Chips payout = payout_of(view, seat.id);
    e.seat = seat.id;
    e.active = seat.id == view.actor && !complete;
    e.won = complete && payout > 0;
    e.name = seat.id == 0 ? QStringLiteral("你") : qs(seat.name);
    e.dimmed = seat.folded || !seat.in_hand;
    e.panel_color = e.active ? QColor(0x1f, 0x3a, 0x37) : QColor(0x0f, 0x24, 0x2a);
    e.border_color = e.active ? ui.GOLD : e.won ? ui.SUCCESS : QColor(0x2a, 0x40, 0x48);
    e.border_width = e.active || e.won ? 2 : 1;
    e.glow = e.active || e.won;
    e.name_color = e.active ? ui.GOLD : ui.TEXT;
    e.dealer = seat.id == view.button;
    e.blind_text = seat.id == view.small_blind_seat ? QStringLiteral("SB")
        : seat.id == view.big_blind_seat            ? QStringLiteral("BB")
                                                    : QString();
    e.blind_tint = seat.id == view.small_blind_seat ? QColor(0x86, 0xbb, 0xb1) : ui.BLUE;
    e.stack = seat.stack;
    e.bet = seat.street_bet;
    e.bet_visible = seat.street_bet > 0 && !complete;

    const std::set<Card> winning
        = view.result && payout > 0 ? Outcome::winning_cards(*view.result) : std::set<Card>();
    e.cards.clear();
    e.card_highlight.clear();
    for (int i = 0; i < 2; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const int card = index < seat.hole.size() ? seat.hole[index] : seat.in_hand ? -1 : -2;
        e.cards.append(card);
        e.card_highlight.append(card >= 0 && winning.contains(card));
    }
    e.cards_visible = seat.in_hand && (seat.id == 0 || !seat.folded);

    e.status = status_of(view, seat, paused_, use_bb_);
    const SeatMetrics metrics = table_layout::seat_metrics(seat.id, count);
    e.status_visible = metrics.status_visible && !e.status.isEmpty();
    e.pill = false;
    e.status_color = ui.MUTED;
    if (complete && !e.status.isEmpty()) {
        e.pill = true;
        e.pill_color = e.won ? QColor(0x1c, 0x4a, 0x40) : QColor(0x1a, 0x26, 0x2b);
        e.status_color = e.won ? QColor(0xa9, 0xe6, 0xd2) : QColor(0xc9, 0xd3, 0xd1);
    } else {
        for (const Pill& pill : PILLS)
            if (e.status == QString::fromUtf8(pill.status)) {
                e.pill = true;
                e.pill_color = QColor(pill.background);
                e.status_color = QColor(pill.text);
            }
    }
    QString hover
        = QStringLiteral("%1%2\n剩余筹码 %3 · 本轮投入 %4")
              .arg(e.name, seat.style.empty() ? QString() : QStringLiteral(" · ") + qs(seat.style),
                  qs(money(seat.stack, view.big_blind, use_bb_)),
                  qs(money(seat.street_bet, view.big_blind, use_bb_)));
    if (complete && view.result && Outcome::took_part(*view.result, seat.id)) {
        hover += QStringLiteral("\n分得 ") + qs(money(payout, view.big_blind, use_bb_))
            + QStringLiteral(" · ")
            + qs(Outcome::net_text(Outcome::net(*view.result, seat.id), view.big_blind, use_bb_));
        const auto rank = view.result->ranks.find(seat.id);
        if (view.result->showdown && rank != view.result->ranks.end())
            hover += QStringLiteral("\n牌型：") + qs(rank->second.name);
    }
    e.hover_text = hover;
    e.name_size = metrics.name_size;
    e.stack_size = metrics.stack_size;
    e.stack_min_width = metrics.stack_min_width;
    e.card_size = metrics.card;
    e.status_size = metrics.status_size;
    e.avatar_size = metrics.avatar;
}

void TableModel::render()
{
    const View& view = *view_;
    const Style& ui = *Style::instance();
    const bool complete = view.phase == Phase::Complete;
    const int n = count();
    for (int i = 0; i < n; ++i)
        fill_seat(
            *entries_[static_cast<std::size_t>(i)], view.seats[static_cast<std::size_t>(i)], n);
    street_text_ = street_name(view.phase);
    pot_caption_ = complete ? QStringLiteral("已分配") : QStringLiteral("总底池");
    pot_ = complete && view.result ? view.result->pot : view.pot;
    const std::set<Card> winning
        = view.result ? Outcome::winning_cards(*view.result) : std::set<Card>();
    board_.clear();
    board_highlight_.clear();
    for (std::size_t i = 0; i < 5; ++i) {
        const int card = i < view.board.size() ? view.board[i] : -2;
        board_.append(card);
        board_highlight_.append(card >= 0 && winning.contains(card));
    }
    result_text_.clear();
    if (complete && view.result) {
        result_text_ = qs(Outcome::summary(view));
        const Chips net = Outcome::net(*view.result, 0);
        result_color_ = net > 0 ? QColor(0x7c, 0xd7, 0xb7)
            : net < 0           ? QColor(0xf2, 0xa3, 0xa9)
                                : ui.GOLD;
    }
    layout();
    for (SeatEntry* entry : entries_)
        emit entry->changed();
    emit updated();
}

void TableModel::layout()
{
    const std::vector<QRectF> panels = table_layout::seat_panels(view_size_, count());
    std::vector<bool> visible;
    for (std::size_t i = 0; i < entries_.size() && i < panels.size(); ++i) {
        if (entries_[i]->panel_rect != panels[i]) {
            entries_[i]->panel_rect = panels[i];
            emit entries_[i]->changed();
        }
        visible.push_back(entries_[i]->bet_visible);
    }
    if (panels.size() != entries_.size())
        return;
    const std::vector<QRectF> markers = table_layout::place_markers(
        view_size_, panels, visible, board_rect_, pot_rect_, pot_content_);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->marker_rect != markers[i]) {
            entries_[i]->marker_rect = markers[i];
            emit entries_[i]->marker_changed();
        }
    }
}

void TableModel::place_markers(const QRectF& board, const QRectF& pot, const QRectF& pot_content)
{
    const bool board_moved = board != board_rect_;
    board_rect_ = board;
    pot_rect_ = pot;
    pot_content_ = pot_content;
    layout();
    if (board_moved)
        emit layout_changed();
}

void TableModel::show_demo(int seats)
{
    seats = std::clamp(seats, 2, Table::MAX_SEATS);
    std::vector<Chips> stacks(static_cast<std::size_t>(seats), 1000);
    Table table(stacks, 5, 10, 20240601);
    for (int id = 1; id < seats; ++id) {
        table.set_seat_name(id, PlayerNames::for_seat(id));
        table.set_seat_style(id, Profiles::label({ 1, id % 3 }));
    }
    table.set_seat_name(0, "你");
    table.start_hand(0);
    // Everyone calls a raise preflop, then the first player to act on the flop bets.
    bool raised = false;
    while (table.phase() == Phase::Preflop && table.actor() != 0) {
        const Legal legal = table.legal_actions(table.actor());
        if (!raised && legal.raise) {
            table.act(table.actor(), "raise", 30);
            raised = true;
        } else {
            table.act(table.actor(), legal.call ? "call" : "check");
        }
    }
    if (table.actor() == 0)
        table.act(0, "call");
    while (table.phase() == Phase::Preflop)
        table.act(table.actor(), table.legal_actions(table.actor()).call ? "call" : "check");
    if (table.phase() == Phase::Flop && table.actor() != 0)
        table.act(table.actor(), "raise", 60);
    update_table(table.view_for(0), true, false);
}

} // namespace tallowick::ui
