#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "base/json_util.h"
#include "training/training_store.h"

namespace tallowick {

// What an import did: `error`, or the number of history files it `added` and the attempt count
// of the merged profile.
struct ImportResult {
    std::string error;
    int added = 0;
    std::size_t attempts = 0;

    bool ok() const { return error.empty(); }
};

// Lets a caller on another thread follow and stop a long import or export. `report` is called
// on the thread that runs the operation with the hands handled so far and, once known, their
// number (0 before); `cancel` may be set from any thread and is looked at between hands. A
// cancelled operation changes nothing: export writes no file, import removes what it wrote.
struct BackupProgress {
    std::function<void(std::size_t done, std::size_t total)> report;
    std::atomic<bool> cancel { false };
};

// Moves a user's stored hands and whole training profile between devices as one JSON file.
//
// Import validates the whole file before it touches anything, merges it into the local data
// with local entries winning, writes the hands that are new as history files, and removes the
// files it wrote if any later step fails. It is also the way out of a damaged profile: the
// damaged file is copied aside before the merged profile replaces it.
struct TrainingBackup {
    static constexpr std::size_t MAX_BYTES = 64 * 1024 * 1024;
    static constexpr std::string_view FORMAT = "tallowick-training";
    static constexpr int VERSION = 1;
    // The most hands one import takes.
    static constexpr std::size_t MAX_HANDS = 5000;
    // The damaged profile's copy is the profile path with this and 32 hex digits of the SHA-256
    // of its bytes appended: one copy per distinct damaged content, however often it is tried.
    static constexpr std::string_view CORRUPT_SUFFIX = ".corrupt-";

    static constexpr std::string_view EXPORT_INVALID_HANDS
        = "存在无法校验的牌局，未导出；请先检查历史记录。";
    static constexpr std::string_view EXPORT_TOO_LARGE = "备份超过 64 MB，请暂时保留本机数据。";
    static constexpr std::string_view EXPORT_NO_PLACE = "无法写入所选位置。";
    static constexpr std::string_view EXPORT_WRITE_FAILED = "备份写入失败，请检查存储空间。";
    static constexpr std::string_view EXPORT_UNLISTED
        = "无法读取牌局文件夹，未导出；请检查存储权限。";
    static constexpr std::string_view EXPORT_CANCELLED = "已取消导出，未写入文件。";
    static constexpr std::string_view EXPORTED = "备份已导出。";

    static constexpr std::string_view IMPORT_UNREADABLE = "无法读取备份，或文件超过 64 MB。";
    static constexpr std::string_view IMPORT_UNSUPPORTED = "备份格式不受支持，未修改本机记录。";
    static constexpr std::string_view IMPORT_TOO_MANY_HANDS = "备份牌局数量超过本版导入上限。";
    static constexpr std::string_view IMPORT_INVALID_HAND = "备份中的牌局未通过规则校验，未导入。";
    static constexpr std::string_view IMPORT_INVALID_BRANCH = "练习分支未通过校验，未导入。";
    static constexpr std::string_view IMPORT_TOO_LARGE = "合并后的档案超过本版容量，未导入。";
    static constexpr std::string_view IMPORT_WRITE_FAILED = "存储写入失败，已撤回本次新增文件。";
    static constexpr std::string_view IMPORT_NO_COPY = "无法保留损坏档案的副本，尚未恢复。";
    static constexpr std::string_view IMPORT_UNLISTED = "无法读取本机牌局文件夹，未导入。";
    static constexpr std::string_view IMPORT_CANCELLED = "已取消导入，未修改本机记录。";
    // Shown after a successful import, with the number of hands added.
    static constexpr std::string_view IMPORTED = "已合并 {} 手牌局；已有同名记录保留。";

    // Writes every stored hand of `directory` (each validated by replay) and the store's profile
    // to `path`. Empty text on success, else the error to show. Nothing is written when the
    // folder cannot be listed, a hand fails to validate or the backup would be too large; the
    // file is replaced atomically, so a failed write leaves whatever was at `path` before. The
    // text is built one hand at a time, never as one document of every hand.
    static std::string export_file(const std::filesystem::path& path, const TrainingStore& store,
        const std::filesystem::path& directory, BackupProgress* progress = nullptr);

    // Validates the backup at `path` completely, merges it into the store and adds its new
    // hands to `directory`. Every refusal leaves the local data as it was. Each hand is checked
    // as the parser completes it and then kept only as its text, so the whole backup never
    // stands in memory as one document. A hand its history reader would refuse (larger than
    // History::MAX_BYTES) is refused like one that fails the rules.
    static ImportResult import_file(const std::filesystem::path& path, TrainingStore& store,
        const std::filesystem::path& directory, BackupProgress* progress = nullptr);

    // The local profile with the incoming one merged in: academy answers combined (the later
    // answer gives the review flag and date, either side's success counts, the larger try count
    // stays), marks, branches and decisions added only under new keys, attempts appended by new
    // identifier; the schema and the local practice set stay.
    static Json merge(const Json& local, const Json& incoming);

    // The Unix time of a record's `saved_at` read as local date and time, 0 when it is absent,
    // unreadable or before 1970.
    static std::int64_t saved_at_seconds(const Json& record);
};

} // namespace tallowick
