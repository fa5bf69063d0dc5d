#pragma once
#include <optional>

#include "menu/FormatError.h"

// The outcome of Prefs::GetBool: the boolean, or the format error of a text that is not one.
// Deliberately not convertible to bool, so that a success is never mistaken for the value true.
class BoolResult {
 public:
  static BoolResult Of(bool value);
  static BoolResult Failed(FormatError error);

  bool HasValue() const { return value_.has_value(); }
  // The boolean; only meaningful when HasValue().
  bool Value() const { return value_.value_or(false); }
  // The format error; only meaningful when !HasValue().
  const FormatError& Error() const { return error_; }

 private:
  std::optional<bool> value_;
  FormatError error_;
};
