#include "app/screens/history/history_browser.h"

#include <algorithm>
#include <array>
#include <fmt/core.h>

#include "app/screens/history/history_labels.h"
#include "app/shell/qt_text.h"
#include "base/local_time.h"
#include "training/training_store.h"

namespace tallowick::app {

namespace {

struct GroupText {
    const char* heading;
    std::vector<std::string_view> options;
};

const std::array<GroupText, HistoryBrowser::GROUPS>& groups()
{
    static const std::array<GroupText, HistoryBrowser::GROUPS> table = [] {
        std::vector<std::string_view> tags { "全部" };
        tags.insert(tags.end(), TrainingStore::TAGS.begin(), TrainingStore::TAGS.end());
        return std::array<GroupText, HistoryBrowser::GROUPS> {
            GroupText { "人数", { "全部", "2", "3", "4", "5", "6" } },
            GroupText { "结果", { "全部", "净赢", "净输", "持平" } },
            GroupText { "时间", { "全部", "今天", "近 7 天", "近 30 天" } },
            GroupText { "结束方式", { "全部", "有摊牌", "无摊牌" } },
            GroupText { "我的行动", { "全部", "全押过", "加注过" } },
            GroupText { "标记", { "全部", "已收藏", "待复习" } },
            GroupText { "标签", tags },
            GroupText { "排序", { "最近", "底池最大", "亏损最多" } },
        };
    }();
    return table;
}

HandMarks marks_of(const Json& mark)
{
    return { member_flag(mark, "star"), member_flag(mark, "pending") };
}

bool has_tag(const Json& tags, std::string_view tag)
{
    if (!tags.is_array())
        return false;
    for (const Json& item : tags)
        if (item.is_string() && item.get_ref<const std::string&>() == tag)
            return true;
    return false;
}

int pages_for(std::size_t matches)
{
    return static_cast<int>((matches + HistoryBrowser::PAGE_SIZE - 1) / HistoryBrowser::PAGE_SIZE);
}

} // namespace

HistoryBrowser::HistoryBrowser(std::function<std::filesystem::path()> hands,
    std::function<const TrainingStore*()> training, QObject* parent)
    : QObject(parent)
    , hands_(std::move(hands))
    , training_(std::move(training))
    , transfer_(hands_)
{
    connect(&transfer_, &HandTransfer::imported, this, &HistoryBrowser::show_history);
    frame_.setInterval(FRAME_MS);
    connect(&frame_, &QTimer::timeout, this, &HistoryBrowser::show_progress);
    debounce_.setSingleShot(true);
    debounce_.setInterval(SEARCH_DEBOUNCE_MS);
    connect(&debounce_, &QTimer::timeout, this, [this] {
        query_ = search_;
        filter_changed();
    });
}

HistoryBrowser::~HistoryBrowser()
{
    stop_opener();
    wait();
}

void HistoryBrowser::stop_opener()
{
    if (progress_)
        progress_->stop = true;
    if (opener_.joinable())
        opener_.join();
}

void HistoryBrowser::wait()
{
    // First, as an import that ends starts a visit.
    transfer_.wait();
    if (opener_.joinable())
        opener_.join();
    for (std::thread& saver : savers_)
        saver.join();
    savers_.clear();
    results_.wait();
}

void HistoryBrowser::set_history_status(const QString& text)
{
    set_status(text);
}

void HistoryBrowser::set_status(const QString& text)
{
    if (text == status_)
        return;
    status_ = text;
    emit status_changed();
}

QString HistoryBrowser::filter_button_text() const
{
    int count = 0;
    for (int option : choice_)
        count += option != 0 ? 1 : 0;
    return count == 0 ? QStringLiteral("筛选") : QStringLiteral("筛选 · %1").arg(count);
}

QString HistoryBrowser::active_filters() const
{
    std::vector<std::string> parts;
    for (int group = 0; group < GROUPS; ++group) {
        const int option = choice_[static_cast<std::size_t>(group)];
        if (option == 0)
            continue;
        std::string text(
            groups()[static_cast<std::size_t>(group)].options[static_cast<std::size_t>(option)]);
        if (group == Players)
            text += " 人桌";
        parts.push_back(std::move(text));
    }
    if (parts.empty())
        return {};
    std::string out = "已筛选：";
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i > 0 ? " · " : "") + parts[i];
    return qs(out);
}

QVariantList HistoryBrowser::choices() const
{
    QVariantList out;
    for (int option : choice_)
        out.push_back(option);
    return out;
}

QVariantList HistoryBrowser::filter_groups() const
{
    QVariantList out;
    for (std::size_t group = 0; group < groups().size(); ++group) {
        QStringList options;
        for (std::string_view option : groups()[group].options)
            options.push_back(qs(option));
        out.push_back(QVariantMap { { QStringLiteral("heading"), qs(groups()[group].heading) },
            { QStringLiteral("options"), options }, { QStringLiteral("wraps"), group == Tag } });
    }
    return out;
}

bool HistoryBrowser::next_enabled() const
{
    return !scanning_ && static_cast<std::size_t>(page_ + 1) * PAGE_SIZE < filenames_.size();
}

void HistoryBrowser::set_selected(int row)
{
    if (row == selected_)
        return;
    selected_ = row;
    emit selected_changed();
}

void HistoryBrowser::set_units(bool use_bb)
{
    if (use_bb == use_bb_)
        return;
    use_bb_ = use_bb;
    emit layout_changed();
    if (!scanning_ && index_)
        fill_page();
}

void HistoryBrowser::set_portrait(bool portrait)
{
    if (portrait == portrait_)
        return;
    portrait_ = portrait;
    emit layout_changed();
    if (!scanning_ && index_)
        fill_page();
}

void HistoryBrowser::show_history()
{
    const int visit = ++visit_;
    frame_.stop();
    stop_opener();
    scanning_ = true;
    index_.reset();
    clear_list();
    set_status(QStringLiteral("正在整理记录…"));
    emit scan_changed();
    emit list_changed();
    const std::filesystem::path directory = hands_ ? hands_() : std::filesystem::path();
    if (directory.empty()) {
        checking_ = false;
        opened(visit, std::make_shared<HandIndex>());
        return;
    }
    // When the folder holds the files the cache names, the list is shown from the cache as soon
    // as it is read, and corrected if need be once every file's size and time have been compared
    // with it, which takes longer in a large folder. A hand added or removed since (the common
    // change: one just played) is read before the list is shown, so the list never jumps for it.
    // The controller joins its worker before it goes, so it is alive here; a queued call still
    // waiting when it goes is dropped with it.
    checking_ = true;
    progress_ = std::make_shared<HandIndex::Progress>();
    frame_.start();
    opener_ = std::thread([this, visit, directory, wanted = wanted_selection(),
                              progress = progress_] {
        const std::int64_t offset = local_utc_offset();
        std::optional<std::vector<HandIndex::Cached>> cached;
        std::thread reader([&] { cached = HandIndex::read_cache(directory, offset); });
        std::error_code error;
        std::vector<std::string> names = History::files(directory, error);
        reader.join();
        const bool same_files = cached && !error && cached->size() == names.size()
            && std::equal(names.begin(), names.end(), cached->begin(),
                [](const std::string& name, const HandIndex::Cached& entry) {
                    return name == entry.row.file;
                });
        if (!same_files) {
            auto index = std::make_shared<HandIndex>(error
                    ? HandIndex::open(directory, offset, std::move(cached))
                    : HandIndex::open(directory, offset, std::move(cached), std::move(names)));
            if (finish_on_worker(*index, *progress))
                post_checked(visit, index, select_on_worker(wanted, *index));
            return;
        }
        auto shown = std::make_shared<HandIndex>(
            HandIndex::from_cache(directory, offset, std::move(*cached)));
        auto selection = select_on_worker(wanted, *shown);
        QMetaObject::invokeMethod(
            this, [this, visit, shown, selection] { shown_from_cache(visit, shown, selection); },
            Qt::QueuedConnection);
    });
}

void HistoryBrowser::shown_from_cache(
    int visit, std::shared_ptr<HandIndex> index, std::shared_ptr<Selection> selection)
{
    if (visit != visit_)
        return;
    selection_ = std::move(selection);
    opened(visit, index);
    // The folder is compared with the cache only now, so that the work never holds up the page.
    // The worker that read the cache has nothing left to do.
    if (opener_.joinable())
        opener_.join();
    opener_ = std::thread([this, visit, index, wanted = wanted_selection(), progress = progress_] {
        auto found = std::make_shared<HandIndex>(
            HandIndex::open(index->directory(), index->utc_offset(), index->entries()));
        // Nothing changed since the cache was written: the rows shown are the folder's.
        if (!found->listing_error() && !found->changed())
            post_checked(visit, nullptr, nullptr);
        else if (finish_on_worker(*found, *progress))
            post_checked(visit, found, select_on_worker(wanted, *found));
    });
}

void HistoryBrowser::post_checked(
    int visit, std::shared_ptr<HandIndex> index, std::shared_ptr<Selection> selection)
{
    QMetaObject::invokeMethod(
        this, [this, visit, index, selection] { checked(visit, index, selection); },
        Qt::QueuedConnection);
}

void HistoryBrowser::checked(
    int visit, std::shared_ptr<HandIndex> index, std::shared_ptr<Selection> selection)
{
    if (visit != visit_)
        return;
    checking_ = false;
    if (!index)
        return;
    selection_ = std::move(selection);
    const bool was_scanning = scanning_;
    scanning_ = true;
    opened(visit, std::move(index));
    if (scanning_ && !was_scanning)
        emit scan_changed();
}

void HistoryBrowser::clear_list()
{
    filenames_.clear();
    entries_.clear();
    entry_files_.clear();
    cards_.clear();
    labels_.clear();
    stats_.clear();
}

void HistoryBrowser::opened(int visit, std::shared_ptr<HandIndex> index)
{
    if (visit != visit_)
        return;
    index_ = std::move(index);
    if (index_->listing_error()) {
        frame_.stop();
        clear_list();
        scanning_ = false;
        emit scan_changed();
        emit list_changed();
        set_status(QStringLiteral("无法读取牌局文件夹，请检查存储权限。"));
        return;
    }
    // Every file has its row by now: the worker read those waiting.
    scan_finished();
}

void HistoryBrowser::show_progress()
{
    const std::size_t total = progress_ ? progress_->total.load() : 0;
    if (scanning_ && total > 0)
        set_status(QStringLiteral("正在整理记录 %1 / %2…").arg(progress_->done.load()).arg(total));
}

void HistoryBrowser::scan_finished()
{
    frame_.stop();
    scanning_ = false;
    if (index_->changed())
        savers_.emplace_back([index = index_] { index->save(); });
    emit scan_changed();
    apply_filter();
}

void HistoryBrowser::refilter()
{
    if (!scanning_ && index_)
        apply_filter();
}

void HistoryBrowser::edit_search(const QString& text)
{
    search_ = text;
    emit filters_changed();
    debounce_.start();
}

void HistoryBrowser::submit_search(const QString& text)
{
    debounce_.stop();
    search_ = text;
    query_ = text;
    filter_changed();
}

void HistoryBrowser::choose(int group, int option)
{
    if (group < 0 || group >= GROUPS)
        return;
    const auto& options = groups()[static_cast<std::size_t>(group)].options;
    if (option < 0 || option >= static_cast<int>(options.size()))
        return;
    choice_[static_cast<std::size_t>(group)] = option;
    filter_changed();
}

void HistoryBrowser::reset_filters()
{
    debounce_.stop();
    search_.clear();
    query_.clear();
    std::fill(choice_.begin(), choice_.end(), 0);
    filter_changed();
}

void HistoryBrowser::filter_changed()
{
    page_ = 0;
    list_offset_ = 0;
    emit scroll_to_top();
    emit filters_changed();
    if (!scanning_ && index_)
        apply_filter();
}

void HistoryBrowser::previous_page()
{
    if (!previous_enabled())
        return;
    --page_;
    list_offset_ = 0;
    fill_page();
}

void HistoryBrowser::next_page()
{
    if (!next_enabled())
        return;
    ++page_;
    list_offset_ = 0;
    fill_page();
}

HistoryFilters HistoryBrowser::filters() const
{
    HistoryFilters filters;
    filters.query = query_.toStdString();
    filters.players = choice_[Players] == 0 ? 0 : choice_[Players] + 1;
    filters.result = choice_[Result];
    filters.days = std::array { 0, 1, 7, 30 }[static_cast<std::size_t>(choice_[Days])];
    filters.ending = choice_[Ending];
    filters.action = choice_[Action];
    filters.sort = choice_[Sort];
    return filters;
}

std::optional<HistoryBrowser::Selection> HistoryBrowser::wanted_selection() const
{
    // The marks live in the training profile, which only this thread reads.
    if (training_ && training_() && (choice_[Saved] != 0 || choice_[Tag] != 0))
        return std::nullopt;
    Selection wanted;
    wanted.filters = filters();
    wanted.today = local_date_today();
    return wanted;
}

std::shared_ptr<HistoryBrowser::Selection> HistoryBrowser::select_on_worker(
    std::optional<Selection> wanted, const HandIndex& index)
{
    if (!wanted || !index.is_done())
        return nullptr;
    auto made = std::make_shared<Selection>(std::move(*wanted));
    made->index = &index;
    made->names = HistoryFilter::select(index.rows(), made->filters, made->today);
    made->totals = HistoryFilter::totals(index.rows(), made->filters, made->today);
    return made;
}

void HistoryBrowser::apply_filter()
{
    const HistoryFilters filters = this->filters();
    const std::string today = local_date_today();

    const TrainingStore* store = training_ ? training_() : nullptr;
    const bool by_mark = store && (choice_[Saved] != 0 || choice_[Tag] != 0);
    std::vector<HistorySummary> marked;
    if (by_mark) {
        const std::string tag = choice_[Tag] == 0
            ? std::string()
            : std::string(TrainingStore::TAGS[static_cast<std::size_t>(choice_[Tag] - 1)]);
        for (const HistorySummary& row : index_->rows()) {
            if (row.id.empty())
                continue;
            const Json mark = store->mark(row.id);
            if ((choice_[Saved] == 1 && !member_flag(mark, "star"))
                || (choice_[Saved] == 2 && !member_flag(mark, "pending")))
                continue;
            if (!tag.empty() && !has_tag(member(mark, "tags"), tag))
                continue;
            marked.push_back(row);
        }
    }
    const std::vector<HistorySummary>& rows = by_mark ? marked : index_->rows();
    // A worker may have selected these rows already, for these filters, on the same day.
    const std::shared_ptr<Selection> selected = std::move(selection_);
    HistoryTotals totals;
    if (selected && selected->index == index_.get() && !by_mark && selected->filters == filters
        && selected->today == today) {
        filenames_ = std::move(selected->names);
        totals = selected->totals;
    } else {
        filenames_ = HistoryFilter::select(rows, filters, today);
        totals = HistoryFilter::totals(rows, filters, today);
    }

    stats_.clear();
    if (totals.hands > 0) {
        const auto stat = [](const std::string& value, const char* caption, int tint) {
            return QVariantMap { { QStringLiteral("value"), qs(value) },
                { QStringLiteral("caption"), QString::fromUtf8(caption) },
                { QStringLiteral("tint"), tint } };
        };
        const double hands = totals.hands;
        stats_.push_back(stat(std::to_string(totals.hands), "手", 0));
        stats_.push_back(stat(fmt::format("{:+.1f}", totals.net_bb), "净变化 BB",
            totals.net_bb > 0       ? 1
                : totals.net_bb < 0 ? -1
                                    : 0));
        stats_.push_back(stat(fmt::format("{:.0f}%", 100.0 * totals.vpip / hands), "主动入池", 0));
        stats_.push_back(stat(fmt::format("{:.0f}%", 100.0 * totals.pfr / hands), "翻前加注", 0));
    }
    page_ = std::min(page_, std::max(0, pages_for(filenames_.size()) - 1));
    fill_page();
}

void HistoryBrowser::fill_page()
{
    const double offset = list_offset_;
    const int remembered = std::max(selected_, 0);
    entries_.clear();
    entry_files_.clear();
    cards_.clear();
    labels_.clear();

    const std::filesystem::path directory = index_ ? index_->directory() : std::filesystem::path();
    const TrainingStore* store = training_ ? training_() : nullptr;
    const std::string today = local_date_today();
    const std::size_t first = static_cast<std::size_t>(page_) * PAGE_SIZE;
    for (std::size_t i = first; i < filenames_.size() && i < first + PAGE_SIZE; ++i) {
        const std::string& file = filenames_[i];
        LoadedRecord loaded = History::read_record(directory / file);
        HandMarks marks;
        if (store && loaded.ok())
            marks = marks_of(store->mark(History::hand_id(loaded.record)));
        const HandLabel label = HistoryLabels::make(loaded, file, marks, use_bb_, portrait_, today);
        QVariantList hole;
        for (int card : label.hole)
            hole.push_back(card);
        QString text = qs(label.label);
        labels_.push_back(text);
        cards_.push_back(QVariantMap { { QStringLiteral("text"), text.replace('\n', " · ") },
            { QStringLiteral("heading"), qs(label.heading) },
            { QStringLiteral("caption"), qs(label.caption) },
            { QStringLiteral("net"), qs(label.net) },
            { QStringLiteral("net_sign"), label.net_sign }, { QStringLiteral("hole"), hole },
            { QStringLiteral("unreadable"), label.unreadable } });
        entries_.push_back(std::move(loaded));
        entry_files_.push_back(file);
    }
    list_offset_ = offset;
    emit list_changed();
    ++restore_generation_;
    emit restore_requested(restore_generation_, offset);
    set_selected(labels_.isEmpty() ? -1 : std::min(remembered, int(labels_.size()) - 1));

    const std::size_t total = index_ ? index_->total() : 0;
    if (!filenames_.empty())
        set_status(QStringLiteral("找到 %1 / %2 手 · 第 %3 / %4 页")
                       .arg(filenames_.size())
                       .arg(total)
                       .arg(page_ + 1)
                       .arg(pages_for(filenames_.size())));
    else
        set_status(QString::fromUtf8(total > 0 ? NO_MATCH : NO_FILES));
}

void HistoryBrowser::open_entry(int row, double offset)
{
    if (row < 0 || row >= static_cast<int>(entries_.size()))
        return;
    list_offset_ = offset;
    set_selected(row);
    transfer_.dismiss_status();
    emit open_requested(row);
}

void HistoryBrowser::open_selected()
{
    if (selected_ < 0 || selected_ >= static_cast<int>(entries_.size()))
        return;
    transfer_.dismiss_status();
    emit open_requested(selected_);
}

void HistoryBrowser::show_results()
{
    if (!scanning_ && index_)
        results_.open(index_->directory(), filenames_);
}

void HistoryBrowser::start_export()
{
    if (scanning_ || !index_ || filenames_.empty())
        return;
    std::vector<std::string> names = filenames_;
    std::sort(names.begin(), names.end(),
        [](const std::string& a, const std::string& b) { return History::newer(b, a); });
    std::vector<std::filesystem::path> files;
    files.reserve(names.size());
    for (const std::string& name : names)
        files.push_back(index_->directory() / name);
    transfer_.offer_files(std::move(files));
}

std::filesystem::path HistoryBrowser::entry_path(int row) const
{
    if (row < 0 || row >= static_cast<int>(entry_files_.size()) || !index_)
        return {};
    return index_->directory() / entry_files_[static_cast<std::size_t>(row)];
}

const LoadedRecord* HistoryBrowser::entry(int row) const
{
    if (row < 0 || row >= static_cast<int>(entries_.size()))
        return nullptr;
    return &entries_[static_cast<std::size_t>(row)];
}

} // namespace tallowick::app
