/*
 * Trims a console label to its latest lines and copies each added line to the debug log. Update
 * compares the label with `shown_`, the text it last wrote there, to find what was added, splits
 * that into `lines_`, drops the oldest and writes the rest back.
 */
#include "app/ConsoleTail.h"

#include <algorithm>

#include "platform/core/Log.h"

void ConsoleTail::Describe(engine::TypeBuilder<ConsoleTail>& t) {
  t.Field("label", &ConsoleTail::label)
      .Field("rows", &ConsoleTail::rows)
      .Field("columns", &ConsoleTail::columns);
}

// Rounds up: with 40 columns, 41 bytes make (41 + 39) / 40 = 2 rows. An empty line still takes
// one.
int ConsoleTail::RowsOf(const std::string& line) const {
  const int cols = std::max(1, columns);
  return std::max(1, (static_cast<int>(line.size()) + cols - 1) / cols);
}

void ConsoleTail::Update() {
  engine::Text* text = label.Get();
  if (!text || text->text == shown_) return;
  // The console only appends; anything else means the label was rewritten from the start.
  std::string added = text->text.starts_with(shown_) ? text->text.substr(shown_.size()) : text->text;
  if (!text->text.starts_with(shown_)) lines_.clear();
  size_t start = 0;
  while (start < added.size()) {
    size_t end = added.find('\n', start);
    if (end == std::string::npos) end = added.size();
    std::string line = added.substr(start, end - start);
    engine::Debug::Log("ads console: " + line);
    lines_.push_back(std::move(line));
    start = end + 1;
  }
  int total = 0;
  for (const auto& line : lines_) total += RowsOf(line);
  // The newest line stays even when it alone is taller than `rows`.
  while (lines_.size() > 1 && total > rows) {
    total -= RowsOf(lines_.front());
    lines_.pop_front();
  }
  shown_.clear();
  // Every line ends in a newline, so text appended later starts a line of its own.
  for (const auto& line : lines_) shown_ += line + "\n";
  text->text = shown_;
}
