/*
 * Holds typed values in a map and copies changed ones to a StoreFile. Open decides whether there
 * is a usable file, setting a corrupt one aside, and otherwise builds a store with a null file_.
 * Set updates the map and marks the key in dirty_; Commit hands all marked keys to the file, at
 * once or at the frame's end depending on the mode. Every key in dirty_ has an entry in values_,
 * which the writing code relies on when it looks values up without a check.
 */
#include "platform/store/KeyValueStore.h"

#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/SetAside.h"
#include "platform/store/StoreFile.h"

namespace engine {
namespace {

constexpr std::string_view kMemoryOnly = "; values are kept in memory only this run";

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// The number is the value's index in StoreValue, so these cases must follow the order of its
// alternatives.
std::string KindName(std::size_t kind) {
  switch (kind) {
    case 0: return "an integer";
    case 1: return "a float";
    default: return "text";
  }
}

}  // namespace

KeyValueStore::KeyValueStore(std::unique_ptr<StoreFile> file, StoreMap values, CommitMode mode)
    : file_(std::move(file)), values_(std::move(values)), mode_(mode) {}

// Flush returns at once for a store without a file, so this holds for both sorts of store.
KeyValueStore::~KeyValueStore() { Flush(); }

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() {
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(nullptr, {}, CommitMode::EachWrite));
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& file, StoreOptions options) {
  auto memoryOnly = [&] {
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(nullptr, {}, options.commit));
  };

  // With the error_code overload a failure is reported here instead of thrown. A folder that
  // already exists is no error, and a bare file name has no parent to make.
  std::error_code folderError;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), folderError);
  if (folderError) {
    Debug::LogWarning("Store folder " + Quoted(file.parent_path()) + " cannot be made (" +
                      folderError.message() + ")" + std::string(kMemoryOnly));
    return memoryOnly();
  }

  StoreFile::Opened opened = StoreFile::Open(file, options.synchronous);
  if (opened.problem == StoreFile::Problem::Unavailable) {
    Debug::LogWarning("Store file " + Quoted(file) + " cannot be opened (" + opened.reason + ")" +
                      std::string(kMemoryOnly));
    return memoryOnly();
  }
  if (opened.problem == StoreFile::Problem::Corrupt) {
    const std::string unreadable =
        "Store file " + Quoted(file) + " could not be read (" + opened.reason + ")";
    const Result<std::filesystem::path> aside = SetAside(file, options.now());
    if (!aside) {
      // Keep the broken file where it is rather than write over it.
      Debug::LogWarning(unreadable + " nor moved aside (" + aside.error() + ")" + std::string(kMemoryOnly));
      return memoryOnly();
    }
    // The path was just vacated, so this second opening starts a new file. Any problem now,
    // corruption included, ends in memory only rather than in another round of setting aside.
    StoreFile::Opened fresh = StoreFile::Open(file, options.synchronous);
    if (fresh.problem != StoreFile::Problem::None) {
      Debug::LogWarning(unreadable + "; moved it to " + Quoted(*aside) +
                        ", but a new file cannot be made (" + fresh.reason + ")" + std::string(kMemoryOnly));
      return memoryOnly();
    }
    Debug::LogWarning(unreadable + "; moved it to " + Quoted(*aside) + " and started with defaults");
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(fresh.file), {}, options.commit));
  }

  if (opened.skippedRows > 0)
    Debug::LogWarning("Store file " + Quoted(file) + ": ignored " + std::to_string(opened.skippedRows) +
                      " entries whose value does not match their kind");
  return std::unique_ptr<KeyValueStore>(
      new KeyValueStore(std::move(opened.file), std::move(opened.values), options.commit));
}

// A value of another kind reads as the default; said once per key, since the next write of the
// asked-for kind replaces what was there (a balance stored as text would otherwise vanish unseen).
template <typename T>
const T* KeyValueStore::Find(std::string_view key) const {
  // Null stands for both an absent key and a value of another kind; only the second is logged. The
  // pointer leads into values_, so it should be used before the key is written again.
  const auto found = values_.find(key);
  if (found == values_.end()) return nullptr;
  const T* value = std::get_if<T>(&found->second);
  // insert reports true only the first time a key goes in, which limits the warning to one per
  // key. Reading a float as an integer, for example, logs kind 1 found where kind 0 is asked for.
  if (!value && wrongKindSaid_.insert(found->first).second) {
    const std::size_t asked = StoreValue(T{}).index();
    Debug::LogWarning("Store key \"" + found->first + "\" holds " + KindName(found->second.index()) + " (kind " +
                      std::to_string(found->second.index()) + ") where " + KindName(asked) + " (kind " +
                      std::to_string(asked) + ") is asked for; it reads as the default");
  }
  return value;
}

std::optional<std::int32_t> KeyValueStore::FindInt(std::string_view key) const {
  const auto* value = Find<std::int32_t>(key);
  return value ? std::optional(*value) : std::nullopt;
}

std::optional<float> KeyValueStore::FindFloat(std::string_view key) const {
  const auto* value = Find<float>(key);
  return value ? std::optional(*value) : std::nullopt;
}

const std::string* KeyValueStore::FindString(std::string_view key) const { return Find<std::string>(key); }

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const auto* value = Find<std::int32_t>(key);
  return value ? *value : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  const auto* value = Find<float>(key);
  return value ? *value : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto* value = Find<std::string>(key);
  return value ? *value : std::string(defaultValue);
}

// The argument's exact type picks the kind that is stored, which is why SetString makes a
// std::string before the call.
void KeyValueStore::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }
void KeyValueStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void KeyValueStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

// Equality covers the kind as well as the value: writing the integer 1 over the float 1.0 counts
// as a change and is stored, while writing the same integer twice leaves nothing pending.
void KeyValueStore::Set(std::string_view key, StoreValue value) {
  auto found = values_.find(key);
  if (found == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (found->second == value) {
    return;  // unchanged: nothing to write
  } else {
    found->second = std::move(value);
  }
  // Without a file nothing is ever marked, so EndFrame has nothing to commit and Commit can count
  // on file_.
  if (!file_) return;
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
  if (mode_ == CommitMode::EachWrite) Commit();
}

// Unlike Set, this does not stop at an unchanged value, because the writes in alongside must still
// happen. It commits at once in either mode and takes all pending keys along.
Status KeyValueStore::SetIntTogetherWith(std::string_view key, std::int32_t value,
                                         const std::function<Status(sqlite3*)>& alongside) {
  const auto found = values_.find(key);
  std::optional<StoreValue> before;
  if (found != values_.end()) before = found->second;
  const bool wasDirty = dirty_.find(key) != dirty_.end();
  // The new value goes into the map before the write because the entries point at values in the
  // map; the old one is kept in before for undoing this.
  values_.insert_or_assign(std::string(key), StoreValue(value));
  if (!file_) return {};
  dirty_.emplace(key);
  std::vector<StoreFile::Entry> entries;
  entries.reserve(dirty_.size());
  for (const auto& k : dirty_) entries.emplace_back(k, &values_.find(k)->second);
  if (Status written = file_->Write(entries, alongside); !written) {
    if (before)
      values_.insert_or_assign(std::string(key), std::move(*before));
    else
      values_.erase(values_.find(key));
    // A key that was already pending stays so with its old value. If 100 was waiting to be written
    // and setting 80 fails, the map holds 100 again and 100 is still due; a key that was not
    // pending goes back to having nothing to write.
    if (!wasDirty) dirty_.erase(dirty_.find(key));
    return written;
  }
  // This write carried every pending key, so it also ends a streak of failed commits.
  failing_ = false;
  dirty_.clear();
  return {};
}

// In EachWrite mode keys are left here only when an earlier commit failed, so this is then purely
// the retry.
void KeyValueStore::EndFrame() {
  if (!dirty_.empty()) Commit();
}

// The commit comes first so that the checkpoint covers the latest values too.
void KeyValueStore::Flush() {
  if (!file_) return;
  if (!dirty_.empty()) Commit();
  file_->Checkpoint();
}

void KeyValueStore::Commit() {
  std::vector<StoreFile::Entry> entries;
  entries.reserve(dirty_.size());
  // The entries hold pointers into values_, so the map must not change until Write returns.
  for (const auto& key : dirty_) entries.emplace_back(key, &values_.find(key)->second);
  if (Status written = file_->Write(entries); !written) {
    // Kept pending and tried again at the next write or frame end.
    if (!failing_) Debug::LogWarning("Store write failed (" + written.error() + "); it will be retried");
    failing_ = true;
    return;
  }
  // Reset only on success, so that a new failure later is logged again.
  failing_ = false;
  dirty_.clear();
}

}  // namespace engine
