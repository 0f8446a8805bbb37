#pragma once

#include <QObject>
#include <filesystem>

#include "training/training_store.h"

namespace tallowick::app {

// The training profile of the per-user data folder, for the screens that practise, review and
// teach. Loaded once at start-up; a run that stores nothing keeps it in memory only. Screens
// change it through `store()` and then call `save()`, which tells the others it changed.
class TrainingStoreService : public QObject {
    Q_OBJECT

public:
    // `data_dir` empty, or `stored` false: the profile lives in memory only.
    TrainingStoreService(
        const std::filesystem::path& data_dir, bool stored, QObject* parent = nullptr);

    TrainingStore& store() { return store_; }
    const TrainingStore& store() const { return store_; }
    // Writes the profile; false when it could not be written (`store().error()` says why).
    bool save();
    // Takes a store that was changed (and saved) elsewhere, e.g. by an import on a worker.
    void replace(TrainingStore store);

signals:
    void changed();

private:
    TrainingStore store_;
};

} // namespace tallowick::app
