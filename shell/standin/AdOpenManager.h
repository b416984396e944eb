#pragma once
// Stand-in for the app-open ad until the ad networks exist.
namespace standin {

class AdOpenManager {
public:
    static AdOpenManager& Instance() {
        static AdOpenManager instance;
        return instance;
    }
    bool inited = false;
    void Init() { inited = true; }
};

}  // namespace standin
