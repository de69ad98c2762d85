// Cost of a saved-data write and of the journal checkpoint the game runs at a scene load and exit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "engine/backends/sqlite/SqliteKeyValueStore.h"

namespace {

// A fresh folder beside the other temporary files, gone with everything in it afterwards.
class BenchDir {
 public:
  BenchDir() {
    static std::atomic<int> counter{0};
    _path = std::filesystem::temp_directory_path() /
            ("tw-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(_path);
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  std::filesystem::path Prefs() const { return _path / "prefs.sqlite3"; }

 private:
  std::filesystem::path _path;
};

// The twelve saved keys of the game, written in turn.
const char* const kKeys[] = {"Gold",
                             "AntCountLevel",
                             "MealProductionLevel",
                             "GoldMultiplierLevel",
                             "MealMultiplierLevel",
                             "Stage",
                             "Wave",
                             "WaveIndex",
                             "Difficulty",
                             "LoseCounter",
                             "IsFirstPlayTutorialDone",
                             "IsFirstUpgradeTutorialDone"};
constexpr int kKeyCount = static_cast<int>(std::size(kKeys));

void BM_StoreWrite(benchmark::State& state) {
  BenchDir dir;
  auto store = engine::SqliteKeyValueStore::Open(dir.Prefs());
  int i = 0;
  for (auto _ : state) {
    store->SetInt(kKeys[i % kKeyCount], i);
    // As at a scene load: the journal would otherwise grow by a page per write for the whole run.
    if (++i % 1000 == 0) {
      state.PauseTiming();
      store->Checkpoint();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMicrosecond);

// A stage's end: six keys, each its own commit or all of them one transaction.
void BM_StageEndSave(benchmark::State& state) {
  BenchDir dir;
  auto store = engine::SqliteKeyValueStore::Open(dir.Prefs());
  const bool oneTransaction = state.range(0) != 0;
  int i = 0;
  for (auto _ : state) {
    {
      std::optional<engine::KeyValueStore::Transaction> save;
      if (oneTransaction) save.emplace(*store);
      for (const char* key : {"Stage", "Wave", "WaveIndex", "LoseCounter", "IsFirstPlayTutorialDone"})
        store->SetInt(key, i);
      store->SetFloat("Difficulty", static_cast<float>(i));
    }
    if (++i % 1000 == 0) {
      state.PauseTiming();
      store->Checkpoint();
      state.ResumeTiming();
    }
  }
  state.SetLabel(oneTransaction ? "one transaction" : "one commit a key");
}
BENCHMARK(BM_StageEndSave)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A checkpoint after a scene's worth of writes: folds them into the file and truncates the journal.
void BM_CheckpointAfterWrites(benchmark::State& state) {
  BenchDir dir;
  auto store = engine::SqliteKeyValueStore::Open(dir.Prefs());
  const int writes = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < writes; ++i) store->SetInt(kKeys[i % kKeyCount], i);
    state.ResumeTiming();
    store->Checkpoint();
  }
  state.SetItemsProcessed(state.iterations() * writes);
}
BENCHMARK(BM_CheckpointAfterWrites)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Start-up and exit on an existing save: open (with its checkpoint) and close (with its own).
void BM_OpenAndClose(benchmark::State& state) {
  BenchDir dir;
  engine::SqliteKeyValueStore::Open(dir.Prefs())->SetInt("Gold", 1);
  for (auto _ : state) benchmark::DoNotOptimize(engine::SqliteKeyValueStore::Open(dir.Prefs()));
}
BENCHMARK(BM_OpenAndClose)->Unit(benchmark::kMicrosecond);

}  // namespace
