/*
 * Fills one configuration with all three limits and hands it to the SDK in a single call, as soon
 * as the component awakes.
 */
#include "ads/AdRequestBuilder.h"

#include "platform/ads/AdsSdk.h"

void AdRequestBuilder::Describe(engine::TypeBuilder<AdRequestBuilder>&) {}

void AdRequestBuilder::Awake() {
  engine::ads::RequestConfiguration configuration;
  configuration.TagForUnderAgeOfConsent = engine::ads::Tag::True;
  configuration.TagForChildDirectedTreatment = engine::ads::Tag::True;
  configuration.MaxAdContentRating = engine::ads::ContentRating::T;
  engine::ads::Sdk().SetRequestConfiguration(configuration);
}
