#pragma once
// The outcome boxes of the transfer copies; each opens with the bare file name.
#include <string>

#include "app/list_users.h"
#include "transfer/file_copy.h"

namespace transfer {

// "<fajl>;Ne postoji folder:;<folder>;Prenos podataka nije moguć", error box, no title.
void folder_missing_box(const std::string& fajl, const std::string& folder);
// Copied: "<fajl>;Podaci su preneti" under "OK"; failed: "<fajl>;Prenos podataka nije
// uspeo" under "STOP"; a link or other file that is not a plain one: "<fajl>;Nije običan
// fajl (simbolička veza ili uređaj);Prenos podataka nije moguć" under "STOP"; a target in
// use: the table-not-available notice naming the file; a source folder that is a link:
// "<fajl>;Izvorni folder je simbolička veza;Prenos podataka nije moguć" under "STOP"; a
// table cut short: "<fajl>;Tabela nije cela:;<the reason>;Prenos podataka nije moguć"
// under "STOP"; a file that does not count, a program file that is not root's alone or names
// that fold to one: refusal_box.
void copy_outcome_box(const std::string& fajl, const CopyResult& result);
// The box of a file not sent for who may have put it there, true; false (no box) for any
// other outcome. A file that does not count: "<fajl>;Fajl nije prenet:;<the reason and its
// remedy>" (osnovka::untrusted_file_box); a program file that is not root's alone (or a sender
// that is not root): "<fajl>;Nova verzija nije preneta:;<the reason>;Nove verzije programa
// instalira samo administrator (root)." under "STOP"; names that differ only in case: "<each name>;Imena
// se razlikuju samo po velikim i malim slovima;Nijedan od ovih fajlova nije prenet" under
// "STOP".
bool refusal_box(const std::string& fajl, const CopyResult& result);
// "<tables>;<why the working list counts as others'>;Prenos podataka nije moguć: ...;<what to
// do>" under "STOP": the year archive and the working lists not received or sent, with the
// cause (another program's open list, a lock file missing or made anew, a folder that cannot be
// asked: app::others_on_list) and what to do.
void lists_open_box(const std::string& tables, const std::string& folder, const app::ListOthers& others);
// "<fajl>;Izvorni folder je simbolička veza:;<folder>;Prenos podataka nije moguć" under
// "STOP": a folder whose files are not sent.
void linked_folder_box(const std::string& fajl, const std::string& folder);

} // namespace transfer
