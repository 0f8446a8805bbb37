#include "app/screens/training/practice_scan.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <unordered_set>

#include "records/history.h"
#include "training/practice.h"
#include "training/training_store.h"

namespace tallowick::app {

namespace {

int topic_slot(std::string_view name)
{
    const auto& topics = TrainingStore::TOPICS;
    const auto it = std::find(topics.begin(), topics.end(), name);
    return it == topics.end() ? -1 : static_cast<int>(it - topics.begin());
}

} // namespace

PracticeScan::~PracticeScan()
{
    if (progress_)
        progress_->stop = true;
}

void PracticeScan::begin(const std::filesystem::path& directory)
{
    // A worker of an earlier visit stops at its next batch; waiting for it is then short.
    if (progress_)
        progress_->stop = true;
    opening_ = {};
    directory_ = directory;
    sources_.clear();
    candidates_.clear();
    positions_.clear();
    index_.reset();
    row_ = 0;
    total_ = 0;
    rng_ = Rng::from_entropy();
    for (Json& record : Practice::fixtures())
        add(std::move(record));
    running_ = !directory.empty();
    if (!running_)
        return;
    progress_ = std::make_shared<HandIndex::Progress>();
    opening_ = std::async(std::launch::async, [directory, progress = progress_] {
        HandIndex index = HandIndex::open(directory);
        index.finish_on_threads(*progress);
        return index;
    });
}

void PracticeScan::step(double budget_ms)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now()
        + std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double, std::milli>(budget_ms));
    if (!running_)
        return;
    if (opening_.valid()) {
        if (opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        index_ = opening_.get();
        total_ = static_cast<int>(index_->total());
        // Growing the lists and the position map by doubling would stall single frames.
        std::size_t decisions = candidates_.size();
        for (const HandIndex::HandDecisions& hand : index_->decisions())
            decisions += hand.list.size();
        sources_.reserve(sources_.size() + index_->total());
        candidates_.reserve(decisions);
        positions_.reserve(decisions);
    }
    // The worker read and replayed the new and changed files; every row's decisions are taken.
    constexpr std::size_t ROWS_PER_CHECK = 64;
    const std::vector<HistorySummary>& rows = index_->rows();
    const std::vector<HandIndex::HandDecisions>& decisions = index_->decisions();
    while (row_ < rows.size()) {
        if (Clock::now() >= end)
            return;
        for (const std::size_t last = std::min(rows.size(), row_ + ROWS_PER_CHECK); row_ < last;
             ++row_)
            if (decisions[row_].replayed)
                add({ directory_ / rows[row_].file, rows[row_].id, {}, false }, decisions[row_]);
    }
    finish();
}

void PracticeScan::finish()
{
    running_ = false;
    saving_ = std::async(std::launch::async, [index = std::move(*index_)] { return index.save(); });
    index_.reset();
}

int PracticeScan::files_done() const
{
    if (!running_ || index_)
        return total_;
    return progress_ ? static_cast<int>(progress_->done.load()) : 0;
}

int PracticeScan::files_total() const
{
    if (!running_ || index_)
        return total_;
    return progress_ ? static_cast<int>(progress_->total.load()) : 0;
}

void PracticeScan::add(Json record)
{
    LoadedRecord loaded { std::move(record), {} };
    const HandIndex::HandDecisions decisions = HandIndex::decisions_of(loaded);
    if (decisions.replayed)
        add({ {}, History::hand_id(loaded.record), std::move(loaded.record), true }, decisions);
}

void PracticeScan::add(Source entry, const HandIndex::HandDecisions& decisions)
{
    // The store's slot of each topic the cache names.
    static const std::array<int, HeroDecisions::TOPICS.size()> SLOTS = [] {
        std::array<int, HeroDecisions::TOPICS.size()> slots {};
        for (std::size_t i = 0; i < slots.size(); ++i)
            slots[i] = topic_slot(TrainingStore::topic_name(HeroDecisions::TOPICS[i]));
        return slots;
    }();
    const int source = static_cast<int>(sources_.size());
    for (const HandIndex::Decision& decision : decisions.list) {
        const auto topic = static_cast<std::size_t>(decision.topic);
        positions_.try_emplace(TrainingStore::position_key(entry.id, decision.point),
            static_cast<int>(candidates_.size()));
        candidates_.push_back(
            { source, decision.point, std::string(HeroDecisions::TOPICS[topic]), SLOTS[topic] });
    }
    sources_.push_back(std::move(entry));
}

int PracticeScan::find(const std::string& id, std::int64_t point) const
{
    const auto it = positions_.find(TrainingStore::position_key(id, point));
    return it == positions_.end() ? -1 : it->second;
}

Json PracticeScan::record(int source) const
{
    const Source& entry = sources_.at(static_cast<std::size_t>(source));
    if (entry.fixture)
        return entry.record;
    LoadedRecord loaded = History::read_record(entry.file);
    return loaded.ok() ? std::move(loaded.record) : Json();
}

Json PracticeScan::question(int candidate) const
{
    const Candidate& entry = candidates_.at(static_cast<std::size_t>(candidate));
    Json record = this->record(entry.source);
    if (record.is_null())
        return {};
    return { { "record", std::move(record) }, { "point", entry.point }, { "topic", entry.topic } };
}

Json PracticeScan::pick(TrainingStore& store, const std::string& topic)
{
    std::unordered_set<std::string> answered;
    const Json positions = store.positions();
    for (auto it = positions.begin(); it != positions.end(); ++it)
        answered.insert(it.key());
    // Reservoir samples of the untried questions, one per topic.
    constexpr std::size_t TOPICS = TrainingStore::TOPICS.size();
    std::array<std::vector<int>, TOPICS> fresh;
    std::array<int, TOPICS> seen {};
    std::vector<int> chosen;
    const int wanted = topic.empty() ? -1 : topic_slot(topic);
    if (!topic.empty() && wanted < 0)
        return Json::array();
    for (int index = 0; index < static_cast<int>(candidates_.size()); ++index) {
        const Candidate& entry = candidates_[static_cast<std::size_t>(index)];
        if (entry.slot < 0 || (wanted >= 0 && entry.slot != wanted))
            continue;
        const Source& source = sources_[static_cast<std::size_t>(entry.source)];
        if (source.fixture
            || (!answered.empty()
                && answered.contains(TrainingStore::position_key(source.id, entry.point)))) {
            chosen.push_back(index);
            continue;
        }
        const auto slot = static_cast<std::size_t>(entry.slot);
        std::vector<int>& sample = fresh[slot];
        const int count = ++seen[slot];
        if (sample.size() < SHORTLIST_PER_TOPIC) {
            sample.push_back(index);
        } else if (const auto at = rng_.integer(0, count - 1); at < SHORTLIST_PER_TOPIC) {
            sample[static_cast<std::size_t>(at)] = index;
        }
    }
    for (const std::vector<int>& sample : fresh)
        chosen.insert(chosen.end(), sample.begin(), sample.end());
    std::sort(chosen.begin(), chosen.end());
    // Each chosen hand is read once.
    Json shortlist = Json::array();
    int last_source = -1;
    Json record;
    for (const int index : chosen) {
        const Candidate& entry = candidates_[static_cast<std::size_t>(index)];
        if (entry.source != last_source) {
            record = this->record(entry.source);
            last_source = entry.source;
        }
        if (!record.is_null())
            shortlist.push_back(
                { { "record", record }, { "point", entry.point }, { "topic", entry.topic } });
    }
    return store.pick(shortlist, topic);
}

} // namespace tallowick::app
