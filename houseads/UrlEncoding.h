#pragma once
#include <optional>
#include <string>
#include <string_view>

// Percent-encodes everything but the unreserved characters (letters, digits, "-._~"),
// so the text can only ever be data inside a URL: never a host, path or query delimiter.
std::string PercentEncode(std::string_view text);

// The address the feed is fetched from. http:, https: and file:/// addresses are used as
// they are; "file:" followed by a relative path ("file:houseads/demo.feed") names a file
// below the assets folder. nullopt for a relative path that could leave that folder
// (".." segments, empty segments, backslashes, percent signs) and for an empty one.
std::optional<std::string> ResolveFeedAddress(std::string_view address, std::string_view assetsDir);
