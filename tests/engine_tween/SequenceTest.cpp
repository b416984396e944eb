/*
 * Steps tween sequences frame by frame at 1/60 s and checks on which frame callbacks ran and where
 * the object stood. Tweens are handed to a sequence with Append, Join or Insert and then run on
 * its timeline. Mark makes callbacks that record a name and the current frame, and Tick moves the
 * frame counter and the app together, so both stay in step. Tests in which the sequence ends or is
 * killed hold it through a Ref, which turns empty once it is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/ui/CanvasGroup.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class SequenceTest : public ::testing::Test {
protected:
    App app;
    GameObject* obj = GameObject::Create("Obj");
    int frame = 0;
    std::vector<std::pair<std::string, int>> events;  // name, frame it ran in

    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // The counter goes up before the app steps, so a callback run in the first step
            // records frame 1.
            ++frame;
            app.Tick(kDt);
        }
    }
    Tween::Callback Mark(std::string name) {
        return [this, name] { events.emplace_back(name, frame); };
    }
    float X() const { return obj->transform().anchoredPosition.x; }
};

TEST_F(SequenceTest, CollectMotionRunsItsStepsOnTheirFrames) {
    GameObject* dest = GameObject::Create("Dest");
    dest->transform().anchoredPosition = {300, 0};
    Sequence& s = Sequence::Create();
    // The scale takes 0 to 0.4 s. The move and the joined scale both begin at 0.4 s, wait 0.25 s
    // and run until 0.95 s, which is frame 57, where the callback follows.
    s.Append(Tween::Scale(obj, 1.5f, 0.4f).SetEase(Ease::InSine))
        .Append(Tween::Move(obj, dest->transform().position(), 0.3f).SetDelay(0.25f).SetEase(Ease::InOutSine))
        .Join(Tween::Scale(obj, 0.8f, 0.3f).SetDelay(0.25f).SetEase(Ease::InOutSine))
        .AppendCallback(Mark("end"));
    Tick(24);  // 0.4 s
    EXPECT_FLOAT_EQ(obj->transform().localScale.x, 1.5f);
    Tick(15);  // 0.65 s: the delay of the move has just passed
    EXPECT_NEAR(X(), 0, 1e-3);
    EXPECT_NEAR(obj->transform().localScale.x, 1.5f, 1e-3);
    Tick(9);  // 0.8 s: half way through the move
    // InOutSine is symmetric, so half the time is half the way: 150 of 300, and 1.15 between 1.5
    // and 0.8.
    EXPECT_NEAR(X(), 150, 1e-2);
    EXPECT_NEAR(obj->transform().localScale.x, 1.15f, 1e-3);
    Tick(8);
    EXPECT_TRUE(events.empty());
    Tick();  // 0.95 s
    EXPECT_FLOAT_EQ(X(), 300);
    EXPECT_FLOAT_EQ(obj->transform().localScale.x, 0.8f);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].second, 57);
}

TEST_F(SequenceTest, StaggeredCallbacksAndIntervalsLandOnTheirFrames) {
    // The shape of a line clear: one step per cell every 0.08 s, then 0.1 s, then the end.
    Sequence& s = Sequence::Create();
    for (const char* cell : {"c0", "c1", "c2"}) s.AppendCallback(Mark(cell)).AppendInterval(0.08f);
    s.AppendInterval(0.1f).AppendCallback(Mark("done"));
    Tick(30);
    // A callback runs on the first frame at or past its time: 0.08 s is 4.8 frames, so frame 5;
    // 0.16 s is 9.6, so 10; 0.34 s is 20.4, so 21.
    const std::vector<std::pair<std::string, int>> expected = {
        {"c0", 1}, {"c1", 5}, {"c2", 10}, {"done", 21}};  // 0, 0.08, 0.16, 0.34 s
    EXPECT_EQ(events, expected);
}

TEST_F(SequenceTest, InsertedTweensAndCallbacksKeepTheirTimes) {
    Sequence& s = Sequence::Create();
    s.Insert(0.2f, Tween::AnchorPosX(obj, 60, 0.2f).SetEase(Ease::Linear))
        .InsertCallback(0.5f, Mark("half"))
        .InsertCallback(0.1f, Mark("tenth"));
    // The length is the latest end of an item, not a sum: the tween ends at 0.4 s, the last
    // callback sits at 0.5 s.
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    Tick(12);
    EXPECT_NEAR(X(), 0, 1e-3);
    Tick(6);
    EXPECT_NEAR(X(), 30, 1e-2);
    Tick(12);
    const std::vector<std::pair<std::string, int>> expected = {{"tenth", 6}, {"half", 30}};
    EXPECT_EQ(events, expected);
}

TEST_F(SequenceTest, OneLongStepRunsEverythingPassedInTimeOrder) {
    Sequence& s = Sequence::Create();
    // Added out of time order on purpose. "a" and "b" share 0.1 s and must keep the order in which
    // they were added.
    s.InsertCallback(0.3f, Mark("c")).InsertCallback(0.1f, Mark("a")).InsertCallback(0.1f, Mark("b"));
    s.Insert(0.2f, Tween::AnchorPosX(obj, 5, 0.05f).OnComplete(Mark("tween")));
    // One step of 1 s passes the whole timeline, so the tween, done at 0.25 s, must complete
    // before "c" at 0.3 s.
    app.Tick(1.0f);
    std::vector<std::string> order;
    for (auto& e : events) order.push_back(e.first);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "tween", "c"}));
    EXPECT_FLOAT_EQ(X(), 5);
}

TEST_F(SequenceTest, QueuedTweenStartsFromWhereThePreviousOneLeftTheObject) {
    Sequence& s = Sequence::Create();
    // Both tweens are created while x is 0. If the second took its start value then, it would run
    // from 0 to 0; at 0.75 s it must be half way from 100, at 50.
    s.Append(Tween::AnchorPosX(obj, 100, 0.5f).SetEase(Ease::Linear))
        .Append(Tween::AnchorPosX(obj, 0, 0.5f).SetEase(Ease::Linear));
    Tick(45);
    EXPECT_NEAR(X(), 50, 1e-2);
    Tick(15);
    EXPECT_FLOAT_EQ(X(), 0);
}

TEST_F(SequenceTest, SequenceDiesWithItsLinkAndSkipsItsCallbacks) {
    GameObject* owner = GameObject::Create("Owner");
    auto* comp = owner->AddComponent<CanvasGroup>();
    Ref<Tween> s = &Sequence::Create()
                        .AppendCallback(Mark("first"))
                        .AppendInterval(0.5f)
                        .AppendCallback(Mark("late"))
                        .SetLink(*comp);
    Tick(5);
    // Only 5 frames have passed, so "late" at 0.5 s is still to come and must not run once the
    // linked component is destroyed.
    GameObject::Destroy(owner);
    Tick(60);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "first");
    EXPECT_FALSE(s);
}

TEST_F(SequenceTest, ChildWithADeadTargetDropsOutAndTheRestGoesOn) {
    GameObject* doomed = GameObject::Create("Doomed");
    Sequence& s = Sequence::Create();
    s.Append(Tween::AnchorPosX(doomed, 100, 0.5f).OnComplete(Mark("doomed done")))
        .Join(Tween::AnchorPosX(obj, 100, 0.5f))
        .AppendCallback(Mark("end"));
    Tick(5);
    // The destroyed target's tween drops out without its OnComplete, yet the joined tween and the
    // closing callback keep their times.
    GameObject::Destroy(doomed);
    Tick(40);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "end");
    EXPECT_FLOAT_EQ(X(), 100);
}

TEST_F(SequenceTest, LoopsReplayTheTimeline) {
    struct Case {
        LoopType type;
        size_t callbacks;  // callbacks run forwards only
        float endX;
    };
    for (const Case& c : {Case{LoopType::Restart, 2, 10}, Case{LoopType::Yoyo, 1, 0}}) {
        SCOPED_TRACE(c.type == LoopType::Yoyo ? "yoyo" : "restart");
        events.clear();
        obj->transform().anchoredPosition = {0, 0};
        Ref<Tween> s = &Sequence::Create()
                            .Append(Tween::AnchorPosX(obj, 10, 0.25f).SetEase(Ease::Linear))
                            .AppendCallback(Mark("end"))
                            .SetLoops(2, c.type);
        // A loop of 0.25 s is 15 frames, so frame 16 is 1/15 into the second pass: x is 0.67 on
        // restart, or 9.33 on the way back with yoyo.
        Tick(16);  // one frame into the second loop
        EXPECT_NEAR(X(), c.type == LoopType::Yoyo ? 10 - 10.0f / 15 : 10.0f / 15, 1e-3);
        Tick(20);
        EXPECT_FALSE(s);
        EXPECT_EQ(events.size(), c.callbacks);
        EXPECT_FLOAT_EQ(X(), c.endX);
    }
}

TEST_F(SequenceTest, KillCompletingRunsWhatIsLeftOnceAndInOrder) {
    Sequence& s = Sequence::Create();
    s.AppendCallback(Mark("a"))
        .Append(Tween::AnchorPosX(obj, 40, 1))
        .AppendCallback(Mark("b"))
        .AppendInterval(1)
        .AppendCallback(Mark("c"));
    Tick(2);
    s.Kill(true);
    // 200 frames are longer than the whole 2 s timeline, so a callback that could run a second
    // time would show up.
    Tick(200);
    std::vector<std::string> order;
    for (auto& e : events) order.push_back(e.first);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FLOAT_EQ(X(), 40);
}

TEST_F(SequenceTest, KillStopsChildrenWhereTheyAre) {
    Ref<Tween> s = &Sequence::Create().Append(Tween::AnchorPosX(obj, 60, 1).SetEase(Ease::Linear))
                        .AppendCallback(Mark("end"));
    Tick(30);
    // A plain Kill leaves x at 30, half of the way to 60, and skips the callback, unlike
    // Kill(true).
    s->Kill();
    Tick(60);
    EXPECT_NEAR(X(), 30, 1e-2);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(s);
}

TEST_F(SequenceTest, MisuseIsRefusedWithALogLine) {
    LogCapture log;
    Sequence& s = Sequence::Create();
    Tween& endless = Tween::AnchorPosX(obj, 10, 0.25f).SetLoops(-1, LoopType::Yoyo);
    s.Append(endless);
    EXPECT_TRUE(log.ContainsAt(LogLevel::Warning, "endless"));
    // Inside a sequence the endless tween is cut to a single pass, so the length stays finite at
    // 0.25 s and x ends at 10.
    EXPECT_FLOAT_EQ(s.Duration(), 0.25f);
    s.Append(endless);  // already inside
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "already belongs"));
    Tick();
    // The first step closes the timeline: a later addition is refused and logged, and the item
    // count stays at 1.
    s.AppendCallback(Mark("late"));
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "has started"));
    EXPECT_EQ(s.ItemCount(), 1u);
    Tick(30);
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(X(), 10);
}

TEST_F(SequenceTest, EmptySequenceCompletesInItsFirstStep) {
    // With no items the length is zero, but completion still waits for the first step and does not
    // happen at creation.
    Sequence::Create().OnComplete(Mark("done"));
    Tick();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].second, 1);
}

}  // namespace
