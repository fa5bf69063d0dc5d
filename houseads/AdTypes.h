#pragma once
#include "platform/core/FieldCodec.h"

// The kind of a house ad and of a slot.
enum class AdTypes { FullScreen = 0, Banner250x350 = 1, Icon200x200 = 2 };

template <>
struct engine::EnumNames<AdTypes> {
  static constexpr std::pair<const char*, AdTypes> values[] = {{"FullScreen", AdTypes::FullScreen},
                                                               {"Banner250x350", AdTypes::Banner250x350},
                                                               {"Icon200x200", AdTypes::Icon200x200}};
};
