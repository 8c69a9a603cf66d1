#pragma once

#include <QString>

#include <optional>

/// The script that asks Finder to move a batch of items to the Trash, and the reading of the
/// error number the script runner prints when it fails.
namespace FinderScript {

/// How long Finder may take to answer, password prompt included.
inline constexpr int timeoutSeconds = 3600;
/// AppleScript's error number for a cancelled prompt.
inline constexpr int userCancelled = -128;
/// The Apple event error number for a sender that may not control the target application.
inline constexpr int notAuthorized = -1743;

/// The script text; its run handler takes the item paths as arguments.
const QString &source();

/// The number in parentheses at the very end of the error output, if there is one.
std::optional<int> errorCode(const QString &errorOutput);

} // namespace FinderScript
