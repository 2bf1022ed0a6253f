#pragma once
// What the cards of the workers, work-order and downtime-reason registers share beyond
// the frame's card kit: a caption-and-field pair on a given row of the grid, and the
// record lock held while the card is open.
#include <string>

#include "registers/frame/card_kit.h"

namespace registers::nalozi {

// frame::card_field with the caption at `row` (the field one row below); returns the
// field's element.
gui::Element& card_field_at(frame::CardFrame& c, double row, const std::string& caption, const std::string& field,
                            const std::string& tooltip, const std::string& picture = "");

// card_begin, then the lock of the current record, tried once. false when there is no
// current row (nothing to edit: no card) or after the notice without a description when
// the lock is refused.
bool card_locked(frame::CardFrame& c);

// The closing button, the card run (the register window refreshed afterwards) and the
// lock released.
void card_run(frame::CardFrame& c, const std::string& exit_caption, const std::string& title, gui::GetList& xgetlist,
              const gui::ObjectRef& oBrowse);

} // namespace registers::nalozi
