/*
 * Tests three small helpers around the ad code: a component that sets the configuration sent with
 * requests, a demo that makes and removes a rectangular banner, and a component that recolours an
 * image on a click. The first two are judged by the calls the scripted SDK recorded and by the
 * manager's banner list. The last needs no manager and works on a button alone.
 */
#include "ads/AdRequestBuilder.h"
#include "ads/DemoFunctions.h"
#include "ads/DesAlt.h"
#include "ads/MBanner.h"
#include "ads/RandomColorOnClick.h"
#include "platform/ui/Controls.h"
#include "tests/ads/AdsFixture.h"

namespace {

class AdHelpersTest : public AdsFixture {};

TEST_F(AdHelpersTest, RequestConfigurationIsCarriedByEveryLaterRequest) {
  // Its fields are left at their defaults, which the expected configuration below spells out. It
  // is made ahead of the manager so that the configuration is there before the banner's request.
  engine::GameObject::Create("Config")->AddComponent<AdRequestBuilder>();
  LumoManager* manager = MakeManager();
  MBanner* unit = AddUnit<MBanner>(manager, "Banner");
  unit->ID = "default";
  unit->AdUnitID = "main-bnr";
  manager->BannerADS.push_back(unit);
  // The load goes out about 5 s after the request made in the first frame, so 5.2 s takes in one
  // load.
  eng.RunFor(5.2);
  ASSERT_EQ(Count("banner.load main-bnr"), 1u);
  engine::ads::RequestConfiguration expected;
  expected.TagForUnderAgeOfConsent = engine::ads::Tag::True;
  expected.TagForChildDirectedTreatment = engine::ads::Tag::True;
  expected.MaxAdContentRating = engine::ads::ContentRating::T;
  EXPECT_EQ(sdk->LastRequest("main-bnr")->Configuration, expected);
  EXPECT_EQ(
      Count("request_configuration child_directed=true under_age_of_consent=true max_ad_content_rating=T"),
      1u);
}

TEST_F(AdHelpersTest, DemoRectBannerPressedTwiceRemovesOnce) {
  // "AdunitID" has the shape of an encoded id and does not decode: no view is made, even in test
  // mode, and the console says why.
  LumoManager* manager = MakeManager(true);
  eng.Step();
  DemoFunctions* demo = engine::GameObject::Create("Demo")->AddComponent<DemoFunctions>();
  demo->RectBannerSettings = std::make_shared<BannerSettings>();
  demo->ShowRectBanner();
  const std::string id = demo->rectId;
  ASSERT_EQ(id.size(), 6u);
  EXPECT_EQ(id.substr(0, 2), "RB");
  // Six characters are the prefix and four digits, as in RB5000, so the rest parses as a number.
  const int number = std::stoi(id.substr(2));
  EXPECT_GE(number, 5000);
  EXPECT_LE(number, 8999);
  ASSERT_EQ(manager->BannerADS.size(), 1u);
  EXPECT_TRUE(sdk->CallTexts("banner.create").empty());
  EXPECT_NE(ConsoleText().find("Ad unit id \"AdunitID\" does not decode: nothing is requested with it\n"),
            std::string::npos)
      << ConsoleText();

  demo->DestroyRectBanner();
  // The id is cleared at once, while the object stays for a while with a DesAlt on it; that is why
  // the object is still found by the copy kept in id.
  EXPECT_EQ(demo->rectId, "");
  EXPECT_NE(manager->gameObject().FindChild(id)->GetComponent<DesAlt>(), nullptr);
  // Clears the record so that what follows shows the second press alone: no SDK call and no second
  // DesAlt.
  sdk->ClearCalls();
  demo->DestroyRectBanner();
  EXPECT_TRUE(sdk->CallTexts().empty());
  EXPECT_EQ(manager->gameObject().FindChild(id)->GetComponents<DesAlt>().size(), 1u);
  eng.RunFor(1.6);
  EXPECT_TRUE(manager->BannerADS.empty());
}

TEST_F(AdHelpersTest, RandomColorRecoloursTheImageAtEveryClick) {
  engine::GameObject* object = engine::GameObject::Create("Button");
  engine::Image* image = object->AddComponent<engine::Image>();
  image->color = engine::Color::White();
  RandomColorOnClick* recolour = object->AddComponent<RandomColorOnClick>();
  engine::Button* button = object->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr) << "a button is added when there is none";
  button->OnClick();  // no colours: nothing to pick, nothing breaks
  EXPECT_EQ(image->color, engine::Color::White());
  const engine::Color red{1, 0, 0, 1};
  // With a single colour in the list the random pick has one outcome, so the check can be exact.
  recolour->Colors = {red};
  button->OnClick();
  EXPECT_EQ(image->color, red);
}

}  // namespace
