#pragma once
// F2 of the workers register: the production workers taken over from the payroll
// program's worker register P__rad.dbf in the accounting folder.

namespace registers::workers {

// After the question, closes every open table, copies P__rad.dbf from the accounting
// folder (KUPON1.INI [PODACI] server_database) into the data folder and, for each payroll
// row whose ZANIMANJE_ begins with "*", rewrites the worker with that code (RBR_,
// RBARCOD_, a new UUID_, RNAZIV_ from surname, first name and workplace) or appends
// one. Nothing is deleted. Every failure is shown and leaves RADNICI.DBF as it was: no
// payroll file, a copy that did not succeed, a payroll table without the fields relied
// on, a table refused. Codes that do not fit the four digits of RBR_ are not taken and
// are listed. "PREUZETO" at the end of a successful run. No table is open afterwards.
void RADNICI_IZ_REGISTRA();

} // namespace registers::workers
