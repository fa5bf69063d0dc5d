#pragma once
#include <deque>
#include <string>

#include "platform/core/TypeBuilder.h"
#include "platform/ui/Graphics.h"

// Keeps a console label readable: the label shows only its latest lines (a line longer than
// `columns` counts as as many rows as it wraps to, up to `rows` in all), and every line added to
// it is also written to the debug log as "ads console: ...".
class ConsoleTail : public engine::Component {
 public:
  engine::Ref<engine::Text> label;
  int rows = 20;
  int columns = 40;

  static void Describe(engine::TypeBuilder<ConsoleTail>& t);
  void Update() override;

 private:
  int RowsOf(const std::string& line) const;

  std::deque<std::string> lines_;
  std::string shown_;
};
