#pragma once
// The guide's analytics reports. The analytics vocabulary plugs itself in; until then
// nothing is reported.
class GuideReports {
public:
    virtual ~GuideReports() = default;
    // A step (0 to 3) or the last page (4) is shown.
    virtual void LogGuideStart(int page) {}
    // The step `page` was solved.
    virtual void LogGuideComplete(int page) {}
    // The guide was left at step `page`, before its last page.
    virtual void LogGuideSkip(int page) {}

    static GuideReports& Get() {
        static GuideReports none;
        return current_ ? *current_ : none;
    }
    static GuideReports* Set(GuideReports* reports) {
        GuideReports* old = current_;
        current_ = reports;
        return old;
    }

private:
    static inline GuideReports* current_ = nullptr;
};
