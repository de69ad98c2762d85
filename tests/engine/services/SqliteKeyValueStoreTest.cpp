#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>

#include <sqlite3.h>

#include "engine/backends/sqlite/SqliteKeyValueStore.h"
#include "support/EngineFixture.h"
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

TEST(SqliteKeyValueStoreTest, KeysAreDataNotSql) {
  auto store = SqliteKeyValueStore::OpenInMemory();
  const std::string nasty = "x'); DROP TABLE kv; --";
  store->SetInt(nasty, 5);
  store->SetInt("other", 6);
  EXPECT_EQ(store->GetInt(nasty, 0), 5);
  EXPECT_EQ(store->GetInt("other", 0), 6);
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
  const std::string garbage = "this is not a database, just some bytes\n" + std::string(5000, '\x7f');
  std::ofstream(file, std::ios::binary) << garbage;
  LogCapture log;

  auto store = SqliteKeyValueStore::Open(file);

  auto copies = CorruptCopies(dir.path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(ReadAll(copies[0]) == garbage) << "the moved file differs from the original";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, copies[0].string()));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_EQ(store->file(), file);
  EXPECT_EQ(store->GetInt("Gold", 0), 0);
  store->SetInt("Gold", 9);
  auto reopened = SqliteKeyValueStore::Open(file);
  EXPECT_EQ(reopened->GetInt("Gold", 0), 9);
  EXPECT_EQ(CorruptCopies(dir.path()).size(), 1u);
}

TEST(SqliteKeyValueStoreTest, ASecondCorruptFileInTheSameSecondGetsItsOwnName) {
  TempDir dir;
  auto file = dir / "prefs.sqlite3";
  LogCapture log;
  std::ofstream(file, std::ios::binary) << std::string(4096, 'a');
  SqliteKeyValueStore::Open(file).reset();
  std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(4096, 'b');
  SqliteKeyValueStore::Open(file).reset();
  auto copies = CorruptCopies(dir.path());
  ASSERT_EQ(copies.size(), 2u);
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
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv (name TEXT, payload BLOB); INSERT INTO kv VALUES ('a', 'b');", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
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
  auto blocker = dir / "blocker";
  std::ofstream(blocker) << "a file where a folder should be";
  LogCapture log;
  std::unique_ptr<SqliteKeyValueStore> store;
  {
    testing_support::ExpectErrors expected("");
    store = SqliteKeyValueStore::Open(blocker / "prefs.sqlite3");
  }
  EXPECT_TRUE(store->file().empty());
  store->SetInt("Gold", 3);
  EXPECT_EQ(store->GetInt("Gold", 0), 3);
}

}  // namespace
