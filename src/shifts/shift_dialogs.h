#pragma once
// The shift-date and crew-group dialogs of the main window's shift panel: the choice is
// stored in KUPON1.INI section SMENA and shown on the calling button; it takes effect
// when a shift number is chosen.
#include "platform/gui/dialog.h"

namespace shifts {

// Date dialog (starts at today's date); stores odatum_smene and sets the caption of o to
// "DATUM;" + the date, however the dialog ends. True when the date was stepped or confirmed
// (the caller marks its button as changed).
bool IZMENA_DATUMA_SMENE(const gui::ObjectRef& o);

// Group dialog (starts at the current shift's group); stores ogrupa_smene; a pressed
// letter becomes the caption "GRUPA;" + letter of o. True when a letter was pressed.
bool IZMENA_GRUPE_SMENE(const gui::ObjectRef& o);

} // namespace shifts
