/*
 * Turns the outcome of a transfer step into the box the operator sees: a missing or linked folder,
 * a copy's result, a refused file or a working list held open elsewhere. Each text opens with the
 * file or table name and joins its parts with ';'. copy_outcome_box hands the three refusal
 * outcomes to refusal_box, so their texts are written in one place and callers may also use
 * refusal_box alone.
 */
#include "transfer/transfer_boxes.h"

#include "platform/osnovka/messages.h"
#include "platform/osnovka/trusted_files.h"

namespace transfer {

void folder_missing_box(const std::string& fajl, const std::string& folder)
{
    // Uses the error box with no title, unlike the other boxes here, which pass "STOP".
    osnovka::C__GRESKA(fajl + ";Ne postoji folder:;" + folder + ";Prenos podataka nije moguć");
}

void copy_outcome_box(const std::string& fajl, const CopyResult& result)
{
    // Each case shows exactly one box; no case returns a value or stops the transfer itself.
    switch (result.outcome) {
    case CopyOutcome::Copied:
        osnovka::C__PORUKA(fajl + ";Podaci su preneti", "OK");
        break;
    case CopyOutcome::TargetInUse:
        // A target in use goes through S_NET with only the file name and the refusal line, with no
        // reason text and no title.
        osnovka::S_NET(fajl + ";Prenos podataka nije moguć");
        break;
    case CopyOutcome::NotPlainFile:
        osnovka::C__GRESKA(fajl + ";Nije običan fajl (simbolička veza ili uređaj);Prenos podataka nije moguć",
                           "STOP");
        break;
    case CopyOutcome::LinkedFolder:
        osnovka::C__GRESKA(fajl + ";Izvorni folder je simbolička veza;Prenos podataka nije moguć", "STOP");
        break;
    case CopyOutcome::CutTable:
        osnovka::C__GRESKA(fajl + ";Tabela nije cela:;" + result.reason + ";Prenos podataka nije moguć", "STOP");
        break;
    case CopyOutcome::Untrusted:
    // These three outcomes fall through to refusal_box; its return value is dropped here because
    // each of them yields true there.
    case CopyOutcome::FoldedNames:
    case CopyOutcome::NotRootsProgram:
        refusal_box(fajl, result);
        break;
    case CopyOutcome::Failed:
        // The reason is added only when it is non-empty: reason "x" gives "<fajl>;Prenos podataka
        // nije uspeo:;x", an empty one ends the text after "uspeo".
        osnovka::C__GRESKA(fajl + ";Prenos podataka nije uspeo" + (result.reason.empty() ? "" : ":;" + result.reason),
                           "STOP");
        break;
    }
}

bool refusal_box(const std::string& fajl, const CopyResult& result)
{
    if (result.outcome == CopyOutcome::Untrusted) {
        osnovka::untrusted_file_box(fajl + ";Fajl nije prenet:", result.reason);
        return true;
    }
    if (result.outcome == CopyOutcome::NotRootsProgram) {
        osnovka::C__GRESKA(fajl + ";Nova verzija nije preneta:;" + result.reason
                               + ";Nove verzije programa instalira samo administrator (root).",
                           "STOP");
        return true;
    }
    if (result.outcome == CopyOutcome::FoldedNames) {
        // Unlike the other boxes, this one opens with result.reason (the clashing names) rather
        // than fajl, which is not used in this box.
        osnovka::C__GRESKA(result.reason + ";Imena se razlikuju samo po velikim i malim slovima;"
                                           "Nijedan od ovih fajlova nije prenet",
                           "STOP");
        return true;
    }
    // Any other outcome shows nothing, so a caller can tell a refusal from a plain failure and
    // show its own box.
    return false;
}

void lists_open_box(const std::string& tables, const std::string& folder, const app::ListOthers& others)
{
    // The cause and the remedy text both come from app::others_on_list_*, the remedy worded for
    // "prenos"; the "; ;" inserts a blank segment before the remedy.
    osnovka::C__GRESKA(tables + ";" + app::others_on_list_cause(others, folder)
                           + ";Prenos podataka nije moguć: tabele su ostale kakve su bile.; ;"
                           + app::others_on_list_remedy(others, "prenos"),
                       "STOP");
}

void linked_folder_box(const std::string& fajl, const std::string& folder)
{
    osnovka::C__GRESKA(fajl + ";Izvorni folder je simbolička veza:;" + folder + ";Prenos podataka nije moguć", "STOP");
}

} // namespace transfer
