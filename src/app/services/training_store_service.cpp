#include "app/services/training_store_service.h"

namespace tallowick::app {

TrainingStoreService::TrainingStoreService(
    const std::filesystem::path& data_dir, bool stored, QObject* parent)
    : QObject(parent)
    , store_(stored && !data_dir.empty() ? TrainingStore::profile_path(data_dir)
                                         : std::filesystem::path())
{
}

bool TrainingStoreService::save()
{
    const bool saved = store_.save();
    emit changed();
    return saved;
}

void TrainingStoreService::replace(TrainingStore store)
{
    store_ = std::move(store);
    emit changed();
}

} // namespace tallowick::app
