// Every ad request carries the age gate's answer as it stands at that request: a child's ads are
// child-directed, non-personalised and rated for general audiences, an adult's untagged, and
// while no age is given nothing is personalised.
#include <gtest/gtest.h>

#include "ads/AdAdmob.h"
#include "ads/AdOpenManager.h"
#include "progress/ZeltoPlayerPrefs.h"
#include "services/AgeGateController.h"
#include "tests/ads/AdsFixture.h"

namespace {

using platform::ChildDirected;
using platform::RequestConfiguration;

// Records the configuration in force at each request.
class TaggingNetwork : public platform::AdNetwork {
public:
    // A request is recorded with the configuration last set here, so an item that did not set one
    // before asking would show up with the default or an outdated tag.
    RequestConfiguration current;
    std::vector<std::pair<platform::AdFormat, RequestConfiguration>> requests;
    void SetTestDeviceIds(const std::vector<std::string>&) override {}
    void Initialize(std::function<void(const std::vector<platform::AdapterStatus>&)>) override {}
    void SetAppMuted(bool) override {}
    void SetRequestConfiguration(const RequestConfiguration& c) override { current = c; }
    // Creating the banner counts as its request, because the Load of the banner it returns does
    // nothing.
    std::shared_ptr<platform::BannerView> CreateBanner(const std::string&, platform::BannerSize, platform::BannerAnchor) override {
        requests.emplace_back(platform::AdFormat::Banner, current);
        return std::make_shared<Banner>();
    }
    // The completion is dropped, so no load finishes or fails, and the records hold just what was
    // asked for.
    void Load(platform::AdFormat format, const std::string&, LoadCompletion) override { requests.emplace_back(format, current); }

private:
    struct Banner : platform::BannerView {
        void Load() override {}
        void Show() override {}
        void Hide() override {}
        void SetPosition(platform::BannerAnchor) override {}
        void SetPosition(int, int) override {}
        void Destroy() override {}
        platform::ResponseInfo GetResponseInfo() const override { return {}; }
    };
};

class AudienceTest : public AdsFixture {
protected:
    // Not owned: the platform holds the network after Start hands it over, and the base TearDown
    // replaces it, so this pointer is good only between the two.
    TaggingNetwork* net = nullptr;
    std::shared_ptr<AdAdmob> item;

    void SetUp() override {
        AdsFixture::SetUp();
        // The child age is looked up at each call, not copied once, so a "forchild" option counts
        // as soon as the configuration has read it. Without a configuration it is 18.
        AgeGateController::forChildAge = [] { return AdConfig::Existing() ? AdConfig::Existing()->forChildAge : 18; };
    }
    void TearDown() override {
        AgeGateController::forChildAge = nullptr;
        // The item was built on the raw network pointer, so it goes before the base TearDown takes
        // the network away.
        item.reset();
        AdsFixture::TearDown();
    }
    // The order matters: the configuration must be ready and the network in place before the item
    // is made from them.
    void Start(const std::string& ageOpts) {
        ReadyConfig({{"ad_opts", "full_on=1;video_on=1;banner_on=1;rvinti_on=1"},
                     {"admob_ids", "admob_b=unit-b;admob_f=unit-f;admob_v=unit-v;admob_rf=unit-r"},
                     {"full_opts", "admob_f=3"},
                     {"age_opts", ageOpts}});
        auto owned = std::make_unique<TaggingNetwork>();
        net = owned.get();
        platform::SetAdNetwork(std::move(owned));
        item = std::make_shared<AdAdmob>(net);
        SdkWith({item});
        // SdkWith has just set the item's eventCallback, so Init has to come after it to pass on a
        // filled one.
        item->Init(nullptr, item->eventCallback);
    }
    // One request of every format the item makes, each with the configuration it went out with.
    std::vector<std::pair<platform::AdFormat, RequestConfiguration>> RequestAll() {
        // Drops whatever Init may have requested, so that the result holds exactly the requests
        // made below, in this order.
        net->requests.clear();
        item->OnRequestBanner();
        item->OnRequestInterstitial();
        item->OnRequestVideo();
        item->OnRequestRVInti();
        return net->requests;
    }
};

}  // namespace

TEST_F(AudienceTest, EveryRequestIsTaggedWithTheAgeGivenSoFar) {
    // The fields are the child-directed tag, the non-personalised flag and the content rating. An
    // unanswered gate shares the flag with a child but has neither the tag nor the rating.
    const RequestConfiguration child{ChildDirected::Yes, true, "G"}, adult{ChildDirected::No, false, ""},
        unknown{ChildDirected::Unspecified, true, ""};
    struct Case {
        const char* name;
        const char* ageOpts;  // "" leaves the child age at 18
        int age;              // 0: the gate was not answered
        RequestConfiguration expected;
    } cases[] = {
        {"unanswered", "", 0, unknown},
        {"child", "", 12, child},
        {"just below the child age", "", 17, child},
        {"adult at the child age", "", 18, adult},
        {"adult", "", 40, adult},
        {"configured child age 13, age 15", "forchild=13", 15, adult},
        {"configured child age 21, age 19", "forchild=21", 19, child},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so each case first tears that down and starts
        // with a fresh store, in which no age has been given. The last SetUp is matched by the
        // framework's own TearDown.
        TearDown();
        SetUp();
        if (c.age) AgeGateController::SetUserAge(c.age);
        Start(c.ageOpts);
        const auto requests = RequestAll();
        // Stops here on a wrong count, as the loop below would pass without checking anything if
        // no request had been made.
        ASSERT_EQ(requests.size(), 4u) << "banner, interstitial, video, rewarded interstitial";
        for (const auto& [format, tag] : requests) EXPECT_EQ(tag, c.expected) << platform::AdFormatName(format);
    }
}

// The age is given while the item is already running, so a tag worked out once at Init would fail
// here. The same item is asked before and after, with no restart between.
TEST_F(AudienceTest, AnAgeGivenAfterTheAdsStartedTagsTheNextRequestsAndTheAppOpenAd) {
    Start("");
    EXPECT_EQ(RequestAll().back().second.childDirected, ChildDirected::Unspecified);
    AgeGateController::SetUserAge(9);
    // Nine is below the default child age of 18, since "age_opts" is empty here.
    for (const auto& [format, tag] : RequestAll()) EXPECT_EQ(tag.childDirected, ChildDirected::Yes) << platform::AdFormatName(format);

    // The app-open ad goes through its own manager and is tagged the same way.
    net->requests.clear();
    AdOpenManager* open = AdOpenManager::Instance();
    ASSERT_NE(open, nullptr);
    // The unit id is set by hand because the options given in Start name none for the app-open
    // format.
    open->adUnitId = "unit-open";
    open->LoadAd();
    ASSERT_EQ(net->requests.size(), 1u);
    EXPECT_EQ(net->requests[0].first, platform::AdFormat::AppOpen);
    EXPECT_EQ(net->requests[0].second, (RequestConfiguration{ChildDirected::Yes, true, "G"}));
}
