#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One item of the house-ad feed, as the wire carries it (store id still encrypted).
struct FeedItem {
  std::string kind;
  std::string encryptedId;
  std::vector<std::uint8_t> imageBytes;
};

// Where and why the decoding of a feed stopped.
struct FeedStop {
  std::size_t itemIndex = 0;  // counted from 0
  std::string reason;
};

struct DecodedFeed {
  std::vector<FeedItem> items;  // every item before the stop, in feed order
  std::optional<FeedStop> stop;
};

// The house-ad feed's text format: items cut at "spliting", each with a kind, an image
// written as "-"-separated decimal bytes, and an encrypted store id between tags.
class FeedDecoder {
 public:
  // The response body as feed text: bytes above 127 become "?", and the run of the
  // separator's letters at the very start is dropped.
  static std::string ReadBody(std::string_view body);

  static std::vector<std::string_view> SplitItems(std::string_view text);

  enum class Between { Found, Missing, ClosedBeforeOpened };
  // The text between the first `startTag` and the first `endTag` at or after it.
  // Missing when either tag is absent; ClosedBeforeOpened when `endTag` occurs only
  // before `startTag`. `out` is empty unless Found.
  static Between FindBetween(std::string_view content, std::string_view startTag, std::string_view endTag,
                             std::string_view& out);

  // Decimal numbers from 0 to 255 separated by single "-", leading "-" ignored.
  // nullopt with the reason when the text is not of that form.
  static std::optional<std::vector<std::uint8_t>> ParseImageBytes(std::string_view text, std::string& why);

  // One item; nullopt with the reason when the decoding stops at it.
  static std::optional<FeedItem> DecodeItem(std::string_view item, std::string& why);

  // Every item up to the first one that stops the decoding.
  static DecodedFeed Decode(std::string_view text);
};
