#pragma once

#include "Records/PutBackReport.h"

/// The sentences that present putting a removal back, shared by the window and the command line.
namespace PutBackWording {

/// "Put back" on the result screen.
QString buttonText();
/// Shown on the button while the items are being put back.
QString busyText();
/// "3 items put back in place." or why nothing was done.
QString headline(const PutBackReport &report);
/// Said when the journal predates recorded identities.
QString placesOnlyNote();
/// The label above the items that were left where they are.
QString notPutBackLabel();
/// The line for an item that was not put back.
QString problemText(const PutBackProblem &problem);

} // namespace PutBackWording
