/*
 * Turns each ad request into a timed callback on a simulated clock and draws the ads as engine
 * views. Loads and shows take their chances from one seeded generator and queue the outcome
 * through Post or PostAt. Tick advances the clock, steps the full-screen ad, then runs what has
 * fallen due by time and posting order, on its own thread or on the worker; without Tick no
 * callback arrives. Ads go back to the network for profile, chances, queue and canvas, so it must
 * outlive their use. While a full-screen ad is up, the network shares its ownership.
 */
#include "platform/services/SimAdNetwork.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace platform {

// A value outside the enumerators, such as one cast from an integer, falls through to "?". The
// result is therefore never empty, which SimFullScreen::MakeView relies on when it capitalises the
// first character.
const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded video";
        case AdFormat::RewardedInterstitial: return "rewarded interstitial";
        case AdFormat::AppOpen: return "app open";
    }
    return "?";
}

const char* ChildDirectedName(ChildDirected tag) {
    switch (tag) {
        case ChildDirected::Unspecified: return "unspecified";
        case ChildDirected::Yes: return "yes";
        case ChildDirected::No: return "no";
    }
    return "?";
}

namespace {

// The slot is a function-local static, so it is built on first use, even when a static initialiser
// elsewhere gets here first.
std::unique_ptr<AdNetwork>& Current() {
    static std::unique_ptr<AdNetwork> network;
    return network;
}

using engine::GameObject;

// With a zero size delta the label fills exactly the part of the parent between its anchors. In
// the 900-high card, anchors 0.72 to 0.95 give a strip from 648 to 855 above the bottom edge.
engine::Text* AddLabel(GameObject* parent, const std::string& name, const std::string& text, int size,
                       engine::Color color, engine::Vec2 anchorMin, engine::Vec2 anchorMax, bool bold = false) {
    GameObject* go = GameObject::Create(name, parent);
    auto& rt = go->transform();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.sizeDelta = {0, 0};
    auto* label = go->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->bold = bold;
    label->SetColor(color);
    return label;
}

// Each field falls back to the value already in `u`, so the caller decides what a missing key
// means by what it passes in. A key with the wrong type throws a json exception, which FromJson
// catches.
void ReadUnit(const nlohmann::json& j, SimUnitProfile& u) {
    u.fillRate = j.value("fillRate", u.fillRate);
    u.loadDelay = j.value("loadDelay", u.loadDelay);
    u.noFillCode = j.value("noFillCode", u.noFillCode);
    u.noFillMessage = j.value("noFillMessage", u.noFillMessage);
    u.showFailRate = j.value("showFailRate", u.showFailRate);
    u.rewardSeconds = j.value("rewardSeconds", u.rewardSeconds);
    u.paidMicros = j.value("paidMicros", u.paidMicros);
    u.currency = j.value("currency", u.currency);
    // Guarded by contains so that a missing key keeps the inherited thread. Once present, any
    // string but "worker" selects the main thread.
    if (j.contains("thread")) u.workerThread = j.value("thread", std::string("main")) == "worker";
    u.adapterClass = j.value("adapterClass", u.adapterClass);
}

}  // namespace

// The pointer is borrowed and null until a network is set. SetAdNetwork destroys the network it
// replaces, which joins that one's worker thread, so don't keep this pointer across such a call.
AdNetwork* Ads() { return Current().get(); }
void SetAdNetwork(std::unique_ptr<AdNetwork> network) { Current() = std::move(network); }

// ------------------------------------------------------------------ profile

const SimUnitProfile& SimProfile::Unit(const std::string& unitId) const {
    // An unlisted unit gets the defaults. The result refers into this profile and is valid only as
    // long as the profile is neither destroyed nor changed.
    auto it = units.find(unitId);
    return it == units.end() ? defaults : it->second;
}

bool SimProfile::FromJson(const std::string& text, SimProfile& out, std::string& error) {
    // The last argument turns parse exceptions off, so malformed or empty text comes back as a
    // discarded value and is reported below. The try block is for values of the wrong type.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    try {
        // Filled in a local and moved to `out` only at the end, so a field that throws halfway
        // leaves the caller's profile untouched.
        SimProfile p;
        p.seed = j.value("seed", p.seed);
        p.startDelay = j.value("startDelay", p.startDelay);
        if (j.contains("startThread")) p.startOnWorker = j.value("startThread", std::string("worker")) == "worker";
        p.autoClose = j.value("autoClose", p.autoClose);
        if (auto it = j.find("adapters"); it != j.end() && it->is_array())
            for (auto& a : *it)
                p.adapters.push_back({a.value("class", std::string()), a.value("ready", true),
                                      a.value("description", std::string())});
        // Must be read before the units, which start as copies of it. With a default loadDelay of
        // 2 and a unit that gives only fillRate 0, that unit still waits 2 seconds before it
        // reports no fill.
        if (auto it = j.find("default"); it != j.end() && it->is_object()) ReadUnit(*it, p.defaults);
        if (auto it = j.find("units"); it != j.end() && it->is_object())
            for (auto& [unit, v] : it->items()) {
                SimUnitProfile u = p.defaults;
                // A unit whose value is not an object is still listed, as a plain copy of the
                // defaults.
                if (v.is_object()) ReadUnit(v, u);
                p.units[unit] = u;
            }
        out = std::move(p);
        return true;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return false;
    }
}

// ------------------------------------------------------------------ ad objects

class SimAdNetwork::SimBanner : public BannerView, public std::enable_shared_from_this<SimBanner> {
public:
    SimBanner(SimAdNetwork& net, std::string unit, BannerAnchor anchor)
        : net_(net), unit_(std::move(unit)), anchor_(anchor) {}
    ~SimBanner() override { DropView(); }

    void Load() override {
        if (destroyed_) return;
        const SimUnitProfile& u = net_.profile().Unit(unit_);
        // The outcome is drawn when the load is asked for, not when it answers, so the random
        // sequence follows the order of requests and not their delays. A draw is below 1, so
        // fillRate 1 fills each time and 0 never does.
        const bool fills = net_.Draw() < u.fillRate;
        // The queued callback holds only a weak reference, so a waiting load does not keep a
        // dropped banner alive. shared_from_this needs the banner to be owned by a shared_ptr, as
        // CreateBanner makes it.
        std::weak_ptr<SimBanner> weak = shared_from_this();
        AdError err{u.noFillCode, u.noFillMessage};
        net_.PostAt(u.workerThread, net_.LoadStart() + u.loadDelay, [weak, fills, err] {
            auto self = weak.lock();
            // The banner may have been released or destroyed during the delay; the answer is then
            // dropped without a callback.
            if (!self || self->destroyed_) return;
            self->loaded_ = fills;
            if (fills) {
                if (self->onLoaded) self->onLoaded();
            } else if (self->onFailedToLoad) {
                self->onFailedToLoad(err);
            }
        });
    }
    void Show() override {
        if (destroyed_ || !loaded_) return;
        // The view is built at the first Show and reused after Hide. Without a canvas view_ stays
        // empty, so the next Show tries again.
        if (!view_) MakeView();
        if (GameObject* v = view_.Get()) {
            v->SetActive(true);
            Place(v);
        }
        // The paid value is reported once in the banner's life: hiding, showing again or reloading
        // does not repeat it.
        if (!paid_) {
            paid_ = true;
            const SimUnitProfile& u = net_.profile().Unit(unit_);
            std::weak_ptr<SimBanner> weak = shared_from_this();
            AdValue value{u.paidMicros, u.currency, 3};
            net_.Post(u.workerThread, 0.2f, [weak, value] {
                if (auto self = weak.lock(); self && self->onPaid) self->onPaid(value);
            });
        }
    }
    void Hide() override {
        if (GameObject* v = view_.Get()) v->SetActive(false);
    }
    void SetPosition(BannerAnchor anchor) override {
        anchor_ = anchor;
        // Goes back from coordinates to docking; Place looks at custom_ first and would otherwise
        // ignore the new anchor.
        custom_ = false;
        if (GameObject* v = view_.Get()) Place(v);
    }
    void SetPosition(int x, int y) override {
        custom_ = true;
        x_ = x;
        y_ = y;
        if (GameObject* v = view_.Get()) Place(v);
    }
    void Destroy() override {
        // Final: Load and Show return early from now on, and a load still waiting is discarded by
        // its own check of this flag.
        destroyed_ = true;
        loaded_ = false;
        DropView();
    }
    ResponseInfo GetResponseInfo() const override { return {net_.profile().Unit(unit_).adapterClass}; }
    bool visible() const {
        GameObject* v = view_.Get();
        return v && v->activeSelf();
    }
    // Zero while hidden and also when placed by coordinates, so only a docked banner reports
    // height.
    float Height() const override { return visible() && !custom_ ? kHeight : 0; }

private:
    void MakeView() {
        GameObject* canvas = net_.Canvas();
        if (!canvas) {
            engine::Log::Warning("SimAdNetwork: no \"AdCanvas\" in the scene, the banner stays invisible");
            return;
        }
        GameObject* go = GameObject::Create("SimBanner", canvas);
        auto* bg = go->AddComponent<engine::Image>();
        bg->SetColor({0.97f, 0.96f, 0.92f, 1});
        GameObject* edge = GameObject::Create("Edge", go);
        edge->transform().anchorMin = {0, 1};
        edge->transform().anchorMax = {1, 1};
        edge->transform().pivot = {0.5f, 1};
        edge->transform().sizeDelta = {0, 6};
        edge->AddComponent<engine::Image>()->SetColor({0.95f, 0.68f, 0.15f, 1});
        GameObject* tag = GameObject::Create("Tag", go);
        tag->transform().anchorMin = tag->transform().anchorMax = {0, 0.5f};
        tag->transform().pivot = {0, 0.5f};
        tag->transform().anchoredPosition = {28, 0};
        tag->transform().sizeDelta = {150, 70};
        tag->AddComponent<engine::Image>()->SetColor({0.95f, 0.68f, 0.15f, 1});
        AddLabel(tag, "Text", "TEST AD", 30, {1, 1, 1, 1}, {0, 0}, {1, 1}, true);
        auto* info = AddLabel(go, "Info", "Banner \xC2\xB7 " + unit_, 34, {0.25f, 0.27f, 0.33f, 1}, {0, 0}, {1, 1});
        info->transform().anchoredPosition = {90, 0};
        view_ = go;
    }
    void Place(GameObject* v) {
        auto& rt = v->transform();
        const float h = kHeight;
        if (custom_) {
            rt.anchorMin = rt.anchorMax = {0, 1};
            rt.pivot = {0, 1};
            // Coordinates count down from the top left corner while the canvas counts up, hence
            // the sign: y = 200 becomes -200 from the top anchor.
            rt.anchoredPosition = {static_cast<float>(x_), static_cast<float>(-y_)};
            rt.sizeDelta = {1080, h};
            return;
        }
        const bool top = anchor_ == BannerAnchor::Top;
        rt.anchorMin = {0, top ? 1.0f : 0.0f};
        rt.anchorMax = {1, top ? 1.0f : 0.0f};
        rt.pivot = {0.5f, top ? 1.0f : 0.0f};
        rt.anchoredPosition = {0, 0};
        rt.sizeDelta = {0, h};
        // The coloured edge belongs on the side facing the content: the lower side of a top
        // banner, the upper side of a bottom one. It is looked up by the name MakeView gave it.
        if (GameObject* edge = v->Find("Edge")) {
            edge->transform().anchorMin = {0, top ? 0.0f : 1.0f};
            edge->transform().anchorMax = {1, top ? 0.0f : 1.0f};
            edge->transform().pivot = {0.5f, top ? 0.0f : 1.0f};
        }
    }
    void DropView() {
        if (GameObject* v = view_.Get()) GameObject::Destroy(v);
        view_.Reset();
    }

    // An anchored adaptive banner on a phone: about 56 dp, three canvas units a dp.
    static constexpr float kHeight = 168;
    // Methods call through this reference, so the network must still exist when they run. The
    // destructor only drops the view and does not use it.
    SimAdNetwork& net_;
    std::string unit_;
    BannerAnchor anchor_;
    bool custom_ = false;
    int x_ = 0, y_ = 0;
    bool loaded_ = false, destroyed_ = false, paid_ = false;
    engine::Ref<GameObject> view_;
};

class SimAdNetwork::SimFullScreen : public FullScreenAd, public std::enable_shared_from_this<SimFullScreen> {
public:
    SimFullScreen(SimAdNetwork& net, AdFormat format, std::string unit)
        : net_(net), format_(format), unit_(std::move(unit)) {}
    ~SimFullScreen() override { DropView(); }

    AdFormat Format() const override { return format_; }
    // An ad is good for one show. shown_ is set before the outcome is known, so a show that fails
    // uses the ad up too.
    bool CanShow() const override { return !shown_ && !destroyed_; }
    void Show(std::function<void()> onReward) override {
        if (!CanShow()) return;
        shown_ = true;
        onReward_ = std::move(onReward);
        const SimUnitProfile& u = net_.profile().Unit(unit_);
        std::weak_ptr<SimFullScreen> weak = shared_from_this();
        // Draw stands first so that a chance is taken even when another ad is already up; swapped,
        // the short circuit would skip it and shift all later results.
        if (net_.Draw() < u.showFailRate || net_.IsShowingFullScreen()) {
            net_.Post(u.workerThread, 0.1f, [weak] {
                auto self = weak.lock();
                if (self && self->onFailedToPresent) self->onFailedToPresent({1, "The ad failed to show."});
            });
            return;
        }
        // Runs before the callbacks are queued, so IsShowingFullScreen is already true when Show
        // returns. The network's shared pointer keeps the ad alive on screen even if the caller
        // lets go of it.
        net_.BeginShow(shared_from_this());
        AdValue value{u.paidMicros, u.currency, 3};
        // One queued callback delivers all three, which keeps their order fixed: presented,
        // impression, paid.
        net_.Post(u.workerThread, 0, [weak, value] {
            auto self = weak.lock();
            if (!self) return;
            if (self->onPresented) self->onPresented();
            if (self->onImpression) self->onImpression();
            if (self->onPaid) self->onPaid(value);
        });
    }
    // Only bars a later Show. An ad already on screen stays there until Close.
    void Destroy() override { destroyed_ = true; }
    ResponseInfo GetResponseInfo() const override { return {net_.profile().Unit(unit_).adapterClass}; }

    bool rewarded() const { return format_ == AdFormat::Rewarded || format_ == AdFormat::RewardedInterstitial; }
    GameObject* view() const { return view_.Get(); }

    // Main thread, while on screen.
    void Step(float dt) {
        elapsed_ += dt;
        const SimUnitProfile& u = net_.profile().Unit(unit_);
        const float goal = rewarded() ? u.rewardSeconds : 0;
        // The flag makes the reward a single event. Closing earlier ends the stepping, so an ad
        // closed before its goal is not rewarded.
        if (rewarded() && !earned_ && elapsed_ >= goal) {
            earned_ = true;
            std::weak_ptr<SimFullScreen> weak = shared_from_this();
            net_.Post(u.workerThread, 0, [weak] {
                auto self = weak.lock();
                if (self && self->onReward_) self->onReward_();
            });
        }
        if (engine::Text* t = countdown_.Get()) {
            // Rounds up, so the count reaches 0 only at the end: 4.2 seconds left gives 5.199 and
            // shows 5, while exactly 4 gives 4.999 and shows 4.
            const int left = static_cast<int>(std::max(0.0f, goal - elapsed_) + 0.999f);
            // The space after the last escape is needed: a hex escape takes in every hex digit
            // that follows, and the "c" of "close" is one.
            if (rewarded()) t->text = earned_ ? "Reward earned \xE2\x80\x94 close the ad" : "Reward in " + std::to_string(left) + " s";
            else t->text = "Ad \xC2\xB7 " + std::to_string(static_cast<int>(elapsed_)) + " s";
        }
        // With rewardSeconds 5 and autoClose 2, a rewarded ad closes at 7 seconds and other
        // formats at 2. The reward is queued above, before Close queues the dismissal, so with
        // equal due times it still arrives first.
        if (net_.profile().autoClose >= 0 && elapsed_ >= goal + net_.profile().autoClose) Close();
    }
    void Close() {
        // The button, autoClose and CloseShowing all end here; the flag keeps the dismissal to
        // one.
        if (closed_) return;
        closed_ = true;
        DropView();
        // This may release the network's hold on the ad. The callers keep a shared pointer of
        // their own during the call, without which the lines below would use a deleted object.
        net_.EndShow(this);
        const SimUnitProfile& u = net_.profile().Unit(unit_);
        std::weak_ptr<SimFullScreen> weak = shared_from_this();
        net_.Post(u.workerThread, 0, [weak] {
            auto self = weak.lock();
            if (self && self->onDismissed) self->onDismissed();
        });
    }
    void MakeView() {
        GameObject* canvas = net_.Canvas();
        // The ad still counts as showing without a view, and its time still runs. There is no
        // close button then, so only autoClose or CloseShowing ends it.
        if (!canvas) {
            engine::Log::Warning("SimAdNetwork: no \"AdCanvas\" in the scene, the full-screen ad has no view");
            return;
        }
        GameObject* go = GameObject::Create("SimFullScreenAd", canvas);
        go->transform().Stretch();
        go->AddComponent<engine::Image>()->SetColor({0.07f, 0.09f, 0.15f, 0.97f});
        GameObject* card = GameObject::Create("Card", go);
        card->transform().sizeDelta = {880, 900};
        auto* cardImg = card->AddComponent<engine::Image>();
        cardImg->SetColor({0.16f, 0.2f, 0.32f, 1});
        AddLabel(card, "Title", "TEST AD", 130, {0.98f, 0.75f, 0.2f, 1}, {0, 0.72f}, {1, 0.95f}, true);
        std::string kind = AdFormatName(format_);
        // The cast to unsigned char is required by toupper, whose behaviour is undefined for
        // negative char values.
        kind[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(kind[0])));
        AddLabel(card, "Format", kind, 56, {1, 1, 1, 1}, {0, 0.56f}, {1, 0.7f}, true);
        AddLabel(card, "Unit", unit_, 38, {0.75f, 0.8f, 0.9f, 1}, {0.05f, 0.44f}, {0.95f, 0.56f});
        countdown_ = AddLabel(card, "Countdown", "", 50, {1, 1, 1, 1}, {0, 0.12f}, {1, 0.32f});
        GameObject* close = GameObject::Create("CloseButton", go);
        close->transform().anchorMin = close->transform().anchorMax = {1, 1};
        close->transform().pivot = {1, 1};
        close->transform().anchoredPosition = {-40, -60};
        close->transform().sizeDelta = {260, 110};
        close->AddComponent<engine::Image>()->SetColor({0.9f, 0.3f, 0.3f, 1});
        auto* btn = close->AddComponent<engine::Button>();
        AddLabel(close, "Text", "Close \xC3\x97", 46, {1, 1, 1, 1}, {0, 0}, {1, 1}, true);
        std::weak_ptr<SimFullScreen> weak = shared_from_this();
        // Weak, because the button belongs to the view the ad owns. The locked pointer also keeps
        // the ad alive while Close runs.
        btn->onClick.AddListener([weak] {
            if (auto self = weak.lock()) self->Close();
        });
        view_ = go;
        // Writes the first countdown text at once, without adding any time.
        Step(0);
    }

private:
    void DropView() {
        if (GameObject* v = view_.Get()) GameObject::Destroy(v);
        view_.Reset();
        countdown_.Reset();
    }

    SimAdNetwork& net_;
    AdFormat format_;
    std::string unit_;
    bool shown_ = false, destroyed_ = false, earned_ = false, closed_ = false;
    float elapsed_ = 0;
    std::function<void()> onReward_;
    engine::Ref<GameObject> view_;
    engine::Ref<engine::Text> countdown_;
};

// ------------------------------------------------------------------ network

SimAdNetwork::SimAdNetwork(SimProfile profile) : profile_(std::move(profile)), rng_(profile_.seed) {
    worker_ = std::thread([this] {
        std::unique_lock lock(workerLock_);
        for (;;) {
            workerWake_.wait(lock, [this] { return workerStop_ || !workerBatch_.empty(); });
            // Stops only with no batch left, so work handed over before the stop is still run.
            if (workerBatch_.empty() && workerStop_) return;
            auto batch = std::move(workerBatch_);
            workerBatch_.clear();
            // Callbacks run without the lock. workerBusy_ is cleared only after the last one,
            // since it is what RunOnWorker waits for.
            lock.unlock();
            for (auto& fn : batch) fn();
            lock.lock();
            workerBusy_ = false;
            workerDone_.notify_all();
        }
    });
}

SimAdNetwork::~SimAdNetwork() {
    {
        std::lock_guard lock(workerLock_);
        // Set under the lock so that the worker cannot miss the change between testing its
        // condition and going to sleep.
        workerStop_ = true;
    }
    workerWake_.notify_all();
    // The thread uses members of this object, so it must end before they are destroyed; a
    // std::thread destroyed while joinable also terminates the program.
    worker_.join();
}

void SimAdNetwork::SetTestDeviceIds(const std::vector<std::string>& ids) {
    engine::Log::Debug("SimAdNetwork: " + std::to_string(ids.size()) + " test devices");
}

void SimAdNetwork::SetRequestConfiguration(const RequestConfiguration& c) {
    if (c == requestConfiguration_) return;
    requestConfiguration_ = c;
    engine::Log::Debug(std::string("SimAdNetwork: requests child-directed ") + ChildDirectedName(c.childDirected) +
                       (c.nonPersonalized ? ", non-personalised" : ", personalised") +
                       (c.maxAdContentRating.empty() ? "" : ", rated " + c.maxAdContentRating));
}

void SimAdNetwork::Initialize(std::function<void(const std::vector<AdapterStatus>&)> onComplete) {
    std::vector<AdapterStatus> adapters = profile_.adapters;
    if (adapters.empty()) adapters.push_back({"com.google.ads.mediation.sim.SimMediationAdapter", true, "Ready"});
    // A second start-up completes with the first one.
    if (startDue_ < 0) startDue_ = now_ + std::max(0.0f, profile_.startDelay);
    // Asked for at 1.0 with a 0.5 delay, start-up is due at 1.5. A second call at 1.2 is queued
    // for 1.5 behind the first; one at 3.0 runs at the next collection of due work.
    PostAt(profile_.startOnWorker, startDue_, [onComplete, adapters] {
        if (onComplete) onComplete(adapters);
    });
}

std::shared_ptr<BannerView> SimAdNetwork::CreateBanner(const std::string& unitId, BannerSize, BannerAnchor anchor) {
    // The requested size is not used: a docked banner spans its parent at one fixed height.
    return std::make_shared<SimBanner>(*this, unitId, anchor);
}

void SimAdNetwork::Load(AdFormat format, const std::string& unitId, LoadCompletion completion) {
    const SimUnitProfile& u = profile_.Unit(unitId);
    const bool fills = Draw() < u.fillRate;
    std::shared_ptr<SimFullScreen> ad = fills ? std::make_shared<SimFullScreen>(*this, format, unitId) : nullptr;
    AdError err{u.noFillCode, u.noFillMessage};
    // LoadStart holds back early requests: with start-up due at 1.5 and a loadDelay of 1, a load
    // asked for at 1.2 answers at 2.5. The queued callback owns the ad until it is handed over.
    PostAt(u.workerThread, LoadStart() + u.loadDelay, [ad, err, completion] {
        if (completion) completion(ad, ad ? AdError{} : err);
    });
}

void SimAdNetwork::Post(bool worker, double delay, std::function<void()> fn) {
    PostAt(worker, now_ + std::max(0.0, delay), std::move(fn));
}

void SimAdNetwork::PostAt(bool worker, double due, std::function<void()> fn) {
    // Callbacks on the worker may load or show ads and so post from there, hence the lock.
    std::lock_guard lock(postLock_);
    // A past time is raised to the present, so late work takes its turn by order number instead of
    // jumping ahead.
    pending_.push_back({std::max(now_, due), order_++, worker, std::move(fn)});
}

double SimAdNetwork::Draw() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_); }

// Finds or creates the layer in the current scene at each call, so a new scene gets its own. Null
// when there is no scene or it has no "AdCanvas".
GameObject* SimAdNetwork::Canvas() const {
    engine::Scene* scene = engine::Scene::Current();
    GameObject* canvas = scene ? scene->Find("AdCanvas") : nullptr;
    if (!canvas) return nullptr;
    // The library's views sit above the app's own, as native views do: the banner is never
    // dimmed by a dialog of the game, and a full-screen ad covers both.
    GameObject* layer = canvas->Find("SimAdLayer");
    if (!layer) {
        layer = GameObject::Create("SimAdLayer", canvas);
        layer->transform().Stretch();
    }
    return layer;
}

void SimAdNetwork::KeepViewsOnTop() {
    engine::Scene* scene = engine::Scene::Current();
    GameObject* canvas = scene ? scene->Find("AdCanvas") : nullptr;
    GameObject* layer = canvas ? canvas->Find("SimAdLayer") : nullptr;
    if (!layer) return;
    // Reordered only when something has been added after it, so an undisturbed scene is not
    // touched on each Tick.
    if (layer->GetSiblingIndex() != static_cast<int>(canvas->childCount()) - 1) layer->SetAsLastSibling();
    if (showing_)
        if (GameObject* v = showing_->view())
            if (v->GetSiblingIndex() != static_cast<int>(layer->childCount()) - 1) v->SetAsLastSibling();
}

void SimAdNetwork::BeginShow(std::shared_ptr<SimFullScreen> ad) {
    showing_ = ad;
    ad->MakeView();
}

void SimAdNetwork::EndShow(SimFullScreen* ad) {
    if (showing_.get() == ad) showing_.reset();
}

bool SimAdNetwork::CloseShowing() {
    if (!showing_) return false;
    // The copy keeps the ad alive while Close resets showing_.
    auto ad = showing_;
    ad->Close();
    return true;
}

void SimAdNetwork::RunOnWorker(std::vector<std::function<void()>> batch) {
    if (batch.empty()) return;
    workerCallbacks_ += static_cast<int>(batch.size());
    std::unique_lock lock(workerLock_);
    workerBatch_ = std::move(batch);
    // Set together with the batch under one lock, so the wait below cannot end before the worker
    // has run it. The calling thread is blocked meanwhile, so a worker callback must not wait for
    // it.
    workerBusy_ = true;
    workerWake_.notify_all();
    workerDone_.wait(lock, [this] { return !workerBusy_; });
}

void SimAdNetwork::Tick(float dt) {
    now_ += dt;
    KeepViewsOnTop();
    if (showing_) {
        // The ad may close itself in this step and reset showing_; the copy keeps it alive until
        // Step returns. Stepping comes before the collection below, so a reward earned now is
        // delivered in this same Tick.
        auto keep = showing_;
        keep->Step(dt);
    }
    std::vector<Pending> due;
    {
        // Due work is moved to a local list and the lock released before any of it runs. A
        // callback can then post without deadlock or disturbing the loop; what it posts waits for
        // a later Tick, even with no delay.
        std::lock_guard lock(postLock_);
        auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                           [this](const Pending& p) { return p.due > now_; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
        pending_.erase(split, pending_.end());
    }
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        // Order numbers are unique, so equal times still sort the same way on each run.
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // Runs of worker callbacks go to the worker together; main ones run here, in order.
    std::vector<std::function<void()>> batch;
    // For worker A, worker B, main C, worker D: A and B go over as one batch and finish, C runs
    // here, then D goes over after the loop.
    for (auto& p : due) {
        if (p.worker) {
            batch.push_back(std::move(p.fn));
            continue;
        }
        RunOnWorker(std::move(batch));
        // A moved-from vector has unspecified contents, so it is emptied before being filled
        // again.
        batch.clear();
        p.fn();
    }
    RunOnWorker(std::move(batch));
}

// ------------------------------------------------------------------ choice

std::unique_ptr<AdNetwork> MakeAdNetwork(const std::string& choice, float autoClose, std::string& error) {
    // Null here is not an error and `error` is left as it was, so a caller that tells the two
    // apart by the text must pass it in empty.
    if (choice == "off" || choice.empty()) return nullptr;
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    if (choice != "sim" && choice.rfind("sim:", 0) != 0) {
        error = "--ads takes off, sim or sim:PROFILE.json";
        return nullptr;
    }
    std::optional<std::string> text;
    std::string where;
    if (choice == "sim") {
        where = "Ads/SimProfile";
        text = engine::Resources::LoadText(where);
    } else {
        where = choice.substr(4);
        std::ifstream in(where, std::ios::binary);
        if (in) {
            std::ostringstream ss;
            ss << in.rdbuf();
            text = ss.str();
        }
    }
    if (!text) {
        error = "the ad profile \"" + where + "\" cannot be read";
        return nullptr;
    }
    SimProfile profile;
    std::string why;
    if (!SimProfile::FromJson(*text, profile, why)) {
        error = "the ad profile \"" + where + "\" is not valid: " + why;
        return nullptr;
    }
    // A negative argument leaves the profile's own setting in force; zero or more replaces it.
    if (autoClose >= 0) profile.autoClose = autoClose;
    engine::Log::Info("Ads: simulated network, profile \"" + where + "\", seed " + std::to_string(profile.seed));
    return std::make_unique<SimAdNetwork>(std::move(profile));
}

}  // namespace platform
