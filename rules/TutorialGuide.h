#pragma once
// What the tutorial round asks of the guide that owns it: move on once a step is solved,
// and stop the looping hint once the piece has been put down.
class TutorialGuide {
public:
    virtual ~TutorialGuide() = default;
    // The step was solved: the next one shows `time` seconds later.
    virtual void ShowNextTutorial(float time) = 0;
    virtual void CloseLoopAnim() = 0;
};
