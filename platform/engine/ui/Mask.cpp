/*
 * Defines the out-of-line part of Mask's listed fields, nothing more.
 */
#include "platform/engine/ui/Mask.h"

#include <nlohmann/json.hpp>

namespace engine {

NF_LISTED_FIELDS_DEFINE(Mask)

}  // namespace engine
