#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/screens/history/hand_transfer.h"
#include "app/screens/history/history_results.h"
#include "records/hand_index.h"

namespace tallowick {
class TrainingStore;
}

namespace tallowick::app {

// The history list: every stored hand, 25 to a page, newest first, with the search field, the
// filter sheet, the statistics row over every match and paging. Each visit refreshes the
// summary cache of the stored hands on a worker: the cache is opened, the files that are new or
// changed are read on several threads while the status counts them, and then the filters are
// applied. Only the page's 25 files are read again, for their labels and cards. The page does
// not open hands: it raises open_requested with the entry, whose file the host gets from
// entry_path.
class HistoryBrowser : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its host")
    Q_PROPERTY(bool scanning READ scanning NOTIFY scan_changed)
    Q_PROPERTY(QString history_status READ history_status NOTIFY status_changed)
    Q_PROPERTY(QString search_text READ search_text NOTIFY filters_changed)
    Q_PROPERTY(QString filter_button_text READ filter_button_text NOTIFY filters_changed)
    Q_PROPERTY(QString active_filters READ active_filters NOTIFY filters_changed)
    Q_PROPERTY(QVariantList choices READ choices NOTIFY filters_changed)
    Q_PROPERTY(QVariantList filter_groups READ filter_groups CONSTANT)
    Q_PROPERTY(QVariantList stats READ stats NOTIFY list_changed)
    Q_PROPERTY(QVariantList cards READ cards NOTIFY list_changed)
    Q_PROPERTY(QStringList labels READ labels NOTIFY list_changed)
    Q_PROPERTY(bool empty_history READ empty_history NOTIFY list_changed)
    Q_PROPERTY(bool previous_enabled READ previous_enabled NOTIFY list_changed)
    Q_PROPERTY(bool next_enabled READ next_enabled NOTIFY list_changed)
    Q_PROPERTY(int selected READ selected WRITE set_selected NOTIFY selected_changed)
    Q_PROPERTY(bool use_bb READ use_bb WRITE set_units NOTIFY layout_changed)
    Q_PROPERTY(bool portrait READ portrait WRITE set_portrait NOTIFY layout_changed)
    Q_PROPERTY(double list_offset READ list_offset WRITE set_list_offset NOTIFY list_changed)
    Q_PROPERTY(tallowick::app::HistoryResults* results READ results CONSTANT)
    Q_PROPERTY(tallowick::app::HandTransfer* transfer READ transfer CONSTANT)

public:
    static constexpr int PAGE_SIZE = 25;
    static constexpr int SEARCH_DEBOUNCE_MS = 180;
    static constexpr int FRAME_MS = 16;
    static constexpr const char* NO_FILES
        = "暂无历史牌局。完成一手后会自动保存；换桌和重启应用后仍可复盘。";
    static constexpr const char* NO_MATCH = "没有符合条件的牌局。可清空搜索或重置筛选。";

    // The filter sheet's keys in display order.
    enum Group { Players, Result, Days, Ending, Action, Saved, Tag, Sort, GROUPS };

    // `hands` gives the history directory (empty: nothing is stored); `training` gives the
    // training profile for the marks, or nullptr without one.
    HistoryBrowser(std::function<std::filesystem::path()> hands,
        std::function<const TrainingStore*()> training, QObject* parent = nullptr);
    ~HistoryBrowser() override;

    bool scanning() const { return scanning_; }
    // Whether the rows shown still come from the cache alone, the folder not yet compared with it.
    bool checking() const { return checking_; }
    QString history_status() const { return status_; }
    // The host may show another text there, e.g. why a hand could not be opened.
    void set_history_status(const QString& text);
    QString search_text() const { return search_; }
    QString filter_button_text() const;
    QString active_filters() const;
    QVariantList choices() const;
    QVariantList filter_groups() const;
    QVariantList stats() const { return stats_; }
    QVariantList cards() const { return cards_; }
    QStringList labels() const { return labels_; }
    // Only a folder without hands shows the picture; one that cannot be listed does not.
    bool empty_history() const
    {
        return index_ && index_->total() == 0 && !index_->listing_error() && !scanning_;
    }
    bool previous_enabled() const { return !scanning_ && page_ > 0; }
    bool next_enabled() const;
    int selected() const { return selected_; }
    void set_selected(int row);
    bool use_bb() const { return use_bb_; }
    void set_units(bool use_bb);
    bool portrait() const { return portrait_; }
    void set_portrait(bool portrait);
    double list_offset() const { return list_offset_; }
    void set_list_offset(double offset) { list_offset_ = offset; }
    int page() const { return page_; }
    int match_count() const { return static_cast<int>(filenames_.size()); }

    // Starts a visit: reads the folder afresh and refreshes the cache; filters, the search text
    // and the page stay as they were.
    Q_INVOKABLE void show_history();
    // Runs the filters again (the host calls this after a notes save).
    Q_INVOKABLE void refilter();
    // Each edit restarts the 0.18 s debounce; submitting filters at once.
    Q_INVOKABLE void edit_search(const QString& text);
    Q_INVOKABLE void submit_search(const QString& text);
    Q_INVOKABLE void choose(int group, int option);
    // "清除" and "重置全部条件": every picker to its first option and the search emptied.
    Q_INVOKABLE void reset_filters();
    Q_INVOKABLE void previous_page();
    Q_INVOKABLE void next_page();
    // A card was pressed with the list scrolled to `offset`, or the wide list's choice opened.
    Q_INVOKABLE void open_entry(int row, double offset);
    Q_INVOKABLE void open_selected();
    // The card list asks whether a restore it scheduled is still the newest one.
    Q_INVOKABLE bool restore_current(int generation) const
    {
        return generation == restore_generation_;
    }

    HistoryResults* results() { return &results_; }
    // "走势": the results page over every matching hand.
    Q_INVOKABLE void show_results();
    // Exporting and importing hand-history files; an import refreshes the list.
    HandTransfer* transfer() { return &transfer_; }
    // "导出": every hand the filters match, over all pages, oldest first whatever the order.
    Q_INVOKABLE void start_export();

    // The file of an entry of the current page, and what reading it gave.
    std::filesystem::path entry_path(int row) const;
    const LoadedRecord* entry(int row) const;
    // Waits for the workers (tests, shutdown).
    void wait();

signals:
    void scan_changed();
    void status_changed();
    void filters_changed();
    void list_changed();
    void selected_changed();
    void layout_changed();
    // The card list should scroll to `offset` two frames from now, if `generation` is still
    // current then.
    void restore_requested(int generation, double offset);
    void scroll_to_top();
    void open_requested(int entry);

private:
    std::function<std::filesystem::path()> hands_;
    std::function<const TrainingStore*()> training_;
    std::shared_ptr<HandIndex> index_;
    std::thread opener_;
    // What the worker of the current visit has read, and the flag that tells it to stop early
    // (a new visit, or the page going).
    std::shared_ptr<HandIndex::Progress> progress_;
    std::vector<std::thread> savers_;
    int visit_ = 0;
    bool scanning_ = false;
    bool checking_ = false;
    QTimer frame_;
    QTimer debounce_;
    QString status_;
    QString search_; // what the field holds
    QString query_; // what the filters were last applied with
    std::vector<int> choice_ = std::vector<int>(GROUPS, 0);
    std::vector<std::string> filenames_;
    std::vector<LoadedRecord> entries_;
    std::vector<std::string> entry_files_;
    QVariantList stats_;
    QVariantList cards_;
    QStringList labels_;
    int page_ = 0;
    int selected_ = -1;
    bool use_bb_ = false;
    bool portrait_ = true;
    double list_offset_ = 0;
    int restore_generation_ = 0;
    HistoryResults results_;
    HandTransfer transfer_;

    void opened(int visit, std::shared_ptr<HandIndex> index);
    // The rows of a finished index selected on the worker that made it, for the filters and day
    // the visit had, so the interface thread only fills the page (at 50,000 hands selecting
    // takes most of a frame).
    struct Selection {
        HistoryFilters filters;
        std::string today;
        const HandIndex* index = nullptr;
        std::vector<std::string> names;
        HistoryTotals totals;
    };
    std::shared_ptr<Selection> selection_;
    HistoryFilters filters() const;
    // Nothing when the filters need the marks.
    std::optional<Selection> wanted_selection() const;
    // On the worker: reads the index's waiting files; false when told to stop first.
    static bool finish_on_worker(HandIndex& index, HandIndex::Progress& progress)
    {
        index.finish_on_threads(progress);
        return index.is_done();
    }
    static std::shared_ptr<Selection> select_on_worker(
        std::optional<Selection> wanted, const HandIndex& index);
    // Stops the current visit's worker and waits for it.
    void stop_opener();
    // The frame timer while the worker reads: the status counts the files.
    void show_progress();
    void shown_from_cache(
        int visit, std::shared_ptr<HandIndex> index, std::shared_ptr<Selection> selection);
    // The folder compared: nothing when it holds what the cache said, else the index to show.
    void checked(int visit, std::shared_ptr<HandIndex> index, std::shared_ptr<Selection> selection);
    // From a worker: checked on this thread, once it gets there.
    void post_checked(
        int visit, std::shared_ptr<HandIndex> index, std::shared_ptr<Selection> selection);
    void scan_finished();
    void clear_list();
    void filter_changed();
    void apply_filter();
    void fill_page();
    void set_status(const QString& text);
};

} // namespace tallowick::app
