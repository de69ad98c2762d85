/*
 * Tests the SQLite-backed key-value store, from plain typed reads and writes to what survives
 * crashes, locks and corrupt files. Durability is checked from outside the store: through second
 * connections, through the size of the write-ahead journal, and through forked children that exit
 * without closing anything. Where the file cannot be used, the store is expected to go on in
 * memory, which shows as an empty file() path. The transaction tests at the end check that grouped
 * writes reach other connections together or not at all.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <thread>

#include <sqlite3.h>

#include "engine/backends/sqlite/SqliteKeyValueStore.h"
#include "support/EngineFixture.h"
#include "support/KilledWrites.h"
#include "support/TempDir.h"

using engine::LogLevel;
using engine::SqliteKeyValueStore;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Size of the store's write-ahead journal; 0 when there is none.
std::uintmax_t JournalBytes(const std::filesystem::path& file) {
  std::error_code ec;
  // SQLite keeps the journal next to the database under the same name with -wal appended. The
  // error code overload makes a missing file an ordinary result instead of an exception.
  std::uintmax_t size = std::filesystem::file_size(file.string() + "-wal", ec);
  return ec ? 0 : size;
}

// A single-row commit appends at least one frame to the journal: a page (4 KiB by default) and its header.
constexpr std::uintmax_t kFrameBytes = 4096 + 24;

// Runs `body` in a forked child that ends with _exit, as a killed game would: nothing is closed,
// flushed or destroyed unless `body` does it. The child's exit code is `body`'s result, or 99 when
// it logged a warning or an error (printed to stderr). With `gate`, the child waits until every
// write end of that pipe is closed, so several children can be released at once.
pid_t Spawn(const std::function<int()>& body, const int* gate = nullptr) {
  // Buffered output would otherwise be copied into the child and printed twice.
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  // Static, so the sink can set it without capturing anything. Each child has its own copy after
  // the fork.
  static bool complained = false;
  engine::Log::SetSink([](LogLevel level, std::string_view text) {
    if (level == LogLevel::Info) return;
    complained = true;
    std::fprintf(stderr, "child %d [%s] %.*s\n", ::getpid(), engine::ToString(level), static_cast<int>(text.size()),
                 text.data());
  });
  // The child must first close its own copy of the write end, or the read below would never reach
  // the end of the pipe.
  if (gate) {
    ::close(gate[1]);
    char byte;
    // Nobody writes to the gate; read returns 0 once the last write end is closed, and that is the
    // release.
    while (::read(gate[0], &byte, 1) > 0) {}
  }
  int code = body();
  // _exit does not flush stdio, so messages from the body would be lost without this.
  std::fflush(nullptr);
  ::_exit(complained && code == 0 ? 99 : code);
}

// Waits for the child and folds its fate into one number: its exit code, 128 plus the signal
// number if a signal ended it, or -1 if the fork or the wait failed. A test that expects 0 thus
// catches all of these.
int ExitCode(pid_t pid) {
  int status = 0;
  if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Keys differ by run as well as by index, so writes from several runs or processes never overwrite
// each other.
std::string Key(int run, int i) { return "run" + std::to_string(run) + "-key" + std::to_string(i); }

// Lists the databases moved aside in the folder. The extension check leaves out companions such as
// a -wal file, and the order is unspecified, so callers must not rely on it.
std::vector<std::filesystem::path> CorruptCopies(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  for (auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("prefs-corrupt-") && entry.path().extension() == ".sqlite3")
      out.push_back(entry.path());
  return out;
}

TEST(SqliteKeyValueStoreTest, UnwrittenKeysReadTheirDefaults) {
  auto store = SqliteKeyValueStore::OpenInMemory();
  EXPECT_EQ(store->GetInt("Gold", 7), 7);
  EXPECT_FLOAT_EQ(store->GetFloat("Difficulty", 1.0f), 1.0f);
  EXPECT_FALSE(store->HasKey("Gold"));
}

TEST(SqliteKeyValueStoreTest, WritesAreVisibleAtOnceAndKeepTheirType) {
  auto store = SqliteKeyValueStore::OpenInMemory();
  // The smallest int checks that the sign and the full width survive storage.
  store->SetInt("Gold", std::numeric_limits<int>::min());
  store->SetFloat("Difficulty", 1.1f);
  EXPECT_EQ(store->GetInt("Gold", 0), std::numeric_limits<int>::min());
  EXPECT_EQ(store->GetFloat("Difficulty", 0.0f), 1.1f);  // exact: a float survives the round trip
  // A key read as the other type is not there for that type.
  EXPECT_EQ(store->GetInt("Difficulty", -5), -5);
  EXPECT_EQ(store->GetFloat("Gold", -5.0f), -5.0f);
  store->SetInt("Gold", 3);
  EXPECT_EQ(store->GetInt("Gold", 0), 3);
  store->DeleteKey("Gold");
  EXPECT_FALSE(store->HasKey("Gold"));
}

TEST(SqliteKeyValueStoreTest, TheStoredValueShowsTheKindWhateverWroteIt) {
  using engine::StoredValue;
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  auto store = SqliteKeyValueStore::Open(file);
  store->SetInt("Gold", -7);
  store->SetFloat("Difficulty", 1.1f);
  // Another program on the same file: an older build, a save editor.
  sqlite3* other = nullptr;
  // Writing behind the store's back, on a raw connection, plants kinds of value that SetInt and
  // SetFloat do not produce. 9200000000000000000 fits in 64 bits but not in an int.
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other,
                         "INSERT OR REPLACE INTO kv VALUES ('Wide', 9200000000000000000), ('Real', 9.2e18),"
                         " ('Text', '12 gold'), ('Blob', x'00ff'), ('Null', NULL)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  EXPECT_EQ(store->GetStored("Gold"), StoredValue::Integer(-7));
  // The float is stored widened to a double, so the expected value is 1.1f converted, not the
  // double 1.1.
  EXPECT_EQ(store->GetStored("Difficulty"), StoredValue::Real(static_cast<double>(1.1f)));
  EXPECT_EQ(store->GetStored("Wide"), StoredValue::Integer(9200000000000000000));
  EXPECT_EQ(store->GetStored("Real"), StoredValue::Real(9.2e18));
  EXPECT_EQ(store->GetStored("Text"), StoredValue::Text("12 gold"));
  EXPECT_EQ(store->GetStored("Blob"), StoredValue::Other());
  // A row holding NULL still exists and reads as Other, while a key without a row reads as
  // Missing.
  EXPECT_EQ(store->GetStored("Null"), StoredValue::Other());
  EXPECT_EQ(store->GetStored("Never"), StoredValue::Missing());
  // What the typed reads cannot hold they read as the default.
  EXPECT_EQ(store->GetInt("Wide", 5), 5);
  EXPECT_EQ(store->GetInt("Text", 5), 5);

  // The same kinds written through the store itself.
  for (const StoredValue& v :
       {StoredValue::Integer(-(std::int64_t{1} << 40)), StoredValue::Real(-0.25), StoredValue::Text(""),
        StoredValue::Text("x'); DROP TABLE kv; --"), StoredValue::Other()}) {
    // The same key takes each kind in turn, so this also checks that a value can replace one of
    // another kind. The text with a quote and SQL in it must come back unchanged.
    store->SetStored("Planted", v);
    EXPECT_EQ(store->GetStored("Planted"), v);
  }
  // Storing Missing removes the key.
  store->SetStored("Planted", StoredValue::Missing());
  EXPECT_FALSE(store->HasKey("Planted"));
}

TEST(SqliteKeyValueStoreTest, KeysAreDataNotSql) {
  auto store = SqliteKeyValueStore::OpenInMemory();
  const std::string nasty = "x'); DROP TABLE kv; --";
  store->SetInt(nasty, 5);
  store->SetInt("other", 6);
  EXPECT_EQ(store->GetInt(nasty, 0), 5);
  EXPECT_EQ(store->GetInt("other", 0), 6);
  // If the quote ended the string early, the key would have been stored as just x.
  EXPECT_FALSE(store->HasKey("x"));
}

TEST(SqliteKeyValueStoreTest, ValuesSurviveReopeningTheFile) {
  TempDir dir;
  auto file = dir / "nested" / "profile" / "prefs.sqlite3";  // folders that do not exist yet
  {
    auto store = SqliteKeyValueStore::Open(file);
    EXPECT_EQ(store->file(), file);
    store->SetInt("Stage", 4);
    store->SetFloat("Difficulty", 1.3f);
  }
  auto reopened = SqliteKeyValueStore::Open(file);
  EXPECT_EQ(reopened->GetInt("Stage", 1), 4);
  EXPECT_EQ(reopened->GetFloat("Difficulty", 1.0f), 1.3f);
}

TEST(SqliteKeyValueStoreTest, WritesReachTheFileWithoutClosingIt) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  auto writer = SqliteKeyValueStore::Open(file);
  writer->SetInt("Gold", 250);
  // A second connection stands in for the next run after a crash: nothing was closed or flushed.
  auto reader = SqliteKeyValueStore::Open(file);
  EXPECT_EQ(reader->GetInt("Gold", 0), 250);
}

TEST(SqliteKeyValueStoreTest, AFileThatIsNotADatabaseIsMovedAsideUntouched) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  // Longer than a 4 KiB page, so a partial copy or an overwritten first page would be noticed.
  const std::string garbage = "this is not a database, just some bytes\n" + std::string(5000, '\x7f');
  std::ofstream(file, std::ios::binary) << garbage;
  LogCapture log;

  auto store = SqliteKeyValueStore::Open(file);

  auto copies = CorruptCopies(dir.path());
  ASSERT_EQ(copies.size(), 1u);
  // Compared inside EXPECT_TRUE, so a failure does not print five kilobytes of bytes.
  EXPECT_TRUE(ReadAll(copies[0]) == garbage) << "the moved file differs from the original";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, copies[0].string()));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_EQ(store->file(), file);
  EXPECT_EQ(store->GetInt("Gold", 0), 0);
  store->SetInt("Gold", 9);
  // The replacement is a proper database: opening it again keeps the value and moves nothing aside
  // a second time.
  auto reopened = SqliteKeyValueStore::Open(file);
  EXPECT_EQ(reopened->GetInt("Gold", 0), 9);
  EXPECT_EQ(CorruptCopies(dir.path()).size(), 1u);
}

TEST(SqliteKeyValueStoreTest, ASecondCorruptFileInTheSameSecondGetsItsOwnName) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  LogCapture log;
  std::ofstream(file, std::ios::binary) << std::string(4096, 'a');
  // Closed at once, so the path can be overwritten with a second corrupt file. Different filler
  // bytes let the test tell the two copies apart.
  SqliteKeyValueStore::Open(file).reset();
  std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(4096, 'b');
  SqliteKeyValueStore::Open(file).reset();
  auto copies = CorruptCopies(dir.path());
  ASSERT_EQ(copies.size(), 2u);
  // The listing has no fixed order, so the copies are only required to differ: had one replaced
  // the other, there would not be two with different contents.
  EXPECT_TRUE(ReadAll(copies[0]) != ReadAll(copies[1]));
}

TEST(SqliteKeyValueStoreTest, AnEmptyFileIsAFreshDatabase) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  std::ofstream{file};
  LogCapture log;
  auto store = SqliteKeyValueStore::Open(file);
  store->SetInt("Gold", 1);
  EXPECT_EQ(store->GetInt("Gold", 0), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  EXPECT_TRUE(CorruptCopies(dir.path()).empty());
}

TEST(SqliteKeyValueStoreTest, ADatabaseWithAnotherTableLayoutIsMovedAside) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // A valid SQLite database whose kv table lacks the key and value columns, so opening it succeeds
  // and only the layout is wrong.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv (name TEXT, payload BLOB); INSERT INTO kv VALUES ('a', 'b');", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  // Closed before reading, so the bytes kept for comparison are the finished file.
  sqlite3_close(db);
  std::string before = ReadAll(file);
  LogCapture log;
  auto store = SqliteKeyValueStore::Open(file);
  auto copies = CorruptCopies(dir.path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(ReadAll(copies[0]) == before) << "the moved file differs from the original";
  store->SetInt("Gold", 2);
  EXPECT_EQ(store->GetInt("Gold", 0), 2);
}

TEST(SqliteKeyValueStoreTest, AnUnusableFolderFallsBackToMemoryWithAnError) {
  TempDir dir;
  // A regular file stands where the save folder should be, so creating that folder must fail even
  // for a user with full permissions.
  auto blocker = dir / "blocker";
  std::ofstream(blocker) << "a file where a folder should be";
  LogCapture log;
  std::unique_ptr<SqliteKeyValueStore> store;
  {
    testing_support::ExpectErrors expected("Could not create the save folder " + blocker.string() + ": ");
    store = SqliteKeyValueStore::Open(blocker / "prefs.sqlite3");
    EXPECT_EQ(expected.seen(), 1u);
  }
  // An empty path marks a store that lives in memory only; it still has to accept reads and
  // writes.
  EXPECT_TRUE(store->file().empty());
  store->SetInt("Gold", 3);
  EXPECT_EQ(store->GetInt("Gold", 0), 3);
}

TEST(SqliteKeyValueStoreTest, ACheckpointEmptiesTheJournal) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  auto store = SqliteKeyValueStore::Open(file);
  constexpr int kWrites = 10000;
  // Each SetInt outside a transaction is a commit of its own, so 10000 writes leave at least 10000
  // frames, about 41 MB. SQLite's default automatic checkpoint, at 1000 pages, would keep the
  // journal far smaller.
  for (int i = 0; i < kWrites; ++i) store->SetInt(Key(0, i), i);
  // Every write is a frame of its own: nothing checkpointed behind the game's back.
  ASSERT_GE(JournalBytes(file), kWrites * kFrameBytes);

  store->Checkpoint();

  EXPECT_EQ(JournalBytes(file), 0u);
  // A fresh connection finds the values although the journal is empty, so they are in the database
  // file itself. The step of 997 samples 11 keys across the whole range.
  auto other = SqliteKeyValueStore::Open(file);
  for (int i = 0; i < kWrites; i += 997) EXPECT_EQ(other->GetInt(Key(0, i), -1), i);
}

TEST(SqliteKeyValueStoreTest, ClosingEmptiesTheJournalWhileAnotherConnectionStaysOpen) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  // SQLite cleans up the journal by itself only when the last connection closes. With this one
  // still open, the closing store has to empty it on its own.
  auto stays = SqliteKeyValueStore::Open(file);
  {
    auto closes = SqliteKeyValueStore::Open(file);
    for (int i = 0; i < 1000; ++i) closes->SetInt(Key(0, i), i);
    ASSERT_GE(JournalBytes(file), 1000 * kFrameBytes);
  }
  EXPECT_EQ(JournalBytes(file), 0u);
  EXPECT_EQ(stays->GetInt(Key(0, 999), -1), 999);
}

TEST(SqliteKeyValueStoreTest, TheJournalOfKilledRunsIsFoldedInAtTheNextOpen) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  constexpr int kRuns = 3;
  constexpr int kWrites = 1000;
  for (int run = 0; run < kRuns; ++run) {
    pid_t child = Spawn([&] {
      // Released from its smart pointer, so no destructor runs and the journal is left as a crash
      // would leave it.
      auto* store = SqliteKeyValueStore::Open(file).release();  // never closed: the process dies
      if (store->file().empty()) return 2;
      for (int i = 0; i < kWrites; ++i) store->SetInt(Key(run, i), run * kWrites + i);
      return 0;
    });
    ASSERT_EQ(ExitCode(child), 0) << "run " << run;
    // Each run starts from an empty journal, so what it leaves is its own writes only.
    EXPECT_GE(JournalBytes(file), kWrites * kFrameBytes) << "run " << run;
    // Had the earlier journal not been folded in, the second run would leave the frames of both
    // runs, at least 2000, and break the upper bound.
    EXPECT_LT(JournalBytes(file), 2 * kWrites * kFrameBytes) << "run " << run;
  }

  auto store = SqliteKeyValueStore::Open(file);

  // Opening alone must empty what the last run left, before a read or write is made.
  EXPECT_EQ(JournalBytes(file), 0u);
  for (int run = 0; run < kRuns; ++run)
    for (int i = 0; i < kWrites; ++i) ASSERT_EQ(store->GetInt(Key(run, i), -1), run * kWrites + i) << Key(run, i);
}

TEST(SqliteKeyValueStoreTest, ProcessesOpeningANewFileAtOnceKeepEveryWrite) {
  constexpr int kProcesses = 4;
  constexpr int kWrites = 200;
  for (int round = 0; round < 3; ++round) {
    TempDir dir;
    auto file = dir / "prefs.sqlite3";
    // The children block on this pipe until the parent closes its write end, so they race to
    // create the same new file instead of opening it one after another.
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    // The index p is captured by value, while the rest can be captured by reference because the
    // fork gives each child its own copy of the variables.
    for (int p = 0; p < kProcesses; ++p)
      children.push_back(Spawn(
          [&, p] {
            auto store = SqliteKeyValueStore::Open(file);
            if (store->file().empty()) return 2;  // fell back to memory
            for (int i = 0; i < kWrites; ++i) store->SetInt(Key(p, i), p * kWrites + i);
            store->Checkpoint();
            return 0;
          },
          gate));
    ::close(gate[0]);
    ::close(gate[1]);  // releases them all at once
    for (int p = 0; p < kProcesses; ++p) EXPECT_EQ(ExitCode(children[p]), 0) << "round " << round << ", process " << p;

    auto store = SqliteKeyValueStore::Open(file);
    int missing = 0;
    // The comparison yields 1 for a key that is absent or holds the wrong value. Process 2 writes
    // 400 to 599, for example, so a value from another process would be noticed too.
    for (int p = 0; p < kProcesses; ++p)
      for (int i = 0; i < kWrites; ++i) missing += store->GetInt(Key(p, i), -1) != p * kWrites + i;
    EXPECT_EQ(missing, 0) << "round " << round;
  }
}

TEST(SqliteKeyValueStoreTest, TheStoreWaitsForALockAnotherProcessReleasesInTime) {
  struct Case {
    const char* name;
    bool storeOpensFirst;  // so the file is in WAL mode before the lock is taken
    const char* lock;      // taken by the other process, which holds it for a while
  };
  const Case cases[] = {
      // In rollback mode an exclusive writer keeps even readers out, so the open itself waits.
      {"rollback writer at open", false, "CREATE TABLE other (x); BEGIN EXCLUSIVE; INSERT INTO other VALUES (1);"},
      {"WAL writer at a write", true, "BEGIN IMMEDIATE; INSERT INTO kv (key, value) VALUES ('Wave', 2);"},
  };
  for (const Case& c : cases) {
    // Both cases end the same way: the store must outwait the lock, stay on the file and keep its
    // write.
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto file = dir / "prefs.sqlite3";
    std::unique_ptr<SqliteKeyValueStore> store;
    if (c.storeOpensFirst) store = SqliteKeyValueStore::Open(file);
    // The holder sends one byte through this pipe once it has its lock, so the store does not
    // start before the lock is in place.
    int locked[2];
    ASSERT_EQ(::pipe(locked), 0);
    pid_t holder = Spawn([&] {
      ::close(locked[0]);
      sqlite3* db = nullptr;
      if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return 2;
      if (sqlite3_exec(db, c.lock, nullptr, nullptr, nullptr) != SQLITE_OK) return 3;
      char byte = 1;
      if (::write(locked[1], &byte, 1) != 1) return 4;
      // Long enough for the parent to run into the lock, and short enough for the store's default
      // wait to outlast it.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 5;
    });
    ::close(locked[1]);
    // The parent's write end is closed by now, so if the holder exits early the read returns 0
    // instead of waiting forever.
    char byte = 0;
    ASSERT_EQ(::read(locked[0], &byte, 1), 1) << "the other process did not take its lock";
    ::close(locked[0]);

    // In the rollback case the open itself meets the lock. In the WAL case the store is already
    // open and the SetInt below is what waits.
    if (!store) store = SqliteKeyValueStore::Open(file);
    EXPECT_FALSE(store->file().empty());
    store->SetInt("Gold", 12);

    EXPECT_EQ(ExitCode(holder), 0);
    // Closed first, so the check reads what reached the file and not the state of this connection.
    store.reset();
    EXPECT_EQ(SqliteKeyValueStore::Open(file)->GetInt("Gold", 0), 12);
  }
}

TEST(SqliteKeyValueStoreTest, ALockHeldPastTheWaitFallsBackToMemoryWithAnError) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  // The lock is held in this same process and is not released until after the store has given up.
  ASSERT_EQ(sqlite3_exec(holder, "CREATE TABLE other (x); BEGIN EXCLUSIVE; INSERT INTO other VALUES (1);", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  constexpr std::chrono::milliseconds kWait{100};
  std::unique_ptr<SqliteKeyValueStore> store;
  auto start = std::chrono::steady_clock::now();
  {
    testing_support::ExpectErrors expected("progress is kept in memory only");
    store = SqliteKeyValueStore::Open(file, kWait);
  }
  // Shows that the store waited the full time before falling back, instead of giving up on the
  // first refusal.
  EXPECT_GE(std::chrono::steady_clock::now() - start, kWait);
  EXPECT_TRUE(store->file().empty());
  store->SetInt("Gold", 3);
  EXPECT_EQ(store->GetInt("Gold", 0), 3);
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_TRUE(CorruptCopies(dir.path()).empty()) << "a locked save is not a corrupt one";
}

TEST(SqliteKeyValueStoreTest, AJournalAReaderKeptFromTruncatingShrinksAtTheNextWrite) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  // The short wait limits how long the store is held up by the reader further down.
  auto store = SqliteKeyValueStore::Open(file, std::chrono::milliseconds(50));
  for (int i = 0; i < 1000; ++i) store->SetInt(Key(0, i), i);
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &reader), SQLITE_OK);
  // BEGIN alone takes no lock in SQLite; the SELECT starts the read and holds its snapshot until
  // the COMMIT.
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM kv;", nullptr, nullptr, nullptr), SQLITE_OK);
  store->Checkpoint();  // folds every frame in, but cannot truncate under the reader
  ASSERT_GE(JournalBytes(file), 1000 * kFrameBytes);
  sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(reader);

  // With the reader gone and every frame already folded in, this write can start the journal over
  // from the beginning, and the file is cut down to the size limit.
  store->SetInt("Gold", 1);

  EXPECT_LE(JournalBytes(file), SqliteKeyValueStore::kJournalSizeLimit);
  EXPECT_EQ(store->GetInt(Key(0, 999), -1), 999);
}

// ---- Transactions ----------------------------------------------------------------------------

using Transaction = engine::KeyValueStore::Transaction;

TEST(SqliteKeyValueStoreTest, ATransactionsWritesAreReadInsideItAndReachOtherConnectionsTogetherAtItsEnd) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  auto store = SqliteKeyValueStore::Open(file);
  // A committed old value, so the other connection has something to read while the transaction is
  // open.
  store->SetInt("Stage", 1);
  auto other = SqliteKeyValueStore::Open(file);
  {
    Transaction save(*store);
    EXPECT_TRUE(store->inTransaction());
    store->SetInt("Stage", 2);
    store->SetFloat("Difficulty", 1.3f);
    EXPECT_EQ(store->GetInt("Stage", 0), 2);
    EXPECT_FLOAT_EQ(store->GetFloat("Difficulty", 0.0f), 1.3f);
    // The same key reads as 2 through the store and as 1 through the other connection until the
    // scope ends.
    EXPECT_EQ(other->GetInt("Stage", 0), 1);
    EXPECT_FALSE(other->HasKey("Difficulty"));
  }
  EXPECT_FALSE(store->inTransaction());
  EXPECT_EQ(other->GetInt("Stage", 0), 2);
  EXPECT_FLOAT_EQ(other->GetFloat("Difficulty", 0.0f), 1.3f);
}

TEST(SqliteKeyValueStoreTest, AnInnerTransactionJoinsTheOutermostWhichCommitsAtItsEnd) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  auto store = SqliteKeyValueStore::Open(file);
  auto other = SqliteKeyValueStore::Open(file);
  {
    Transaction outer(*store);
    {
      Transaction inner(*store);
      store->SetInt("Wave", 2);
    }
    EXPECT_TRUE(store->inTransaction());
    // Leaving the inner scope must neither commit nor end the transaction; only the outermost
    // scope does that.
    EXPECT_FALSE(other->HasKey("Wave")) << "the inner scope committed on its own";
    store->SetInt("WaveIndex", 1);
  }
  EXPECT_EQ(other->GetInt("Wave", 0), 2);
  EXPECT_EQ(other->GetInt("WaveIndex", 0), 1);
}

TEST(SqliteKeyValueStoreTest, AnExceptionThroughAnyScopeUndoesTheWholeTransactionInAFileAndInMemory) {
  TempDir dir;
  for (bool inMemory : {false, true}) {
    SCOPED_TRACE(inMemory ? "in memory" : "in a file");
    auto store = inMemory ? SqliteKeyValueStore::OpenInMemory() : SqliteKeyValueStore::Open(dir / "prefs.sqlite3");
    // Committed before the transaction, so this is the value the rollback has to bring back.
    store->SetInt("Gold", 120);
    try {
      Transaction outer(*store);
      store->SetInt("Gold", 0);
      // The exception is caught inside the outer scope, which then ends normally. The inner
      // failure must still doom the whole transaction, or the Gold of 0 would be committed without
      // the purchase.
      try {
        Transaction inner(*store);
        store->SetInt("AntCountLevel", 2);
        throw std::runtime_error("the purchase failed half-way");
      } catch (const std::runtime_error&) {}
      // Written after the inner scope has failed, and still undone with the rest.
      store->SetInt("LoseCounter", 1);
    } catch (...) {
      // Ending a doomed transaction rolls it back quietly; the outer scope must not throw on its
      // way out.
      ADD_FAILURE() << "the outer scope threw";
    }
    EXPECT_EQ(store->GetInt("Gold", -1), 120);
    EXPECT_FALSE(store->HasKey("AntCountLevel"));
    EXPECT_FALSE(store->HasKey("LoseCounter"));
    // The store goes on writing one value at a time.
    store->SetInt("Gold", 5);
    EXPECT_EQ(store->GetInt("Gold", -1), 5);
  }
}

TEST(SqliteKeyValueStoreTest, ACheckpointInsideATransactionWaitsForItsEnd) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  auto store = SqliteKeyValueStore::Open(file);
  {
    Transaction save(*store);
    for (int i = 0; i < 100; ++i) store->SetInt(Key(0, i), i);
    // Has no effect on the journal here, because the writes are not committed yet. The bytes found
    // after the scope show that the commit does not make up for it, so a further call is needed.
    store->Checkpoint();
  }
  EXPECT_GT(JournalBytes(file), 0u);
  store->Checkpoint();
  EXPECT_EQ(JournalBytes(file), 0u);
  EXPECT_EQ(SqliteKeyValueStore::Open(file)->GetInt(Key(0, 99), -1), 99);
}

TEST(SqliteKeyValueStoreTest, AProcessKilledAtAnyWriteOfATransactionKeepsEveryValueOrNone) {
  TempDir dir;
  constexpr int kKeys = 300;  // more than a page's worth, so the commit writes several frames
  int killed = 0;
  // Each round kills the child one write later than the round before, until a child gets through
  // the whole transaction; 100 is only a ceiling.
  for (int n = 1; n <= 100; ++n) {
    // A new file for each round, so the leftovers of one kill cannot affect the next.
    auto file = dir / ("prefs-" + std::to_string(n) + ".sqlite3");
    testing_support::KilledChild end = testing_support::RunKilledAtWrite(n, [&](const std::function<void()>& arm) {
      auto* store = SqliteKeyValueStore::Open(file).release();  // never closed: the process dies
      // The zeros are committed before arm is called, so that kills fall within the transaction
      // and every key already has an old value.
      for (int i = 0; i < kKeys; ++i) store->SetInt(Key(0, i), 0);
      arm();
      Transaction save(*store);
      for (int i = 0; i < kKeys; ++i) store->SetInt(Key(0, i), 1);
      // The transaction commits when its scope ends at this return, so the commit's own writes are
      // among the points where the child can be killed.
      return 0;
    });
    auto store = SqliteKeyValueStore::Open(file);
    // The sum is 0 if the transaction left nothing and 300 if it was kept whole. A lost key would
    // add -1, and a partial commit would land in between.
    int ones = 0;
    for (int i = 0; i < kKeys; ++i) ones += store->GetInt(Key(0, i), -1);
    // The child finished before reaching write n, so all its writes have been tried and the values
    // must all be there.
    if (!end.killed) {
      ASSERT_EQ(end.exitCode, 0);
      EXPECT_EQ(ones, kKeys);
      break;
    }
    ++killed;
    EXPECT_TRUE(ones == 0 || ones == kKeys) << "killed at write " << n << ": " << ones << " of " << kKeys << " written";
  }
  // Guards against a test that passes without testing anything: at least three different points
  // must really have been hit.
  EXPECT_GT(killed, 2);
}

}  // namespace
