#pragma once
// The send and the receive dialog: one row per production computer (its check-list
// button and its transfer button), a title button, a help and an end button.
namespace transfer {

// "Slanje podataka u KUPON računare": sends to one computer at a time.
void KUPON_PRENOS_SLANJE();
// "Prijem podataka iz KUPON računara": receives from one computer at a time.
void KUPON_PRENOS_PRIJEM();

} // namespace transfer
