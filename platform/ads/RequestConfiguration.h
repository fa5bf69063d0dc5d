#pragma once
#include <string>

namespace engine::ads {

// A tag the app may set or leave to the SDK's default.
enum class Tag { Unspecified, True, False };

enum class ContentRating { Unspecified, G, PG, T, MA };

// The SDK's global request configuration: every load made after it is installed carries it.
struct RequestConfiguration {
  Tag TagForChildDirectedTreatment = Tag::Unspecified;
  Tag TagForUnderAgeOfConsent = Tag::Unspecified;
  ContentRating MaxAdContentRating = ContentRating::Unspecified;

  bool operator==(const RequestConfiguration&) const = default;
};

// "G", "PG", "T", "MA", or "" when unspecified.
std::string ToString(ContentRating rating);

// "child_directed=true under_age_of_consent=true max_ad_content_rating=T"
std::string Describe(const RequestConfiguration& configuration);

}  // namespace engine::ads
