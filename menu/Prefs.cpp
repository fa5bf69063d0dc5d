/*
 * Passes reads and writes to the engine's player store and adds two things to it: counter sums
 * that stop at the 32-bit limits, and booleans kept as text. SetBool writes lower-case words,
 * while GetBool also accepts other letter cases and surrounding blanks. Nothing is cached, so each
 * read asks the store again.
 */
#include "menu/Prefs.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "platform/store/PlayerStore.h"

namespace {

std::string_view Word(bool value) { return value ? "True" : "False"; }

std::string Lower(std::string_view text) {
  std::string out(text);
  // Taken as unsigned char because tolower is undefined for negative values, which a plain char
  // can hold.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string_view TrimBlanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\n\v\f\r";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // For "  true " the first kept index is 2 and the last is 5, giving length 4. The result views
  // the caller's text, which must outlive it.
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
  // Sizes are compared first, since std::equal would otherwise read past the end of a shorter
  // word.
  return text.size() == word.size() && std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

bool Prefs::HasKey(std::string_view key) { return engine::PlayerStore().HasKey(key); }

void Prefs::Save() { engine::PlayerStore().Flush(); }

void Prefs::SetString(std::string_view key, std::string_view value) {
  engine::PlayerStore().SetString(key, value);
}
void Prefs::SetInt(std::string_view key, std::int32_t value) { engine::PlayerStore().SetInt(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { engine::PlayerStore().SetFloat(key, value); }
void Prefs::SetBool(std::string_view key, bool value) { SetString(key, Lower(Word(value))); }

std::int32_t Prefs::AddInt(std::string_view key, std::int64_t amount) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  // Clamped first, so the sum of two values in int32 range cannot overflow 64 bits.
  const std::int64_t sum = std::int64_t{GetInt(key, 0)} + std::clamp(amount, 2 * kMin, 2 * kMax);
  // With 2147483600 stored, adding 100 stores 2147483647 instead of wrapping to a negative number.
  const auto stored = static_cast<std::int32_t>(std::clamp(sum, kMin, kMax));
  SetInt(key, stored);
  return stored;
}

std::string Prefs::GetString(std::string_view key) { return engine::PlayerStore().GetString(key); }

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return engine::PlayerStore().GetString(key, defaultValue);
}

std::int32_t Prefs::GetInt(std::string_view key) { return engine::PlayerStore().GetInt(key); }

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  return engine::PlayerStore().GetInt(key, defaultValue);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
  return engine::PlayerStore().GetFloat(key, defaultValue);
}

BoolResult Prefs::GetBool(std::string_view key, bool defaultValue) {
  // An absent key yields "True" or "False" from the default, which then parses like stored text.
  // The default does not cover bad text: a stored "yes" returns the error.
  const std::string text = GetString(key, Word(defaultValue));
  const std::string_view word = TrimBlanks(text);
  if (EqualsIgnoringCase(word, "true")) return BoolResult::Of(true);
  if (EqualsIgnoringCase(word, "false")) return BoolResult::Of(false);
  return BoolResult::Failed(
      {"\"" + text + "\" under key \"" + std::string(key) + "\" is not a boolean (expected true or false)"});
}
