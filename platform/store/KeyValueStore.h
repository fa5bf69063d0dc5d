#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/core/Result.h"
#include "platform/store/StoreOptions.h"
#include "platform/store/StoreValue.h"

struct sqlite3;

namespace engine {

class StoreFile;

// The engine's persistent key-value store: 32-bit integers, 32-bit floats and text under
// case-sensitive keys. Every value lives in memory, so reads never touch the disk; writes reach
// an SQLite file on their own (see CommitMode). Main thread only.
//
// A file that cannot be read as a store is moved aside (see SetAside) and the store starts empty
// on a fresh file; one line goes to the debug log. When no file can be used at all, the store keeps
// its values in memory for the run. No operation fails.
class KeyValueStore {
 public:
  static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file, StoreOptions options = {});
  // A store that keeps its values for the life of the object only.
  static std::unique_ptr<KeyValueStore> InMemory();

  // Commits what is pending.
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  bool HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

  // Reads without a default: nothing when the key is absent or holds another kind.
  std::optional<std::int32_t> FindInt(std::string_view key) const;
  std::optional<float> FindFloat(std::string_view key) const;
  const std::string* FindString(std::string_view key) const;

  // Reads with a default, used when the key is absent or holds another kind (the first such read
  // of a key logs a warning naming the key, the kind found and the kind asked for).
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  // Writing a key replaces its value, whatever kind it held.
  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  // Sets the integer and commits it, with every pending write, in one transaction with
  // `alongside`'s writes to the file's other tables (the connection is handed to it): all of them
  // reach the file or none do. On failure the key keeps its old value.
  // A store in memory only sets the value (`alongside` is not run).
  Status SetIntTogetherWith(std::string_view key, std::int32_t value, const std::function<Status(sqlite3*)>& alongside);

  // The frame loop calls this once at the end of every frame: commits the frame's writes in one
  // transaction (EachFrame), or retries writes that failed (EachWrite).
  void EndFrame();
  // On pause and quit: commits what is pending and syncs the file, so the values also survive a power cut.
  void Flush();

  // False when the values live in memory only.
  bool IsPersistent() const { return file_ != nullptr; }
  std::size_t PendingWrites() const { return dirty_.size(); }

 private:
  KeyValueStore(std::unique_ptr<StoreFile> file, StoreMap values, CommitMode mode);
  template <typename T>
  const T* Find(std::string_view key) const;
  void Set(std::string_view key, StoreValue value);
  void Commit();

  std::unique_ptr<StoreFile> file_;
  StoreMap values_;
  std::unordered_set<std::string, TransparentStringHash, std::equal_to<>> dirty_;
  CommitMode mode_;
  bool failing_ = false;  // the last commit failed and was logged; log again only after a success
  // Keys read as another kind than they hold, already logged.
  mutable std::unordered_set<std::string, TransparentStringHash, std::equal_to<>> wrongKindSaid_;
};

}  // namespace engine
