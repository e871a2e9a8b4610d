/*
 * Gives the fixed text for a dependency status; a value that matches no enumerator falls past the
 * switch and also reads as "Other".
 */
#include "platform/services/dependency_status.h"

namespace rl::services {

const char* dependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::Missing:
            return "Missing";
        case DependencyStatus::Disabled:
            return "Disabled";
        case DependencyStatus::UpdateRequired:
            return "UpdateRequired";
        case DependencyStatus::Other:
            return "Other";
    }
    return "Other";
}

}  // namespace rl::services
