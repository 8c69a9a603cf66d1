#pragma once

#include "Platform/Alert.h"
#include "Platform/UpdateCheck.h"

#include <QString>

/// The texts of the update command and of the messages that end a check, in the current language.
namespace UpdateCopy {

/// "Check for Updates…", ending in one ellipsis character.
QString checkMenu();

/// The alert that tells the user how a check ended; when a release can be downloaded, its first
/// button opens the release's page.
Alert alert(const UpdateCheck &check);

} // namespace UpdateCopy
