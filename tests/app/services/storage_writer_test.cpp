// The stored hands and the table file written on the writer's own thread: every hand is kept,
// of the table file the newest state wins, results come back in order, a failure is reported,
// and nothing asked for is lost when the writer goes away.
#include <QTemporaryDir>
#include <QTest>
#include <atomic>

#include "app/services/storage_writer.h"
#include "records/history.h"

using tallowick::Json;
using tallowick::Session;
using tallowick::TableStorage;
using tallowick::app::StorageWriter;

namespace {

TableStorage::SessionWrite write_of(int n, const std::filesystem::path& directory)
{
    // The same number goes into the stamp and the content, so a result and the file on disk can
    // both be traced to one request. The prefix is six characters long, which the substr(6) below
    // relies on.
    return { "stamp-" + std::to_string(n), directory, Json { { "n", n } } };
}

int stored(const std::filesystem::path& directory)
{
    // A record without "n" gives -1, a number no test writes, so it cannot pass for a stored
    // state.
    return tallowick::History::read_record(directory / Session::FILE_NAME).record.value("n", -1);
}

} // namespace

// The tests share one order: submit requests, flush to wait for the writer's thread, then take the
// results and read the files. Reading before the flush would race with the writing.
class StorageWriterTest : public QObject {
    Q_OBJECT

private slots:
    void the_newest_table_file_is_written_and_reported()
    {
        QTemporaryDir dir;
        const std::filesystem::path path = dir.path().toStdString();
        // Atomic because the callback counts from the writer's side while the test reads it. It is
        // declared before the writer because the callback holds a reference to it and must not
        // outlive it.
        std::atomic<int> done = 0;
        StorageWriter writer([&done] { ++done; });
        for (int n = 1; n <= 50; ++n)
            writer.submit(write_of(n, path));
        writer.flush();
        QCOMPARE(stored(path), 50);
        const std::vector<StorageWriter::Result> results = writer.take_results();
        // The number of results is not fixed: a state overtaken by a newer one may never be
        // written, so 50 requests can give fewer results. Only the last one, stamp-50, is certain.
        QVERIFY(!results.empty());
        QCOMPARE(results.back().stamp, std::string("stamp-50"));
        QVERIFY(!results.back().error);
        // One callback for each result, however many requests were merged.
        QCOMPARE(done.load(), static_cast<int>(results.size()));
        // Oldest first: the stamps only grow.
        for (std::size_t i = 1; i < results.size(); ++i)
            QVERIFY(
                std::stoi(results[i].stamp.substr(6)) > std::stoi(results[i - 1].stamp.substr(6)));
        // Taking the results empties the list, so a second call finds nothing.
        QVERIFY(writer.take_results().empty());
    }

    void every_hand_is_written_before_a_later_table_file()
    {
        QTemporaryDir dir;
        const std::filesystem::path path = dir.path().toStdString();
        StorageWriter writer;
        // Each hand is followed by a table file, so the requests of both kinds alternate. Table
        // files may replace one another, but that must not drop or reorder the hands between them.
        for (int hand = 1; hand <= 5; ++hand) {
            // The "hands" folder does not exist yet; the writer has to create it for the five
            // files to be found.
            writer.submit(
                TableStorage::RecordWrite { "s", hand, tallowick::History::file_name("1-1", hand),
                    path / "hands", Json { { "hand", hand } } });
            writer.submit(write_of(hand, path));
        }
        writer.flush();
        QCOMPARE(tallowick::History::files(path / "hands").size(), std::size_t { 5 });
        QCOMPARE(stored(path), 5);
        std::vector<int> hands;
        for (const auto& result : writer.take_results()) {
            QVERIFY(!result.error);
            // Results of hands and table files come in one list. Only the hands are collected, as
            // the number of table results can vary.
            if (result.record)
                hands.push_back(result.hand);
        }
        QCOMPARE(hands, (std::vector<int> { 1, 2, 3, 4, 5 }));
    }

    void a_failed_write_is_reported()
    {
        QTemporaryDir dir;
        // A plain file where the folder should be.
        const std::filesystem::path blocked = std::filesystem::path(dir.path().toStdString()) / "f";
        // Opening for writing and closing at once leaves an empty file named "f".
        QFile file(QString::fromStdString(blocked.string()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        StorageWriter writer;
        // The folder "f/data" cannot be created because "f" is a file, so the write fails on any
        // platform without touching permissions.
        writer.submit(write_of(1, blocked / "data"));
        writer.flush();
        const auto results = writer.take_results();
        // A failure still gives its one result, so whoever waits for the request gets an answer.
        QCOMPARE(results.size(), std::size_t { 1 });
        QVERIFY(results.front().error);
    }

    void going_away_finishes_what_was_asked()
    {
        QTemporaryDir dir;
        const std::filesystem::path path = dir.path().toStdString();
        {
            // No flush here: the writer's destructor at the end of this block has to finish the
            // write before the file is read below.
            StorageWriter writer;
            writer.submit(write_of(7, path));
        }
        QCOMPARE(stored(path), 7);
    }
};

// Runs without an application object or event loop: the results are fetched by a call and not
// delivered through Qt events.
QTEST_APPLESS_MAIN(StorageWriterTest)
#include "storage_writer_test.moc"
