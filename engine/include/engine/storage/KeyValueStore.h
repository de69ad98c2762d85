#pragma once
// The persistent key-value store: 32-bit integers and single-precision floats by string key.
//
// Every write is immediate: the next read sees it and it survives a restart of the program
// (and a crash of the process). A key holds one value; reading it as the other type, or reading
// a key never written, yields the caller's default; GetStored shows what is there, of any kind.
// Failed I/O is logged by the backend and reads as the default; it never throws. Main thread only.
//
// The keys that one event changes belong together (a stage's end moves the stage, the wave and the
// difficulty): written inside one Transaction they reach storage as one, so a process killed
// between them leaves either all the old values or all the new ones.
#include <exception>
#include <string_view>

#include "engine/storage/StoredValue.h"

namespace engine {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual int GetInt(std::string_view key, int defaultValue) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  // The value as stored, with its kind: what GetInt and GetFloat read as the default (another
  // kind, a 64-bit integer, text) is there to see. Missing for a key never written.
  virtual StoredValue GetStored(std::string_view key) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;

  // Moves buffered writes into the main file at a moment when a short stall does no harm (a
  // scene load, exit). Values are safe without it; it only bounds the backend's journal.
  virtual void Checkpoint() {}

  // A scope whose writes are kept all or none. Reads inside it see its writes at once. Scopes
  // nest: an inner one joins the outermost, which commits when it ends. A scope left by an
  // exception undoes every write of the outermost one, so that no half of an event is kept.
  class Transaction {
   public:
    explicit Transaction(KeyValueStore& store) : _store(store), _exceptions(std::uncaught_exceptions()) {
      if (_store._transactionDepth++ == 0) {
        _store._undo = false;
        _store.BeginTransaction();
      }
    }
    ~Transaction() {
      if (std::uncaught_exceptions() > _exceptions) _store._undo = true;
      if (--_store._transactionDepth > 0) return;
      if (_store._undo) _store.RollbackTransaction();
      else _store.CommitTransaction();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    KeyValueStore& _store;
    int _exceptions;
  };

  bool inTransaction() const { return _transactionDepth > 0; }

 protected:
  // Called for the outermost scope only. A backend that cannot start one logs it and writes on as
  // before, one value at a time; neither ever throws.
  virtual void BeginTransaction() = 0;
  virtual void CommitTransaction() = 0;
  virtual void RollbackTransaction() = 0;

 private:
  int _transactionDepth = 0;
  bool _undo = false;
};

}  // namespace engine
