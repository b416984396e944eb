#pragma once
// The installed-package check that the house ads ask for, behind an interface so that a test
// can answer for the device.
#include <string>

class PlatformUtilsAbstract {
public:
    virtual ~PlatformUtilsAbstract() = default;
    virtual bool IsPackageInstalled(const std::string& packageName) = 0;
};
