#pragma once
// The key-value store kept in one SQLite table: the saves of a player, in a file, or in memory
// for tests.
//
// File stores run in WAL mode with synchronous=NORMAL (a write costs microseconds and survives a
// crash of the process) and with the automatic checkpoint off, since it can stall a write for a
// frame. The journal is folded into the file and truncated when the store opens (a killed run
// leaves one behind), at Checkpoint() and when it closes. A connection that finds the file locked
// by another (a second instance of the game) waits for it instead of failing. Keys and values
// always travel as bound parameters. A transaction takes the write lock when it begins (waiting for
// another instance like any write), so its reads and writes never meet a lock half-way.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteKeyValueStore final : public KeyValueStore {
 public:
  static constexpr std::chrono::milliseconds kDefaultLockWait{5000};
  // What a journal that a checkpoint could not truncate (a reader was still on it) shrinks to when
  // writing starts over at its beginning.
  static constexpr std::int64_t kJournalSizeLimit = 64 * 1024;

  // Opens the store at `file`, creating its folder and the file as needed. A file that is not a
  // readable database (or not ours) is never written: it is renamed beside itself to
  // "<stem>-corrupt-<YYYYMMDD-HHMMSS><ext>", with its journal files, a warning names where it
  // went, and the store starts from defaults. A lock held by another connection is waited for, up
  // to `lockWait` per statement. When no file can be used at all (no permission, still locked
  // after the wait), an error is logged and the store runs in memory, so the game still starts.
  static std::unique_ptr<SqliteKeyValueStore> Open(const std::filesystem::path& file,
                                                   std::chrono::milliseconds lockWait = kDefaultLockWait);
  // A store in memory, gone when closed.
  static std::unique_ptr<SqliteKeyValueStore> OpenInMemory();

  ~SqliteKeyValueStore() override;
  SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
  SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

  // The file in use; empty when the store runs in memory.
  const std::filesystem::path& file() const { return _file; }

  int GetInt(std::string_view key, int defaultValue) const override;
  float GetFloat(std::string_view key, float defaultValue) const override;
  bool HasKey(std::string_view key) const override;
  StoredValue GetStored(std::string_view key) const override;
  // Writes a value of any kind, as an older build, a tool or a damaged file may have left it
  // (Other writes a blob). Not for the game, whose values go through SetInt and SetFloat.
  void SetStored(std::string_view key, const StoredValue& value);
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void DeleteKey(std::string_view key) override;
  void Checkpoint() override;

 protected:
  void BeginTransaction() override;
  void CommitTransaction() override;
  void RollbackTransaction() override;

 private:
  SqliteKeyValueStore() = default;
  enum class SetupResult { Ready, Unreadable, Failed };
  SetupResult Setup(const std::string& location, std::chrono::milliseconds lockWait);
  void Close();
  void Report(const char* what) const;  // logs a failed statement, a bounded number of times
  bool Execute(const char* sql, const char* what);

  sqlite3* _db = nullptr;
  sqlite3_stmt* _get = nullptr;
  sqlite3_stmt* _set = nullptr;
  sqlite3_stmt* _delete = nullptr;
  std::filesystem::path _file;
  mutable int _errorsReported = 0;
  bool _transactionOpen = false;  // BEGIN succeeded and neither COMMIT nor ROLLBACK has run
};

}  // namespace engine
