#pragma once
#include <chrono>
#include <functional>

namespace engine {

// When the store's writes reach the file. EachFrame is the default: a frame's writes land together
// or not at all, so a purchase (coins taken, vehicle unlocked) is never half stored by a kill.
enum class CommitMode {
  EachWrite,  // every Set commits at once: durable as soon as the call returns
  EachFrame,  // the writes of a frame are kept in memory and committed together by EndFrame()
};

// How hard a commit waits for the disk (SQLite's `synchronous`). Both survive the process being
// killed at any moment; only Full also survives a power cut right after the commit. Normal syncs
// at checkpoints instead, which Flush() forces when the app is paused or closed.
enum class Synchronous { Normal, Full };

struct StoreOptions {
  CommitMode commit = CommitMode::EachFrame;
  Synchronous synchronous = Synchronous::Normal;
  // The clock that dates a broken file when it is moved aside.
  std::function<std::chrono::system_clock::time_point()> now = [] {
    return std::chrono::system_clock::now();
  };
};

}  // namespace engine
