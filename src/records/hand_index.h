#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "records/history.h"
#include "records/history_filter.h"

namespace tallowick {

// The one summary cache of the stored hands. It keeps, per history file, the file's size and
// modification time with its HistorySummary and the decisions of seat 0 that practice draws
// on (found by replaying the hand when its file is read), in one file inside the history directory
// whose hidden name History::files never lists. Opening it lists the folder and sets aside, newest
// first, every file that is new or whose size or time changed; only those are read again, a
// few at a time (step), and files that went are dropped. A cache file that is damaged, of
// another version or written under another time-zone offset is ignored and rebuilt.
//
// The history list, home's recent summary and the training scan all read their rows here.
// open and save touch only the file system and this object, so they may run on a worker; step
// is bounded for a frame of the interface.
class HandIndex {
public:
    // The cache file inside the history directory.
    static constexpr std::string_view FILE_NAME = ".hand-index";
    static constexpr std::string_view FORMAT = "tallowick-hand-index";
    static constexpr int VERSION = 2;
    // A cache file larger than this is not read (about 200 bytes an entry: a million hands).
    static constexpr std::size_t MAX_BYTES = 256 * 1024 * 1024;
    // One slice for the interface: at most this many files and this much time.
    static constexpr std::size_t SLICE_FILES = 8;
    static constexpr std::chrono::microseconds SLICE_TIME { 3000 };

    // Loads the cache of `hands_directory`, lists the folder and compares. A folder that
    // cannot be listed leaves no rows and sets listing_error; a missing folder has no hands.
    static HandIndex open(const std::filesystem::path& hands_directory);
    // The same with an explicit offset from UTC (seconds), with which rows are dated.
    static HandIndex open(const std::filesystem::path& hands_directory, std::int64_t utc_offset);

    const std::filesystem::path& directory() const { return directory_; }
    std::int64_t utc_offset() const { return utc_offset_; }
    const std::error_code& listing_error() const { return listing_error_; }
    // Whether a valid cache file was found (its entries were then kept where they matched).
    bool cache_loaded() const { return cache_loaded_; }

    // Files listed, and how many of them have their row (kept or read since).
    std::size_t total() const { return rows_.size(); }
    std::size_t done() const { return rows_.size() - pending_.size() + read_; }
    bool is_done() const { return read_ == pending_.size(); }

    // Reads and summarises the next waiting files, newest first: at least one and at most
    // `max_files`, stopping once `budget` has passed. A file that cannot be read still gets
    // its row (HistoryFilter::summary of the error) and never stops the refresh.
    void step(std::size_t max_files = SLICE_FILES, std::chrono::nanoseconds budget = SLICE_TIME);
    // Reads every waiting file among the `count` newest, so their rows are final.
    void finish_newest(std::size_t count);
    // Reads every waiting file.
    void finish();
    // The same on several threads, for a worker: a batch at a time, newest first, telling
    // `progress` (if given) done() after each batch. Once `stop` is set it returns between
    // batches, with the files read so far final and the rest still waiting.
    void finish_on_threads(const std::function<void(std::size_t done)>& progress = {},
        const std::atomic<bool>* stop = nullptr);
    // The same with its counts kept for another thread to show (total set first, then done
    // after each batch) and its stop flag beside them.
    struct Progress {
        std::atomic<std::size_t> done = 0;
        std::atomic<std::size_t> total = 0;
        std::atomic<bool> stop = false;
    };
    void finish_on_threads(Progress& progress);

    // One row per listed file, newest first (History::newer). A file still waiting has the
    // default row of its name until a step reads it.
    const std::vector<HistorySummary>& rows() const { return rows_; }
    // One decision of seat 0 as the training scan keeps it: the recorded actions before it, its
    // topic (an index into HeroDecisions::TOPICS) and its tags (bit i: HeroDecisions::TAGS[i]).
    struct Decision {
        int point = 0;
        int topic = 0;
        int tags = 0;
        bool operator==(const Decision&) const = default;
    };
    // What one stored hand offers practice: whether it replayed cleanly, and if so seat 0's
    // decisions in it, in order.
    struct HandDecisions {
        bool replayed = false;
        std::vector<Decision> list;
        bool operator==(const HandDecisions&) const = default;
    };
    // Decisions after a replay of `loaded`; a record that fails to read or replay has none.
    static HandDecisions decisions_of(const LoadedRecord& loaded);
    // The decisions of each row of rows(), in the same order (a waiting file has none yet).
    const std::vector<HandDecisions>& decisions() const { return decisions_; }

    // The position of `file` in rows(), or −1.
    std::ptrdiff_t find(std::string_view file) const;

    // Whether the cache file differs from what this object would write.
    bool changed() const { return changed_; }
    // Writes the rows that are final to the cache file through the atomic writer, when the
    // folder exists and something changed. Reads this object only, so it may run on another
    // thread while this one is only read.
    std::error_code save() const;

    // The cache file's text for the rows that are final, and the parse of such a text: rows
    // with their file stamps, or nothing when anything in it fails its check (open also
    // refuses a cache that names a file twice).
    struct Stamp {
        std::int64_t size = -1; // −1: unknown, the file is read again
        std::int64_t mtime_ns = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Cached {
        HistorySummary row;
        HandDecisions decisions;
        Stamp stamp;
    };
    std::string text() const;
    static std::optional<std::vector<Cached>> parse(
        const std::string& text, std::int64_t utc_offset);

    // Listing and stamping a large folder takes longer than reading its cache, so a list can be
    // shown from the cache first and corrected once open has compared it with the folder:
    // read_cache reads and checks the cache file alone (nothing when it is missing or fails a
    // check, a file named twice included); from_cache gives its rows as they stood when it was
    // written, every one final, with nothing waiting and nothing to save; and open can take
    // what read_cache gave (or entries), instead of reading the file again.
    static std::optional<std::vector<Cached>> read_cache(
        const std::filesystem::path& hands_directory, std::int64_t utc_offset);
    static HandIndex from_cache(const std::filesystem::path& hands_directory,
        std::int64_t utc_offset, std::vector<Cached> cached);
    // The rows that are final with their stamps, as a cache of this index would hold them.
    std::vector<Cached> entries() const;
    static HandIndex open(const std::filesystem::path& hands_directory, std::int64_t utc_offset,
        std::optional<std::vector<Cached>> cached);
    // The same with the folder's names as History::files listed them just now, without error.
    static HandIndex open(const std::filesystem::path& hands_directory, std::int64_t utc_offset,
        std::optional<std::vector<Cached>> cached, std::vector<std::string> names);

private:
    std::filesystem::path directory_;
    std::int64_t utc_offset_ = 0;
    std::error_code listing_error_;
    bool cache_loaded_ = false;
    bool changed_ = false;
    std::vector<HistorySummary> rows_;
    std::vector<HandDecisions> decisions_;
    std::vector<Stamp> stamps_;
    std::vector<bool> final_;
    std::vector<std::size_t> pending_; // indices into rows_, newest first
    std::size_t next_ = 0; // where step goes on in pending_
    std::size_t read_ = 0; // entries of pending_ read so far

    static HandIndex open_listing(const std::filesystem::path& hands_directory,
        std::int64_t utc_offset, const std::function<std::optional<std::vector<Cached>>()>& load,
        std::vector<std::string>* listed = nullptr);
    // What reading the file of row `index` gives; touches nothing, so rows may be read side by
    // side.
    std::pair<HistorySummary, HandDecisions> read_row(std::size_t index) const;
    void keep(std::size_t index, std::pair<HistorySummary, HandDecisions> read);
    void read(std::size_t index);
};

} // namespace tallowick
