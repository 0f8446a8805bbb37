#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/json_util.h"
#include "base/rng.h"
#include "records/hand_index.h"

namespace tallowick {
class TrainingStore;
}

namespace tallowick::app {

// The practice questions that stored hands offer: the built-in sample hands, then seat 0's
// decisions in every stored hand as the summary cache (HandIndex) keeps them. Each visit opens
// the cache on a worker, which reads and replays only the hands that are new or changed, on
// several threads; then, in time slices from the room's frame update, the decisions of every row
// are taken. The refreshed cache is saved on a worker. A hand that fails to read or replay is
// skipped.
//
// Only what a question needs is kept per hand (its file, identifier and decisions), never the
// record itself: a question set reads its few records back when it is picked.
class PracticeScan {
public:
    // One decision of one scanned hand.
    struct Candidate {
        int source = 0;
        int point = 0;
        std::string topic;
        // The index of the topic's name in TrainingStore::TOPICS, or -1.
        int slot = -1;
    };
    // One hand that replayed cleanly: a stored file, or a sample hand kept in memory.
    struct Source {
        std::filesystem::path file;
        std::string id;
        Json record; // sample hands only
        bool fixture = false;
    };

    // Untried questions per topic handed to the store's choice; due and answered positions and
    // the sample hands always go in full.
    static constexpr int SHORTLIST_PER_TOPIC = 8;

    // Starts over on the sample hands and the files of `directory` (empty: the samples only).
    void begin(const std::filesystem::path& directory);
    PracticeScan() = default;
    PracticeScan(const PracticeScan&) = delete;
    PracticeScan& operator=(const PracticeScan&) = delete;
    // Tells a worker still reading to stop, and waits for it.
    ~PracticeScan();

    // Takes the decisions of rows until `budget_ms` have passed, once the worker is done.
    void step(double budget_ms);
    bool running() const { return running_; }
    int files_done() const;
    int files_total() const;

    const std::vector<Candidate>& candidates() const { return candidates_; }
    const std::vector<Source>& sources() const { return sources_; }
    // The candidate on the hand with `id` at `point`, or -1.
    int find(const std::string& id, std::int64_t point) const;
    // The record of a source: the sample in memory, or the file read again (empty on failure).
    Json record(int source) const;
    // The question {record, point, topic} of a candidate; empty when its file is gone.
    Json question(int candidate) const;

    // Today's questions on `topic` (every topic when empty), chosen by the store from a
    // shortlist of the candidates: every answered position, every sample, and a random handful
    // of the untried ones of each topic.
    Json pick(TrainingStore& store, const std::string& topic);

private:
    void add(Json record);
    void add(Source entry, const HandIndex::HandDecisions& decisions);
    void finish();

    std::filesystem::path directory_;
    // What the worker has read, and the flag that stops it between batches.
    std::shared_ptr<HandIndex::Progress> progress_;
    std::future<HandIndex> opening_;
    std::optional<HandIndex> index_;
    std::future<std::error_code> saving_;
    std::size_t row_ = 0; // the next row of the index whose decisions are taken
    int total_ = 0;
    bool running_ = false;
    std::vector<Source> sources_;
    std::vector<Candidate> candidates_;
    std::unordered_map<std::string, int> positions_;
    Rng rng_;
};

} // namespace tallowick::app
