#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/data_location.h"
#include "base/file_read.h"
#include "base/json_util.h"
#include "strategy/strategy_text.h"

namespace tallowick {

// What the push/fold and the chart files have in common: a version, the position names of each
// table size 2..6 by acting order, and an object of tables.
struct TableFileHeader {
    std::string version;
    // Only the sizes whose names are a list of exactly that many texts.
    std::map<int, std::vector<std::string>> positions;
    const Json* tables = nullptr; // the "tables" object of the document, when it is one
};

// Nothing when the document is not a JSON object; `document` must outlive the header.
std::optional<TableFileHeader> read_table_file_header(const Json& document);

// Parses a file's text with `Tables::from_json`; nothing when the text is not JSON.
template <class Tables> std::optional<Tables> parse_table_file(std::string_view text)
{
    std::optional<Json> document = parse_json(text);
    if (!document)
        return std::nullopt;
    return Tables::from_json(std::move(*document));
}

// The position names of a table of `players` (2..6) by acting order, as the solvers write them;
// the same seat names the range model uses.
const std::vector<std::string>& position_names(int players);

// A finite number within bounds, read as a real.
std::optional<double> real_value(const Json& value, double low, double high);

// A solved table file shipped with the program, read from the data folder on first use and
// kept for the life of the process. While the file is missing or unreadable every call tries
// again. `Tables` parses the file's text (`static std::optional<Tables> parse(std::string_view)`)
// and keeps the parsed document (`const Json& document() const`). Safe to call from several
// threads.
template <class Tables> class SharedTableFile {
public:
    // The shipped files are a few megabytes; anything far larger is not ours.
    static constexpr std::size_t MAX_BYTES = 64 * 1024 * 1024;

    explicit SharedTableFile(std::string_view file_name)
        : file_name_(file_name)
        , dir_(program_data_dir())
    {
    }

    // Where the file is read from; forgets what was loaded.
    void set_dir(std::filesystem::path dir)
    {
        std::lock_guard lock(mutex_);
        dir_ = std::move(dir);
        tables_.reset();
    }

    std::filesystem::path dir() const
    {
        std::lock_guard lock(mutex_);
        return dir_;
    }

    std::shared_ptr<const Tables> tables()
    {
        std::lock_guard lock(mutex_);
        // An empty folder is an unknown one, never the working directory.
        if (!tables_ && !dir_.empty())
            if (auto text = read_whole_file(dir_ / file_name_, MAX_BYTES, FinalLink::Follow))
                if (auto parsed = Tables::parse(*text))
                    tables_ = std::make_shared<const Tables>(std::move(*parsed));
        return tables_;
    }

    // The parsed document, or an empty object while nothing is loaded. The reference stays
    // good until the next `set_dir`.
    const Json& document()
    {
        static const Json empty = Json::object();
        const std::shared_ptr<const Tables> t = tables();
        return t ? t->document() : empty;
    }

private:
    mutable std::mutex mutex_;
    std::string file_name_;
    std::filesystem::path dir_;
    std::shared_ptr<const Tables> tables_;
};

// The static face of a table file shipped with the program, for the class `Owner` that names it
// (`Owner::FILE_NAME`): one shared copy per process, read from the program's data folder unless
// another is set. Call `set_data_dir` at start-up, before any reference from `data()` is held.
template <class Tables, class Owner> class ShippedTables {
public:
    static void set_data_dir(std::filesystem::path dir) { file().set_dir(std::move(dir)); }
    static std::filesystem::path data_dir() { return file().dir(); }
    static std::shared_ptr<const Tables> tables() { return file().tables(); }
    // The parsed file, or an empty object when it is absent or not a JSON object.
    static const Json& data() { return file().document(); }

private:
    static SharedTableFile<Tables>& file()
    {
        static SharedTableFile<Tables> shared(Owner::FILE_NAME);
        return shared;
    }
};

} // namespace tallowick
