#pragma once
#include <future>
#include <type_traits>
#include <utility>

#include "build_settings.h"

namespace engine {

// Runs `work` off the main thread, or, in a build without threads (the browser's without
// -pthread), at once on the caller's thread. Either way the future becomes ready when `work` has
// run, so a caller that polls it each frame works the same in both builds.
template <typename Work>
std::shared_future<std::invoke_result_t<Work>> RunInBackground(Work work) {
  using Result = std::invoke_result_t<Work>;
  if constexpr (build_settings::kThreads) {
    return std::async(std::launch::async, std::move(work)).share();
  } else {
    std::promise<Result> done;
    if constexpr (std::is_void_v<Result>) {
      work();
      done.set_value();
    } else {
      done.set_value(work());
    }
    return done.get_future().share();
  }
}

}  // namespace engine
