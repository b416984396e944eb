/*
 * Implements the package query of the abstract platform utilities for Android.
 */
#pragma once
#include "services/PlatformUtilsAbstract.h"

class ZeltoAndroidPlatformUtils : public PlatformUtilsAbstract {
public:
    bool IsPackageInstalled(const std::string& packageName) override;
};
