/*
 * Puts the request configuration into one line of text, spelling out unset values so that each of
 * the three settings shows up.
 */
#include "platform/ads/RequestConfiguration.h"

namespace engine::ads {
namespace {

const char* TagText(Tag tag) {
  switch (tag) {
    case Tag::True: return "true";
    case Tag::False: return "false";
    // Leaves the switch and shares the final return with values outside the enum.
    case Tag::Unspecified: break;
  }
  return "unspecified";
}

}  // namespace

std::string ToString(ContentRating rating) {
  switch (rating) {
    case ContentRating::G: return "G";
    case ContentRating::PG: return "PG";
    case ContentRating::T: return "T";
    case ContentRating::MA: return "MA";
    case ContentRating::Unspecified: break;
  }
  return "";
}

std::string Describe(const RequestConfiguration& configuration) {
  // Kept in a variable because an unspecified rating comes back empty and is replaced by
  // "unspecified" below.
  std::string rating = ToString(configuration.MaxAdContentRating);
  return std::string("child_directed=") + TagText(configuration.TagForChildDirectedTreatment) +
         " under_age_of_consent=" + TagText(configuration.TagForUnderAgeOfConsent) +
         " max_ad_content_rating=" + (rating.empty() ? "unspecified" : rating);
}

}  // namespace engine::ads
