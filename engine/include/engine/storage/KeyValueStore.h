#pragma once
// The persistent key-value store: 32-bit integers and single-precision floats by string key.
//
// Every write is immediate: the next read sees it and it survives a restart of the program
// (and a crash of the process). A key holds one value; reading it as the other type, or reading
// a key never written, yields the caller's default; GetStored shows what is there, of any kind.
// Failed I/O is logged by the backend and reads as the default; it never throws. Main thread only.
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
};

}  // namespace engine
