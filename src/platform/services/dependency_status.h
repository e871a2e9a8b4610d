#pragma once
// The outcome of the analytics and messaging service's dependency check.

namespace rl::services {

enum class DependencyStatus {
    Available = 0,   // everything the service needs is there
    Missing,         // a component is not installed
    Disabled,        // a component is switched off on the device
    UpdateRequired,  // a component is too old
    Other,           // any other reason
};

// "Available", "Missing", ...: the name logged when the check fails.
const char* dependencyStatusName(DependencyStatus status);

}  // namespace rl::services
