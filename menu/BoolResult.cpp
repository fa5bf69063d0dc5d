/*
 * Builds the two outcomes; only Of sets value_, so Of(false) still has a value.
 */
#include "menu/BoolResult.h"

#include <utility>

BoolResult BoolResult::Of(bool value) {
  BoolResult result;
  result.value_ = value;
  return result;
}

BoolResult BoolResult::Failed(FormatError error) {
  BoolResult result;
  result.error_ = std::move(error);
  return result;
}
