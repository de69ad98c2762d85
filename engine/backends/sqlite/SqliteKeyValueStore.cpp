#include "SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <cstdint>
#include <ctime>
#include <limits>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kMaxErrorsReported = 8;

bool IsUnreadable(int rc) {
  int primary = rc & 0xff;
  // SQLITE_ERROR here means a schema that is not ours (a table with other columns).
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// "<stem>-corrupt-<stamp><ext>" beside the file, with a counter when that name is taken.
std::filesystem::path AsideName(const std::filesystem::path& file) {
  std::string base = file.stem().string() + "-corrupt-" + Timestamp();
  std::string ext = file.extension().string();
  std::filesystem::path candidate = file.parent_path() / (base + ext);
  for (int n = 2; std::filesystem::exists(candidate); ++n)
    candidate = file.parent_path() / (base + "-" + std::to_string(n) + ext);
  return candidate;
}

bool MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo) {
  std::error_code ec;
  movedTo = AsideName(file);
  std::filesystem::rename(file, movedTo, ec);
  if (ec) {
    Log::Error("Could not move the unreadable save " + file.string() + " aside: " + ec.message());
    return false;
  }
  // The journals belong to the old file; a fresh database must not pick them up.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = file.string() + suffix;
    if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, movedTo.string() + suffix, ec);
  }
  return true;
}

}  // namespace

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::OpenInMemory() {
  std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore());
  if (store->Setup(":memory:", kDefaultLockWait) != SetupResult::Ready)
    Log::Error("Could not create an in-memory key-value store");
  return store;
}

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const std::filesystem::path& file,
                                                               std::chrono::milliseconds lockWait) {
  std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore());
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    Log::Error("Could not create the save folder " + file.parent_path().string() + ": " + ec.message() +
               "; progress is kept in memory only");
    store->Setup(":memory:", lockWait);
    return store;
  }
  SetupResult result = store->Setup(file.string(), lockWait);
  if (result == SetupResult::Unreadable) {
    store->Close();
    std::filesystem::path movedTo;
    if (MoveAside(file, movedTo)) {
      Log::Warning("The save " + file.string() + " is not a readable database; it was moved to " + movedTo.string() +
                   " and the game starts from defaults");
      result = store->Setup(file.string(), lockWait);
    } else {
      result = SetupResult::Failed;
    }
  }
  if (result == SetupResult::Ready) {
    store->_file = file;
    store->Checkpoint();  // a run that was killed left its journal behind
    return store;
  }
  store->Close();
  Log::Error("Could not open the save " + file.string() + "; progress is kept in memory only");
  store->Setup(":memory:", lockWait);
  return store;
}

SqliteKeyValueStore::~SqliteKeyValueStore() { Close(); }

SqliteKeyValueStore::SetupResult SqliteKeyValueStore::Setup(const std::string& location,
                                                            std::chrono::milliseconds lockWait) {
  int rc = sqlite3_open_v2(location.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return IsUnreadable(rc) ? SetupResult::Unreadable : SetupResult::Failed;
  // Before anything touches the file: every statement, the first read and the switch to WAL
  // included, can meet another instance's lock.
  sqlite3_busy_timeout(_db, static_cast<int>(lockWait.count()));

  // A file that is not a database only shows it on the first read.
  bool healthy = false;
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
      auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      healthy = text && std::string_view(text) == "ok";
      rc = healthy ? SQLITE_OK : SQLITE_CORRUPT;
    }
  }
  sqlite3_finalize(check);
  if (!healthy) return IsUnreadable(rc) ? SetupResult::Unreadable : SetupResult::Failed;

  // Someone else's table under our name is checked before anything is written to the file.
  sqlite3_stmt* shape = nullptr;
  rc = sqlite3_prepare_v2(_db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'kv'", -1, &shape, nullptr);
  bool exists = rc == SQLITE_OK && sqlite3_step(shape) == SQLITE_ROW;
  sqlite3_finalize(shape);
  if (rc != SQLITE_OK) return IsUnreadable(rc) ? SetupResult::Unreadable : SetupResult::Failed;
  if (exists) {
    rc = sqlite3_prepare_v2(_db, "SELECT key, value FROM kv LIMIT 0", -1, &shape, nullptr);
    sqlite3_finalize(shape);
    if (rc != SQLITE_OK) return IsUnreadable(rc) ? SetupResult::Unreadable : SetupResult::Failed;
  }

  // The switch reads the file header and then writes it. SQLite never waits for a lock that a
  // reader wants to upgrade (two such waits would deadlock), so on a new file that another
  // instance is setting up at the same moment the switch is retried for as long as the wait lasts.
  auto giveUp = std::chrono::steady_clock::now() + lockWait;
  while (((rc = sqlite3_exec(_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) & 0xff) == SQLITE_BUSY &&
         std::chrono::steady_clock::now() < giveUp)
    sqlite3_sleep(1);
  if (rc != SQLITE_OK) return IsUnreadable(rc) ? SetupResult::Unreadable : SetupResult::Failed;

  const std::string setup =
      "PRAGMA synchronous=NORMAL;"
      "PRAGMA wal_autocheckpoint=0;"
      "PRAGMA journal_size_limit=" +
      std::to_string(kJournalSizeLimit) +
      ";"
      "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
  rc = sqlite3_exec(_db, setup.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return IsUnreadable(rc) ? SetupResult::Unreadable : SetupResult::Failed;

  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&_get, "SELECT value FROM kv WHERE key = ?1"},
      {&_set, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)"},
      {&_delete, "DELETE FROM kv WHERE key = ?1"},
  };
  for (auto& s : statements) {
    rc = sqlite3_prepare_v3(_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    if (rc != SQLITE_OK) return IsUnreadable(rc) ? SetupResult::Unreadable : SetupResult::Failed;
  }
  return SetupResult::Ready;
}

void SqliteKeyValueStore::Close() {
  // sqlite3_close folds the journal in only when it closes the file's last connection.
  Checkpoint();
  for (sqlite3_stmt** s : {&_get, &_set, &_delete}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (_db) sqlite3_close(_db);
  _db = nullptr;
}

void SqliteKeyValueStore::Report(const char* what) const {
  if (_errorsReported >= kMaxErrorsReported) return;
  ++_errorsReported;
  std::string where = _file.empty() ? std::string("the in-memory store") : _file.string();
  Log::Error(std::string("Key-value store: ") + what + " failed in " + where + ": " +
             (_db ? sqlite3_errmsg(_db) : "not open"));
}

int SqliteKeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  if (!_get) return defaultValue;
  sqlite3_reset(_get);
  sqlite3_bind_text(_get, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int result = defaultValue;
  int rc = sqlite3_step(_get);
  if (rc == SQLITE_ROW) {
    if (sqlite3_column_type(_get, 0) == SQLITE_INTEGER) {
      sqlite3_int64 v = sqlite3_column_int64(_get, 0);
      if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) result = static_cast<int>(v);
    }
  } else if (rc != SQLITE_DONE) {
    Report("a read");
  }
  sqlite3_reset(_get);
  return result;
}

float SqliteKeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  if (!_get) return defaultValue;
  sqlite3_reset(_get);
  sqlite3_bind_text(_get, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  float result = defaultValue;
  int rc = sqlite3_step(_get);
  if (rc == SQLITE_ROW) {
    if (sqlite3_column_type(_get, 0) == SQLITE_FLOAT) result = static_cast<float>(sqlite3_column_double(_get, 0));
  } else if (rc != SQLITE_DONE) {
    Report("a read");
  }
  sqlite3_reset(_get);
  return result;
}

bool SqliteKeyValueStore::HasKey(std::string_view key) const {
  if (!_get) return false;
  sqlite3_reset(_get);
  sqlite3_bind_text(_get, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(_get);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Report("a read");
  sqlite3_reset(_get);
  return rc == SQLITE_ROW;
}

StoredValue SqliteKeyValueStore::GetStored(std::string_view key) const {
  if (!_get) return StoredValue::Missing();
  sqlite3_reset(_get);
  sqlite3_bind_text(_get, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  StoredValue result;
  int rc = sqlite3_step(_get);
  if (rc == SQLITE_ROW) {
    switch (sqlite3_column_type(_get, 0)) {
      case SQLITE_INTEGER: result = StoredValue::Integer(sqlite3_column_int64(_get, 0)); break;
      case SQLITE_FLOAT: result = StoredValue::Real(sqlite3_column_double(_get, 0)); break;
      case SQLITE_TEXT: {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_get, 0));
        result =
            StoredValue::Text(std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(_get, 0))));
        break;
      }
      default: result = StoredValue::Other(); break;  // a blob or NULL
    }
  } else if (rc != SQLITE_DONE) {
    Report("a read");
  }
  sqlite3_reset(_get);
  return result;
}

void SqliteKeyValueStore::SetStored(std::string_view key, const StoredValue& value) {
  if (!_set) return;
  sqlite3_reset(_set);
  sqlite3_bind_text(_set, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  switch (value.kind) {
    case StoredValue::Kind::Integer: sqlite3_bind_int64(_set, 2, value.integer); break;
    case StoredValue::Kind::Real: sqlite3_bind_double(_set, 2, value.real); break;
    case StoredValue::Kind::Text:
      sqlite3_bind_text(_set, 2, value.text.data(), static_cast<int>(value.text.size()), SQLITE_TRANSIENT);
      break;
    case StoredValue::Kind::Other: sqlite3_bind_zeroblob(_set, 2, 1); break;
    case StoredValue::Kind::Missing:
      sqlite3_reset(_set);
      DeleteKey(key);
      return;
  }
  if (sqlite3_step(_set) != SQLITE_DONE) Report("a write");
  sqlite3_reset(_set);
}

void SqliteKeyValueStore::SetInt(std::string_view key, int value) {
  if (!_set) return;
  sqlite3_reset(_set);
  sqlite3_bind_text(_set, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(_set, 2, value);
  if (sqlite3_step(_set) != SQLITE_DONE) Report("a write");
  sqlite3_reset(_set);
}

void SqliteKeyValueStore::SetFloat(std::string_view key, float value) {
  if (!_set) return;
  sqlite3_reset(_set);
  sqlite3_bind_text(_set, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_double(_set, 2, static_cast<double>(value));
  if (sqlite3_step(_set) != SQLITE_DONE) Report("a write");
  sqlite3_reset(_set);
}

void SqliteKeyValueStore::DeleteKey(std::string_view key) {
  if (!_delete) return;
  sqlite3_reset(_delete);
  sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(_delete) != SQLITE_DONE) Report("a delete");
  sqlite3_reset(_delete);
}

bool SqliteKeyValueStore::Execute(const char* sql, const char* what) {
  if (!_db) return false;
  if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  Report(what);
  return false;
}

void SqliteKeyValueStore::BeginTransaction() {
  // IMMEDIATE: a deferred transaction that reads first could find another writer ahead of it
  // when it comes to write, and SQLite fails that at once instead of waiting.
  _transactionOpen = Execute("BEGIN IMMEDIATE", "starting a transaction");
}

void SqliteKeyValueStore::CommitTransaction() {
  if (!_transactionOpen) return;
  _transactionOpen = false;
  if (Execute("COMMIT", "a commit")) return;
  // Still open after a failed commit: undone, so that later writes are not held in it.
  if (!sqlite3_get_autocommit(_db)) Execute("ROLLBACK", "undoing a failed commit");
}

void SqliteKeyValueStore::RollbackTransaction() {
  if (!_transactionOpen) return;
  _transactionOpen = false;
  Execute("ROLLBACK", "undoing a transaction");
}

void SqliteKeyValueStore::Checkpoint() {
  // A checkpoint inside a transaction could not fold in the writes it holds.
  if (!_db || _file.empty() || _transactionOpen) return;
  // A passive checkpoint would leave the journal file at its full size.
  int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  // Busy is no fault: another connection is checkpointing (SQLite does not wait for that), or a
  // reader stayed on the journal past the wait; the next checkpoint or the size limit gets it.
  if ((rc & 0xff) == SQLITE_BUSY)
    Log::Info("Key-value store: the journal of " + _file.string() +
              " stays until a later checkpoint: " + sqlite3_errmsg(_db));
  else if (rc != SQLITE_OK) Report("a checkpoint");
}

}  // namespace engine
