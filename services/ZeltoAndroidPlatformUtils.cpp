/*
 * Answers the platform package query by handing it unchanged to the ZeltoAndroidUtils bridge.
 */
#include "services/ZeltoAndroidPlatformUtils.h"

#include "services/ZeltoAndroidUtils.h"

bool ZeltoAndroidPlatformUtils::IsPackageInstalled(const std::string& packageName) {
    return ZeltoAndroidUtils::IsPackageInstalled(packageName);
}
