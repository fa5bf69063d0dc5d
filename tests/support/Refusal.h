#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Result.h"

// Why a call failed, checking that it did.
template <class T>
std::string Refusal(const engine::Result<T>& result) {
  EXPECT_FALSE(result);
  return result.error();
}
